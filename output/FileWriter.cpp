#include "output/FileWriter.h"

#include "output/OutputNames.h"
#include "platform/PosixFile.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

constexpr int temporaryNameAttempts = 100;
constexpr auto staleTemporaryAge = std::chrono::minutes(1);

QByteArray temporaryName(const QByteArray& prefix) {
    return prefix +
           QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') +
           QByteArrayLiteral(".tmp");
}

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

// Creates a new temporary file in the staging folder `folder` whose name begins with `prefix`;
// sets name and returns the open descriptor, or -1 with errno set.
int createTemporary(int folder, const QByteArray& prefix, QByteArray& name) {
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        name = temporaryName(prefix);
        const int fd = ::openat(folder, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Whether open(2) failed because the file system cannot make files without a name (or the
// kernel is older than O_TMPFILE), rather than for a reason a named file would meet too.
bool namelessUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Whether a file without a name can be given one here: linkat(2) through /proc/self/fd.
bool namelessLinkable() {
    static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

QByteArray procPath(int fd) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

// How many staged files a writer keeps open without a name: half of what the process may open
// now, so that the rest of the program keeps room. The others are staged under a name.
std::size_t openStagedLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0)
        return 0;
    const rlim_t most = files.rlim_cur == RLIM_INFINITY ? 8192 : files.rlim_cur;
    return static_cast<std::size_t>(std::min<rlim_t>(most / 2, 4096));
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

// Flushes what was written to the file `name` of `folder`, or -1 with errno set.
int flushFile(int folder, const QByteArray& name, const SyncFunction& sync) {
    FileDescriptor fd(::openat(folder, name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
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

FolderWriter::FolderWriter(const QString& dir, WriteFunction write, SyncFunction sync,
                           OpenFunction open)
    : dir_(dir), write_(write ? std::move(write) : WriteFunction(::write)),
      sync_(sync ? std::move(sync) : SyncFunction(::fsync)),
      open_(open ? std::move(open) : OpenFunction([](const char* path, int flags, mode_t mode) {
          return ::open(path, flags, mode);
      })),
      nameless_(namelessLinkable()), openLimit_(openStagedLimit()) {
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

    Staged file{FileDescriptor(-1), {}, QFile::encodeName(fileName), targetPath, replacing};
    if (nameless_ && openStaged_ < openLimit_) {
        file.file = FileDescriptor(
            open_(QFile::encodeName(dir_).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        // Where it cannot be made, a named one is; where it fails for another reason, so does
        // the named one, whose reason is the one to tell (the folder itself cannot take new
        // entries, say).
        if (!file.file.valid() && namelessUnsupported(errno))
            nameless_ = false;
    }
    if (!file.file.valid()) {
        // The lock that keeps this writer's named temporary files from other writers' sweeps,
        // taken before the first of them is made.
        if (!lock_.taken() && !lock_.take(dir_))
            throwCannotCreate(targetPath, systemReason(errno));
        file.file = FileDescriptor(
            createTemporary(lock_.folder(), lock_.temporaryPrefix(), file.temporaryName));
        if (!file.file.valid()) {
            const int error = errno;
            file.temporaryName.clear();
            releaseLockIfUnused();
            throwCannotCreate(targetPath, systemReason(error));
        }
    }
    qint64 written = 0;
    try {
        if (replacing && ::fchmod(file.file.get(), existing.st_mode & 07777) != 0)
            throwCannotCreate(targetPath, systemReason(errno));
        for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) {
            writeAll(file.file.get(), piece, write_, targetPath);
            written += piece.size();
        }
        // A named file is closed now, and found again by its name; one without a name is held
        // open until it has one.
        if (!file.temporaryName.isEmpty() && file.file.close() != 0)
            throwCannotWrite(targetPath, systemReason(errno));
    } catch (...) {
        if (!file.temporaryName.isEmpty()) {
            ::unlinkat(lock_.folder(), file.temporaryName.constData(), 0);
            file.temporaryName.clear();
        }
        file.file = FileDescriptor(-1);
        releaseLockIfUnused();
        throw;
    }
    if (staged_.empty())
        firstStaged_ = std::chrono::steady_clock::now();
    if (file.file.valid())
        ++openStaged_;
    staged_.push_back(std::move(file));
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
    Staged& single = staged_.front();
    const bool alone = count == 1;
    const int flushed = !alone ? ::syncfs(folder.get())
                        : single.file.valid()
                            ? sync_(single.file.get())
                            : flushFile(lock_.folder(), single.temporaryName, sync_);
    if (flushed != 0) {
        const int error = errno;
        const QString target = single.targetPath;
        discard();
        throw CommitError::all(count, cannotWrite(target, systemReason(error)));
    }

    // A file that cannot take its name (another user's file in a shared folder, a folder put in
    // its way) costs only itself.
    std::vector<CommitError::Failure> failures;
    bool linked = false; // a file without a name was given one: its link count is to be flushed
    for (std::size_t i = 0; i < count; ++i) {
        Staged& file = staged_[i];
        const bool nameless = file.file.valid();
        if (const int error = place(file, folder.get()); error != 0)
            failures.push_back({i, cannotCreate(file.targetPath, systemReason(error))});
        else
            linked = linked || nameless;
    }
    lock_.release();

    // The new names are on disk once the folder is, and a linked file's count of names once its
    // inode is: one file's own flush, or the file system's for a group. Should that fail, the
    // files that took their names are there all the same; only a crash could still lose them.
    int confirmed = 0;
    if (linked)
        confirmed = alone ? sync_(single.file.get()) : ::syncfs(folder.get());
    if (confirmed == 0)
        confirmed = sync_(folder.get());
    const int confirmError = errno;
    staged_.clear();
    openStaged_ = 0;
    stagedBytes_ = 0;
    if (confirmed != 0) {
        const std::size_t renamed = count - failures.size();
        throw CommitError(std::move(failures),
                          renamed > 0 ? cannotConfirm(dir_, renamed, systemReason(confirmError))
                                      : QString());
    }
    if (!failures.empty())
        throw CommitError(std::move(failures));
}

int FolderWriter::place(Staged& file, int folder) {
    if (!file.file.valid())
        return renameOver(file.temporaryName, folder, file.targetName, file.replacing,
                          staged_.size() > 1);
    const QByteArray source = procPath(file.file.get());
    if (!file.replacing) {
        if (::linkat(AT_FDCWD, source.constData(), folder, file.targetName.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return 0;
        // Taken since it was staged, or earlier in this group: replaced as any file is.
        if (errno != EEXIST)
            return errno;
    }
    // A file is replaced by a rename, which no reader sees half done: the new file is first
    // given a name in the staging folder.
    if (!lock_.taken() && !lock_.take(dir_))
        return errno;
    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        file.temporaryName = temporaryName(lock_.temporaryPrefix());
        if (::linkat(AT_FDCWD, source.constData(), lock_.folder(), file.temporaryName.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return renameOver(file.temporaryName, folder, file.targetName, true,
                              staged_.size() > 1);
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    file.temporaryName.clear();
    return error;
}

int FolderWriter::renameOver(const QByteArray& name, int folder, const QByteArray& targetName,
                             bool replacing, bool release) {
    // Held across the rename, the replaced file is freed when this is closed, not in the rename.
    FileDescriptor replaced(release && replacing ? ::openat(folder, targetName.constData(),
                                                            O_PATH | O_NOFOLLOW | O_CLOEXEC)
                                                 : -1);
    if (::renameat(lock_.folder(), name.constData(), folder, targetName.constData()) != 0) {
        const int error = errno;
        ::unlinkat(lock_.folder(), name.constData(), 0);
        return error;
    }
    if (replaced.valid())
        releaser_.release(replaced.release());
    return 0;
}

void FolderWriter::releaseLockIfUnused() {
    for (const Staged& file : staged_) {
        if (!file.temporaryName.isEmpty())
            return;
    }
    lock_.release();
}

void FolderWriter::discard() {
    for (const Staged& file : staged_) {
        if (!file.temporaryName.isEmpty())
            ::unlinkat(lock_.folder(), file.temporaryName.constData(), 0);
    }
    staged_.clear();
    openStaged_ = 0;
    stagedBytes_ = 0;
    lock_.release();
}

void writeFileReplacing(const QString& dir, const QString& fileName, const QByteArray& bytes,
                        const WriteFunction& write, const SyncFunction& sync,
                        const OpenFunction& open) {
    FolderWriter writer(dir, write, sync, open);
    writer.stage(fileName, bytes);
    writer.commit();
}

} // namespace output
