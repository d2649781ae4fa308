#pragma once

// Reading a name list into memory: only a regular file, and only up to MaxListSize bytes.

#include <QByteArray>
#include <QString>

namespace CheckCCode {

// The bytes of the regular file `fileName`. Throws std::runtime_error naming the file and the
// reason when it cannot be opened or read, is a folder, a pipe, a device or a socket, or holds more
// than MaxListSize bytes; a pipe without a writer does not make it wait.
QByteArray readListFile(const QString& fileName);

} // namespace CheckCCode
