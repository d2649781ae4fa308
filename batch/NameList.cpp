#include "batch/NameList.h"

#include "batch/CheckCCode.h"
#include "output/OutputNames.h"
#include "platform/NameText.h"

#include <QStringView>

namespace batch {

namespace {

// Calls visit(line) for every line of text.
template <typename Visit> void forEachLine(const QString& text, Visit visit) {
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        visit(all.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < all.size())
        visit(all.mid(start));
}

} // namespace

QString refusedNameReason(const QString& name) {
    // Every format's extension is three letters, so one stands for all.
    return output::refusedFileNameReason(output::signFileName(name, QStringLiteral("png")));
}

QString nothingDrawnReason() {
    return QStringLiteral("何も描かれません");
}

NameList splitNameList(const QString& text) {
    NameList list;
    qsizetype lineNumber = 0;
    forEachLine(text, [&](QStringView line) {
        ++lineNumber;
        if (isBlankName(line.toString())) {
            list.blankLines.push_back(lineNumber);
            return;
        }
        QString name = normalizedName(line.toString());
        const QString reason = refusedNameReason(name);
        if (reason.isEmpty())
            list.names.push_back({lineNumber, std::move(name)});
        else
            list.refused.push_back({lineNumber, std::move(name), reason});
    });
    return list;
}

NameList loadNameList(const QString& fileName) {
    return splitNameList(CheckCCode::LoadTextFile(fileName));
}

} // namespace batch
