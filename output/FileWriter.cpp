#include "output/FileWriter.h"

#include "output/OutputNames.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

constexpr int temporaryNameAttempts = 100;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString codeOf(QChar c) {
    return QStringLiteral("U+%1").arg(
        QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// The path as a message shows it: control characters, which a NUL among them would cut the
// message short at, appear as their code.
QString shownPath(const QString& path) {
    QString shown;
    for (QChar c : path) {
        if (c.unicode() < 32)
            shown += QLatin1Char('<') + codeOf(c) + QLatin1Char('>');
        else
            shown += c;
    }
    return shown;
}

[[noreturn]] void throwCannotCreate(const QString& path, const QString& reason) {
    throw std::runtime_error(QStringLiteral("ファイル %1 を作成できません。%2")
                                 .arg(shownPath(path), reason)
                                 .toStdString());
}

[[noreturn]] void throwCannotWrite(const QString& path, const QString& reason) {
    throw std::runtime_error(QStringLiteral("ファイル %1 に書き込めません。%2")
                                 .arg(shownPath(path), reason)
                                 .toStdString());
}

// Why fileName may not be written into a folder, or an empty string when it may.
QString refusedNameReason(const QString& fileName) {
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QStringLiteral("ファイル名がありません");
    const std::optional<QChar> refused = firstRefusedCharacter(fileName);
    if (!refused)
        return {};
    if (refused->unicode() < 32) {
        return QStringLiteral("ファイル名に使えない制御文字 (%1) が含まれています")
            .arg(codeOf(*refused));
    }
    return QStringLiteral("ファイル名に使えない文字「%1」が含まれています").arg(*refused);
}

// A new file beside the target, removed again unless it has been renamed over the target.
class TemporaryFile {
public:
    TemporaryFile(const QString& dir, const QString& targetPath) : targetPath_(targetPath) {
        for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
            path_ = QFile::encodeName(
                dir + QStringLiteral("/.inkan-%1.tmp")
                          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            fd_ = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                return;
            if (errno != EEXIST)
                break;
        }
        throwCannotCreate(targetPath_, systemReason(errno));
    }

    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(path_.constData());
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(const QByteArray& bytes, const WriteFunction& writeFunction) {
        const char* next = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = writeFunction(fd_, next, static_cast<std::size_t>(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                throwCannotWrite(targetPath_, systemReason(errno));
            }
            if (written == 0)
                throwCannotWrite(targetPath_, systemReason(ENOSPC));
            next += written;
            left -= written;
        }
    }

    void setMode(mode_t mode) {
        if (::fchmod(fd_, mode) != 0)
            throwCannotCreate(targetPath_, systemReason(errno));
    }

    // Makes the written bytes durable, then puts the file in the target's place.
    void replaceTarget() {
        if (::fsync(fd_) != 0)
            throwCannotWrite(targetPath_, systemReason(errno));
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throwCannotWrite(targetPath_, systemReason(errno));
        if (::rename(path_.constData(), QFile::encodeName(targetPath_).constData()) != 0)
            throwCannotCreate(targetPath_, systemReason(errno));
        renamed_ = true;
    }

private:
    QString targetPath_;
    QByteArray path_;
    int fd_ = -1;
    bool renamed_ = false;
};

} // namespace

void writeFileReplacing(const QString& dir, const QString& fileName, const QByteArray& bytes,
                        const WriteFunction& write) {
    const QString targetPath = dir + QLatin1Char('/') + fileName;
    if (dir.isEmpty())
        throwCannotCreate(targetPath, QStringLiteral("保存先のフォルダがありません"));
    const QString refusal = refusedNameReason(fileName);
    if (!refusal.isEmpty())
        throwCannotCreate(targetPath, refusal);

    // A file the user may not write is not replaced behind their back; one that
    // is replaced keeps its permissions.
    const QByteArray target = QFile::encodeName(targetPath);
    struct stat existing {};
    const bool replacing = ::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replacing && ::access(target.constData(), W_OK) != 0)
        throwCannotCreate(targetPath, systemReason(errno));

    TemporaryFile file(dir, targetPath);
    if (replacing)
        file.setMode(existing.st_mode & 07777);
    file.write(bytes, write ? write : WriteFunction(::write));
    file.replaceTarget();
}

} // namespace output
