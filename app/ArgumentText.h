#pragma once

// Command-line arguments as text. An argument is bytes; Qt reads the system's encoding as UTF-8
// on Linux, and so do the file names the program makes. A byte that is no part of a UTF-8
// character is kept as a lone surrogate (U+DC80 + the byte), which no text holds, so that the
// argument can be refused with its bytes shown rather than read with replacement characters.

#include <QByteArray>
#include <QString>

// The argument as text, each byte that does not decode kept as U+DC80 + byte.
QString decodeArgument(const QByteArray& bytes);

// Whether decodeArgument found bytes in `text` that do not decode.
bool holdsUndecodableBytes(const QString& text);

// The text with each byte that does not decode written as \xFF.
QString shownArgument(const QString& text);
