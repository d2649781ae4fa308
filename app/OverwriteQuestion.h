#pragma once

#include <QString>

// The question both windows ask before a file that is there is replaced by the one they write:
// "次のファイルはすでにあります。", the path, "上書きしますか?", a line each.
QString overwriteQuestion(const QString& path);
