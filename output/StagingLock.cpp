#include "output/StagingLock.h"

#include <QFile>
#include <QLatin1StringView>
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

constexpr int lockNameAttempts = 100;
const QByteArray prefix(".inkan-");
const QByteArray temporarySuffix(".tmp");
const QByteArray lockSuffix(".lock");

QByteArray lockName(const QByteArray& id) {
    return prefix + id + lockSuffix;
}

// The writer whose temporary file is `name` (".inkan-<id>-<random>.tmp"); empty for a name of
// another form, whose writer cannot be known.
QByteArray writerOf(const QByteArray& name) {
    const qsizetype dash = name.indexOf('-', prefix.size());
    if (dash < 0)
        return {};
    return name.mid(prefix.size(), dash - prefix.size());
}

// Whether a writer still holds the lock `id` in the folder `folder`. A lock file that is there
// but whose lock cannot be tested counts as held.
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

} // namespace

void StagingLock::release() {
    if (fd_ < 0)
        return;
    // Removed while still held, so that no other writer finds it unlocked meanwhile.
    ::unlink(path_.constData());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    temporaryPrefix_.clear();
}

bool StagingLock::take(const QString& dir) {
    for (int attempt = 0; attempt < lockNameAttempts; ++attempt) {
        const QByteArray id =
            QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0');
        const QByteArray path = QFile::encodeName(dir) + '/' + lockName(id);
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // Exclusive, so that a sweep's shared test of it fails while this writer runs.
        (void)::flock(fd, LOCK_EX | LOCK_NB);
        fd_ = fd;
        path_ = path;
        temporaryPrefix_ = QString::fromLatin1(prefix + id + '-');
        return true;
    }
    errno = EEXIST;
    return false;
}

void StagingLock::sweep(const QString& dir, std::chrono::seconds age) {
    if (dir.isEmpty())
        return;
    DIR* folder = ::opendir(QFile::encodeName(dir).constData());
    if (folder == nullptr)
        return;
    const int fd = ::dirfd(folder);
    const auto staleBefore = std::chrono::system_clock::now() - age;
    std::vector<QByteArray> temporaries;
    std::vector<QByteArray> locks;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        const bool temporary = name.endsWith(temporarySuffix);
        if (!name.startsWith(prefix) || (!temporary && !name.endsWith(lockSuffix)))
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
        const QByteArray id =
            name.mid(prefix.size(), name.size() - prefix.size() - lockSuffix.size());
        if (!heldBy(id))
            ::unlinkat(fd, name.constData(), 0);
    }
    ::closedir(folder);
}

} // namespace output
