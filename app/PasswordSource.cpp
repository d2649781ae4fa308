/*
 * Reads a signing key's password from the source a --passin value names, or from the terminal with
 * echo off. refusedSource checks a source's form first. read then chooses by prefix, and its file,
 * descriptor and terminal branches all share firstLine. Any non-empty source without the pass:,
 * env: or file: prefix is read as fd:, so read counts on refusedSource having accepted it. Each
 * failure sets the caller's error text and returns nothing.
 */
#include "app/PasswordSource.h"

#include "platform/PosixFile.h"
#include "platform/SystemReason.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace passwords {

namespace {

// The first line read from `fd`, without its line end; nothing when the read fails.
std::optional<document::Secret> firstLine(int fd) {
    document::Secret line;
    for (;;) {
        char c = 0;
        // One byte per read, so nothing past the newline is taken from the descriptor.
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        // End of input ends the line too, so an empty source gives an empty password rather than a
        // failure.
        if (got == 0 || c == '\n')
            break;
        line.append(c);
        c = 0;
    }
    // A CRLF end loses its carriage return too: "abc\r\n" gives "abc".
    if (!line.empty() && line.view().back() == '\r')
        line.chopLineEnd();
    return line;
}

// Asks on the terminal with the echo turned off, and turns it back on whatever happens.
std::optional<document::Secret> fromTerminal(const QString& prompt, QString& error) {
    // The controlling terminal rather than standard input, so the question reaches the user even
    // when the standard streams are redirected.
    FileDescriptor tty(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!tty.valid()) {
        error = QStringLiteral("パスワードを尋ねる端末がありません。--passin で渡してください "
                               "(env:変数名、file:ファイル、fd:番号、pass:パスワード)。");
        return std::nullopt;
    }
    const QByteArray question = prompt.toUtf8();
    [[maybe_unused]] const ssize_t asked =
        ::write(tty.get(), question.constData(), std::size_t(question.size()));
    termios saved{};
    // When the terminal settings cannot be read, echo is left as it is and nothing is restored.
    const bool silenced = ::tcgetattr(tty.get(), &saved) == 0;
    if (silenced) {
        termios quiet = saved;
        // Echo is off but the newline is still shown; TCSAFLUSH also drops input typed before the
        // question.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(tty.get(), TCSAFLUSH, &quiet);
    }
    std::optional<document::Secret> line = firstLine(tty.get());
    if (silenced)
        ::tcsetattr(tty.get(), TCSAFLUSH, &saved);
    if (!line)
        error = QStringLiteral("端末からパスワードを読めません。%1").arg(systemReason(errno));
    return line;
}

} // namespace

QString refusedSource(const QString& source) {
    for (const char* form : {"pass:", "env:", "file:", "fd:"}) {
        if (source.startsWith(QLatin1String(form))) {
            if (QLatin1String(form) == QLatin1String("fd:")) {
                bool ok = false;
                // "fd:7" gives 7; "fd:x" and "fd:-1" are refused.
                const int fd = source.mid(3).toInt(&ok);
                if (!ok || fd < 0)
                    return QStringLiteral("--passin fd: の後には 0 以上の番号を書いてください。");
            }
            return {};
        }
    }
    return QStringLiteral("--passin の値は pass:パスワード、env:変数名、file:ファイル、fd:番号の"
                          "どれかの形で指定してください。");
}

std::optional<document::Secret> read(const QString& source, const QString& prompt, QString& error) {
    if (source.isEmpty())
        return fromTerminal(prompt, error);
    if (source.startsWith(QLatin1String("pass:")))
        return document::Secret(source.mid(5).toStdString());
    if (source.startsWith(QLatin1String("env:"))) {
        const QByteArray name = source.mid(4).toLocal8Bit();
        const char* value = std::getenv(name.constData());
        // Only an unset variable fails; one set to empty text gives an empty password.
        if (!value) {
            error = QStringLiteral("環境変数 %1 がありません。").arg(source.mid(4));
            return std::nullopt;
        }
        return document::Secret(value);
    }
    if (source.startsWith(QLatin1String("file:"))) {
        const QString path = source.mid(5);
        FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        std::optional<document::Secret> line = file.valid() ? firstLine(file.get()) : std::nullopt;
        if (!line)
            error = QStringLiteral("パスワードのファイル %1 を読めません。%2")
                        .arg(path, systemReason(errno));
        return line;
    }
    // The descriptor is read but not closed here.
    const int fd = source.mid(3).toInt();
    std::optional<document::Secret> line = firstLine(fd);
    if (!line)
        error = QStringLiteral("ファイル記述子 %1 からパスワードを読めません。%2")
                    .arg(fd)
                    .arg(systemReason(errno));
    return line;
}

} // namespace passwords
