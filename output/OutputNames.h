#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace output {

// The folder inside the desktop folder that receives every image: "印鑑画像".
QString outputFolderName();

// desktopDir + "/印鑑画像".
QString outputFolderIn(const QString& desktopDir);

// The format text with the ASCII letters A to Z turned into lower case ("PNG" -> "png").
QString extensionFor(const QString& formatText);

// "印鑑_" + name + "." + extension. The name is kept exactly as given.
QString signFileName(const QString& name, const QString& formatText);

// dir + "/" + signFileName(name, formatText).
QString signFilePath(const QString& dir, const QString& name, const QString& formatText);

// The path the save command reports: like signFilePath, but with the format text as the
// format list shows it ("印鑑_山田.PNG").
QString reportedSignFilePath(const QString& dir, const QString& name, const QString& formatText);

// The first character of text that may not stand in a file name: \ / : * ? " < > | and the
// control characters below 32. Empty when there is none.
std::optional<QChar> firstRefusedCharacter(const QString& text);

} // namespace output
