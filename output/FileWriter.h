#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <sys/types.h>

namespace output {

// The call that puts bytes into an open file, with the contract of write(2). ::write unless a
// caller (a test) puts in its own.
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// Writes bytes as the file dir + "/" + fileName, creating it or replacing an existing one.
// The bytes go to a temporary file in dir, which is renamed over the target only once it is
// complete; on every failure the temporary file is removed, so an existing target is either
// replaced whole or left as it was.
//
// Nothing is written outside dir: an empty dir, or a file name that is empty, "." or "..", or
// holds a character refused in file names (\ / : * ? " < > | or a control character), fails
// like a file that cannot be created.
//
// Throws std::runtime_error naming the full path and the reason when the file cannot be
// created or written.
void writeFileReplacing(const QString& dir, const QString& fileName, const QByteArray& bytes,
                        const WriteFunction& write = {});

} // namespace output
