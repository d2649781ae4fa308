#include "output/StagingLock.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace output {

namespace {

constexpr int lockAttempts = 100;
const QByteArray temporarySuffix(".tmp");
const QByteArray lockSuffix(".lock");

QByteArray lockName(const QByteArray& id) {
    return id + lockSuffix;
}

// The writer whose temporary file is `name` ("<id>-<random>.tmp"); empty for a name of another
// form, whose writer cannot be known.
QByteArray writerOf(const QByteArray& name) {
    const qsizetype dash = name.indexOf('-');
    if (dash <= 0)
        return {};
    return name.left(dash);
}

// Whether a writer still holds the lock `id` in the staging folder `folder`. A lock file that
// is there but whose lock cannot be tested counts as held.
bool lockHeld(int folder, const QByteArray& id) {
    if (id.isEmpty())
        return false;
    const int fd = ::openat(folder, lockName(id).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno != ENOENT;
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    ::close(fd); // and with it the lock just taken
    return !free;
}

QByteArray stagingPath(const QString& dir) {
    return QFile::encodeName(dir) + '/' + StagingLock::folderName();
}

} // namespace

QByteArray StagingLock::folderName() {
    return QByteArrayLiteral(".inkan-staging-") + QByteArray::number(::geteuid());
}

void StagingLock::release() {
    if (fd_ < 0)
        return;
    // Removed while still held, so that no other writer finds it unlocked meanwhile.
    ::unlinkat(folder_, lockName_.constData(), 0);
    ::close(fd_);
    ::close(folder_);
    // Fails, as it should, while another writer has files in it.
    ::rmdir(folderPath_.constData());
    fd_ = -1;
    folder_ = -1;
    folderPath_.clear();
    lockName_.clear();
    temporaryPrefix_.clear();
}

bool StagingLock::take(const QString& dir) {
    const QByteArray path = stagingPath(dir);
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        // Not through a link: what the files are written into is a folder of the writers'.
        const int folder =
            ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) {
            if (errno == ENOENT)
                continue; // the last writer to leave removed it meanwhile
            return false;
        }
        const QByteArray id =
            QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        const int fd = ::openat(folder, lockName(id).constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            const int error = errno;
            ::close(folder);
            // Another writer's id, or the folder removed between its opening and now.
            if (error == EEXIST || error == ENOENT)
                continue;
            errno = error;
            return false;
        }
        // Exclusive, so that a sweep's shared test of it fails while this writer runs.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        fd_ = fd;
        folder_ = folder;
        folderPath_ = path;
        lockName_ = lockName(id);
        temporaryPrefix_ = id + '-';
        return true;
    }
    errno = EEXIST;
    return false;
}

void StagingLock::sweep(const QString& dir, std::chrono::seconds age) {
    if (dir.isEmpty())
        return;
    const QByteArray path = stagingPath(dir);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return;
    }
    const auto staleBefore = std::chrono::system_clock::now() - age;
    std::vector<QByteArray> temporaries;
    std::vector<QByteArray> locks;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        const bool temporary = name.endsWith(temporarySuffix);
        if (!temporary && !name.endsWith(lockSuffix))
            continue;
        struct stat status {};
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        if (std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec) >= staleBefore)
            continue;
        (temporary ? temporaries : locks).push_back(name);
    }
    // A writer's lock is tested once, and its files removed before its lock file.
    std::map<QByteArray, bool> held;
    const auto heldBy = [&](const QByteArray& id) {
        const auto known = held.find(id);
        if (known != held.end())
            return known->second;
        return held[id] = lockHeld(fd, id);
    };
    for (const QByteArray& name : temporaries) {
        if (!heldBy(writerOf(name)))
            ::unlinkat(fd, name.constData(), 0);
    }
    for (const QByteArray& name : locks) {
        if (!heldBy(name.left(name.size() - lockSuffix.size())))
            ::unlinkat(fd, name.constData(), 0);
    }
    ::closedir(folder);
    // Gone once nothing is left in it; a writer that takes its lock meanwhile makes it again.
    ::rmdir(path.constData());
}

} // namespace output
