/*
 * Runs commands so that any exception escaping them ends in the default error box instead of
 * propagating further.
 */
#include "platform/CommandGuard.h"

#include "platform/Dialogs.h"

#include <exception>
#include <new>

QString withFullStop(const QString& text) {
    // This compares code units: "失敗" ends above '.', giving "失敗.", while "Done!" and "x." stay as
    // they are.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void runCommand(Dialogs& dialogs, const std::function<void()>& command) {
    QString message;
    try {
        command();
        return;
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("メモリが不足しています");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("不明なエラーが発生しました");
    }
    // This call is guarded as well, because showing the box may itself throw.
    try {
        dialogs.showDefaultError(withFullStop(message));
    } catch (...) {
        // Nothing more can be reported; the program carries on.
    }
}
