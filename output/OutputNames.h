#pragma once

#include "seal/SealDesign.h"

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

// What the files of a kind of seal begin with: "印鑑" for the 認印, the kind's name (日付印, 角印,
// 丸印) for the others.
QString filePrefixOf(SealKind kind);

// The prefix of `kind` + "_" + name + "." + extension: "印鑑_" + name + "." + extension for a
// 認印. The name is kept exactly as given.
QString sealFileName(const QString& name, const QString& formatText,
                     SealKind kind = SealKind::Mitome);

// dir + "/" + sealFileName(name, formatText, kind).
QString sealFilePath(const QString& dir, const QString& name, const QString& formatText,
                     SealKind kind = SealKind::Mitome);

// Whether a write to `path` would replace something that is there: a file, or a symbolic link,
// even one that points nowhere. Every command asks (or wants --force) before it replaces what
// this names; a folder is not named, since no write replaces one.
bool isTaken(const QString& path);

// Whether c may not stand in a file name: \ / : * ? " < > |, the control characters (below 32,
// DEL and U+0080 to U+009F), the line and paragraph separators U+2028 and U+2029, the
// characters that are invisible or reorder text (the format characters and Unicode's
// default-ignorable code points: U+200B, U+061C, the bidirectional controls, U+FEFF and their
// kin, but not the zero-width joiner U+200D nor the variation selectors) and a surrogate that is
// not part of a pair.
bool isRefusedInFileName(char32_t c);

// The first character of text that may not stand in a file name (see isRefusedInFileName).
// Empty when there is none.
std::optional<char32_t> firstRefusedCharacter(const QString& text);

// Why fileName cannot be the name of a file in a folder: empty, "." or "..", a refused
// character (named, with its code when it cannot be seen), or longer than the file system
// takes. An empty string when it can.
QString refusedFileNameReason(const QString& fileName);

// The reason refusedFileNameReason gives for a name longer than the file system takes.
QString fileNameTooLongReason();

// Why `text` cannot be drawn on a seal (a date seal's top text, a round seal's title, a name
// that names no file): it holds a character that may not stand in a file name and is no visible
// one, a control character or one that is invisible or reorders text (TAB, LF, U+202E), named by
// its code. An empty string when it can.
QString refusedSealTextReason(const QString& text);

// A file name or path as a message shows it: the refused characters that cannot be seen (a NUL
// among them would cut the message short) appear as their code, as <U+0007>.
QString shownFileName(const QString& path);

} // namespace output
