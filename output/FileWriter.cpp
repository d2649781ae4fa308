#include "output/FileWriter.h"

#include "output/OutputNames.h"
#include "platform/PosixFile.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

constexpr int temporaryNameAttempts = 100;
constexpr auto staleTemporaryAge = std::chrono::minutes(1);
const QLatin1StringView temporarySuffix(".tmp");

QString cannotCreate(const QString& path, const QString& reason) {
    return QStringLiteral("ファイル %1 を作成できません。%2").arg(shownFileName(path), reason);
}

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("ファイル %1 に書き込めません。%2").arg(shownFileName(path), reason);
}

[[noreturn]] void throwCannotCreate(const QString& path, const QString& reason) {
    throw std::runtime_error(cannotCreate(path, reason).toStdString());
}

[[noreturn]] void throwCannotWrite(const QString& path, const QString& reason) {
    throw std::runtime_error(cannotWrite(path, reason).toStdString());
}

// Creates a new temporary file in dir whose name begins with `prefix`; sets path and returns the
// open descriptor, or -1 with errno set.
int createTemporary(const QString& dir, const QString& prefix, QByteArray& path) {
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        path = QFile::encodeName(dir + QLatin1Char('/') + prefix +
                                 QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8,
                                                          16, QLatin1Char('0')) +
                                 temporarySuffix);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void writeAll(int fd, const QByteArray& bytes, const WriteFunction& write,
              const QString& targetPath) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, next, static_cast<std::size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwCannotWrite(targetPath, systemReason(errno));
        }
        if (written == 0)
            throwCannotWrite(targetPath, systemReason(ENOSPC));
        next += written;
        left -= written;
    }
}

// Flushes what was written to one file, or -1 with errno set.
int flushFile(const QByteArray& path, const SyncFunction& sync) {
    FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid() || sync(fd.get()) != 0)
        return -1;
    return 0;
}

QString cannotConfirm(const QString& dir, std::size_t count, const QString& reason) {
    return QStringLiteral("ファイル %1 件を %2 に保存しましたが、ディスクに書き込まれたことを確認で"
                          "きません。%3")
        .arg(count)
        .arg(shownFileName(dir), reason);
}

} // namespace

namespace {

std::string joinedMessages(const std::vector<CommitError::Failure>& failures,
                           const QString& unconfirmed) {
    QStringList messages;
    for (const CommitError::Failure& failure : failures) {
        if (!messages.contains(failure.message))
            messages.push_back(failure.message);
    }
    if (!unconfirmed.isEmpty())
        messages.push_back(unconfirmed);
    return messages.join(QStringLiteral("\r\n")).toStdString();
}

} // namespace

CommitError::CommitError(std::vector<Failure> failures, QString unconfirmed)
    : std::runtime_error(joinedMessages(failures, unconfirmed)), failures_(std::move(failures)),
      unconfirmed_(std::move(unconfirmed)) {}

CommitError CommitError::all(std::size_t count, const QString& message) {
    std::vector<Failure> failures;
    failures.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        failures.push_back({i, message});
    return CommitError(std::move(failures));
}

FolderWriter::FolderWriter(const QString& dir, WriteFunction write, SyncFunction sync)
    : dir_(dir), write_(write ? std::move(write) : WriteFunction(::write)),
      sync_(sync ? std::move(sync) : SyncFunction(::fsync)) {
    StagingLock::sweep(dir_, staleTemporaryAge);
}

FolderWriter::~FolderWriter() {
    discard();
}

std::chrono::steady_clock::duration FolderWriter::stagedAge() const {
    if (staged_.empty())
        return {};
    return std::chrono::steady_clock::now() - firstStaged_;
}

QString FolderWriter::stage(const QString& fileName, const QByteArray& bytes) {
    bool given = false;
    return stage(fileName, [&bytes, &given] {
        if (given)
            return QByteArray();
        given = true;
        return bytes;
    });
}

QString FolderWriter::stage(const QString& fileName, const ByteSource& next) {
    const QString targetPath = dir_ + QLatin1Char('/') + fileName;
    if (dir_.isEmpty())
        throwCannotCreate(targetPath, QStringLiteral("保存先のフォルダがありません"));
    const QString refusal = refusedFileNameReason(fileName);
    if (!refusal.isEmpty())
        throwCannotCreate(targetPath, refusal);

    // A file the user may not write is not replaced behind their back; one that
    // is replaced keeps its permissions.
    const QByteArray target = QFile::encodeName(targetPath);
    struct stat existing {};
    const bool exists = ::lstat(target.constData(), &existing) == 0;
    const bool replacing = exists && S_ISREG(existing.st_mode);
    if (replacing && ::access(target.constData(), W_OK) != 0)
        throwCannotCreate(targetPath, systemReason(errno));
    // A folder in the way is found now rather than when the file takes its name; and nothing is
    // put in the place of what is not a file (a named pipe, a device), nor of a link to such a
    // thing. A link to a file, or to nothing, is replaced by the file, as a file is.
    if (exists && S_ISDIR(existing.st_mode))
        throwCannotCreate(targetPath, systemReason(EISDIR));
    struct stat linked {};
    if (exists && !S_ISREG(existing.st_mode) &&
        (!S_ISLNK(existing.st_mode) ||
         (::stat(target.constData(), &linked) == 0 && !S_ISREG(linked.st_mode))))
        throwCannotCreate(targetPath,
                          QStringLiteral("同じ名前の、ファイルではないもの (フォルダ"
                                         "ー、名前付きパイプ、デバイスなど) があります"));

    // The lock that keeps this writer's temporary files from other writers' sweeps, taken before
    // the first of them is made.
    if (!lock_.taken() && !lock_.take(dir_))
        throwCannotCreate(targetPath, systemReason(errno));
    Staged file{{}, targetPath};
    FileDescriptor fd(createTemporary(dir_, lock_.temporaryPrefix(), file.temporaryPath));
    if (!fd.valid()) {
        const int error = errno;
        if (staged_.empty())
            lock_.release();
        throwCannotCreate(targetPath, systemReason(error));
    }
    qint64 written = 0;
    try {
        if (replacing && ::fchmod(fd.get(), existing.st_mode & 07777) != 0)
            throwCannotCreate(targetPath, systemReason(errno));
        for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) {
            writeAll(fd.get(), piece, write_, targetPath);
            written += piece.size();
        }
        if (fd.close() != 0)
            throwCannotWrite(targetPath, systemReason(errno));
        if (staged_.empty())
            firstStaged_ = std::chrono::steady_clock::now();
        staged_.push_back(file);
    } catch (...) {
        ::unlink(file.temporaryPath.constData());
        if (staged_.empty())
            lock_.release();
        throw;
    }
    stagedBytes_ += written;
    return targetPath;
}

void FolderWriter::commit() {
    if (staged_.empty())
        return;
    FileDescriptor folder(
        ::open(QFile::encodeName(dir_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::size_t count = staged_.size();
    if (!folder.valid()) {
        const int error = errno;
        discard();
        throw CommitError::all(count, cannotWrite(dir_, systemReason(error)));
    }

    // One file is flushed on its own; a group with one flush of the whole file system, which
    // costs about as much as flushing a single file.
    const int flushed = staged_.size() == 1 ? flushFile(staged_.front().temporaryPath, sync_)
                                            : ::syncfs(folder.get());
    if (flushed != 0) {
        const int error = errno;
        const QString target = staged_.front().targetPath;
        discard();
        throw CommitError::all(count, cannotWrite(target, systemReason(error)));
    }

    // A file that cannot take its name (another user's file in a shared folder, a folder put in
    // its way) costs only itself.
    std::vector<CommitError::Failure> failures;
    for (std::size_t i = 0; i < count; ++i) {
        const Staged& file = staged_[i];
        if (::rename(file.temporaryPath.constData(),
                     QFile::encodeName(file.targetPath).constData()) != 0) {
            failures.push_back({i, cannotCreate(file.targetPath, systemReason(errno))});
            ::unlink(file.temporaryPath.constData());
        }
    }
    staged_.clear();
    stagedBytes_ = 0;
    lock_.release();

    // The renames are on disk once the folder is. Should its flush fail, the files that took
    // their names are there all the same; only a crash could still lose them.
    if (sync_(folder.get()) != 0) {
        const int error = errno;
        const std::size_t renamed = count - failures.size();
        throw CommitError(std::move(failures),
                          renamed > 0 ? cannotConfirm(dir_, renamed, systemReason(error))
                                      : QString());
    }
    if (!failures.empty())
        throw CommitError(std::move(failures));
}

void FolderWriter::discard() {
    for (const Staged& file : staged_)
        ::unlink(file.temporaryPath.constData());
    staged_.clear();
    stagedBytes_ = 0;
    lock_.release();
}

void writeFileReplacing(const QString& dir, const QString& fileName, const QByteArray& bytes,
                        const WriteFunction& write, const SyncFunction& sync) {
    FolderWriter writer(dir, write, sync);
    writer.stage(fileName, bytes);
    writer.commit();
}

} // namespace output
