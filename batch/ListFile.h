#pragma once

// Reading a name list into memory: only a regular file, and only up to MaxListSize bytes.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace CheckCCode {

// The call that takes bytes from an open file, with the contract of read(2). ::read unless a
// caller (a test) puts in its own.
using ReadFunction = std::function<ssize_t(int fd, void* buffer, std::size_t size)>;

// The bytes of the regular file `fileName`. Throws std::runtime_error naming the file and the
// reason when it cannot be opened or read, is a folder, a pipe, a device or a socket, holds more
// than MaxListSize bytes, or is changed while it is read (it ends before or after the size it had
// when it was opened); a pipe without a writer does not make it wait.
QByteArray readListFile(const QString& fileName, const ReadFunction& read = {});

} // namespace CheckCCode
