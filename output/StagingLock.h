#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

namespace output {

// The hidden folder in which writers of one user keep the temporary files that have a name,
// and what makes a writer's temporary files there its own while it runs, so that another writer
// into the same folder can tell them from those of a writer that is gone.
//
// The staging folder, ".inkan-staging-<uid>" in the folder written to, exists only while a
// writer has named temporary files: the last writer to leave removes it. In it, each writer holds
// a lock file "<id>.lock" with flock(2) for as long as it has temporary files, and names them
// "<id>-<random>.tmp". A writer that is only paused (stopped, a laptop asleep, a slow network
// folder) still holds its lock; one that was killed holds none.
//
// Looking for what dead writers left touches the staging folder alone, never the other entries
// of the folder written to, however many it has.
class StagingLock {
public:
    StagingLock() = default;
    ~StagingLock() { release(); }
    StagingLock(const StagingLock&) = delete;
    StagingLock& operator=(const StagingLock&) = delete;

    // Makes the staging folder in `dir` when there is none, creates a new lock file in it and
    // locks it; false, with errno set, when either cannot be made. A file system without
    // flock(2) keeps the file unlocked: another writer then leaves the temporary files alone,
    // not knowing whose they are.
    bool take(const QString& dir);
    bool taken() const { return fd_ >= 0; }
    // Removes the lock file and releases the lock, once the writer has no temporary file left,
    // and the staging folder with it when no other writer has anything in it.
    void release();

    // Once taken: the open staging folder, for the temporary files to be made in with openat(2)
    // and friends, and the start of their names, "<id>-".
    int folder() const { return folder_; }
    const QByteArray& temporaryPrefix() const { return temporaryPrefix_; }

    // The staging folder's name for the user this process runs as.
    static QByteArray folderName();

    // Removes from the staging folder of `dir` the temporary files of writers that hold no lock,
    // once they are older than `age` (a writer may be about to rename a file that is newer), and
    // the lock files that such writers left behind, then the staging folder itself once it is
    // empty. Files that are not the writers' are left alone. When there is no staging folder
    // this costs one failed open(2).
    static void sweep(const QString& dir, std::chrono::seconds age);

private:
    int fd_ = -1;
    int folder_ = -1;
    QByteArray folderPath_;
    QByteArray lockName_;
    QByteArray temporaryPrefix_;
};

} // namespace output
