/*
 * Holds the output helpers both commands share: the name that starts each report, UTF-8 writing to
 * C streams, a flush check that leaves errno ready for cannotWriteOut, and filling closed standard
 * descriptors with /dev/null.
 */
#include "app/CommandStreams.h"

#include "platform/SystemReason.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace commandline {

QString programName() {
    return QStringLiteral("inkan");
}

void writeText(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

bool flushed(std::FILE* out) {
    errno = 0;
    if (std::fflush(out) != 0)
        return false;
    if (std::ferror(out) == 0)
        return true;
    // ferror can report a failure from an earlier write that this fflush did not set errno for, so
    // EIO gives the report a reason.
    errno = EIO;
    return false;
}

QString cannotWriteOut() {
    return QStringLiteral("標準出力に書き込めません: ") + systemReason(errno);
}

void reserveStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // Only a descriptor that fcntl finds closed (EBADF) is filled.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is the one closed.
        const int reserved = ::open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
        // A descriptor other than the one meant is closed, so none is left open by this.
        if (reserved >= 0 && reserved != fd)
            ::close(reserved);
    }
}

} // namespace commandline
