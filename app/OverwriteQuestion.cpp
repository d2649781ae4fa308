/*
 * Builds the overwrite question: fixed lines around the given path.
 */
#include "app/OverwriteQuestion.h"

QString overwriteQuestion(const QString& path) {
    return QStringLiteral("次のファイルはすでにあります。\r\n") + path +
           QStringLiteral("\r\n上書きしますか?");
}
