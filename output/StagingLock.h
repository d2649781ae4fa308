#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace output {

// What makes a writer's temporary files its own while it runs, so that another writer into the
// same folder can tell them from those of a writer that is gone: a hidden lock file of the
// writer in the folder, held with flock(2) for the writer's life, whose name begins the names of
// the writer's temporary files. A writer that is only paused (stopped, a laptop asleep, a slow
// network folder) still holds its lock; one that was killed holds none.
class StagingLock {
public:
    StagingLock() = default;
    ~StagingLock() { release(); }
    StagingLock(const StagingLock&) = delete;
    StagingLock& operator=(const StagingLock&) = delete;

    // Creates a new lock file in `dir` and locks it; false, with errno set, when the file cannot
    // be created. A file system without flock(2) keeps the file unlocked: another writer then
    // leaves the temporary files alone, not knowing whose they are.
    bool take(const QString& dir);
    bool taken() const { return fd_ >= 0; }
    // Removes the lock file and releases the lock, once the writer has no temporary file left.
    void release();

    // The start of the names of the temporary files of this lock's writer, once taken:
    // ".inkan-<id>-".
    const QString& temporaryPrefix() const { return temporaryPrefix_; }

    // Removes from `dir` the temporary files of writers that hold no lock, once they are older
    // than `age` (a writer may be about to rename a file that is newer), and the lock files that
    // such writers left behind. Files of other programs and of the user are left alone.
    static void sweep(const QString& dir, std::chrono::seconds age);

private:
    int fd_ = -1;
    QByteArray path_;
    QString temporaryPrefix_;
};

} // namespace output
