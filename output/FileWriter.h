#pragma once

#include "output/FileReleaser.h"
#include "output/StagingLock.h"
#include "platform/PosixFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <sys/types.h>
#include <vector>

namespace output {

// The call that puts bytes into an open file, with the contract of write(2). ::write unless a
// caller (a test) puts in its own.
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
// The call that flushes an open file or folder to the disk, with the contract of fsync(2).
// ::fsync unless a caller (a test) puts in its own.
using SyncFunction = std::function<int(int fd)>;

// The call that opens a temporary file without a name, with the contract of open(2) and
// O_TMPFILE. ::open unless a caller (a test) puts in its own: one that fails with EOPNOTSUPP
// stands for a file system that cannot make such files.
using OpenFunction = std::function<int(const char* path, int flags, mode_t mode)>;

// Gives the bytes of a file a piece at a time, and an empty piece after the last.
using ByteSource = std::function<QByteArray()>;

// A commit that failed: which of the staged files, by their places in the order staged, did not
// take their names, and why. The others took theirs. When the flush of the files fails, none is
// renamed and every one is named. When the flush of the folder fails after the renames, the
// files that took their names are under them, but whether they would outlive a crash is not
// known: unconfirmed() says so.
class CommitError : public std::runtime_error {
public:
    struct Failure {
        std::size_t index;
        QString message; // names the target's full path and the reason
    };
    explicit CommitError(std::vector<Failure> failures, QString unconfirmed = {});
    // Every one of `count` staged files failed for the same reason.
    static CommitError all(std::size_t count, const QString& message);

    const std::vector<Failure>& failures() const { return failures_; }
    // Empty, or the report that the files not in failures() took their names but could not be
    // confirmed on the disk: how many, the folder and the reason.
    const QString& unconfirmed() const { return unconfirmed_; }

private:
    std::vector<Failure> failures_;
    QString unconfirmed_;
};

// Writes files into one folder so that each file either replaces its target whole or leaves
// it as it was, even across a crash or a power loss.
//
// stage() writes the bytes to a new temporary file; commit() makes every staged file durable
// with one flush, gives each its target's name in the order staged, and flushes again, so that
// once commit() returns every committed file is on disk. A group of files therefore costs two
// device flushes, not one per file.
//
// Where the file system allows (O_TMPFILE), a temporary file has no name: only the target's name
// ever enters the folder, linked to the file at the commit, so that a folder of a million files
// is not written to twice more per file for names that come and go, and a writer that is killed
// leaves nothing behind. A file that replaces another takes its name by rename(2), atomically,
// from a name in the hidden staging folder (see StagingLock); so do the temporary files of a
// file system without O_TMPFILE, and those beyond what a process may keep open. The replaced
// files of a group are freed off the writing thread (FileReleaser).
//
// Nothing is written outside the folder: an empty folder, or a file name that is empty, "." or
// "..", too long, or holds a character refused in file names, fails like a file that cannot be
// created. A file the user may not write is not replaced; a replaced file keeps its permissions.
//
// While it has named temporary files, a writer holds a StagingLock that marks them as its own.
// Those left behind by a writer that was killed between staging and renaming are removed by the
// next writer for the same folder once they are older than a minute; those of a writer that is
// only paused, however long, are not. Looking for them never reads the folder's other entries.
//
// Errors are std::runtime_error naming the full path of the target and the reason.
class FolderWriter {
public:
    explicit FolderWriter(const QString& dir, WriteFunction write = {}, SyncFunction sync = {},
                          OpenFunction open = {});
    // Removes the temporary files of a group that was not committed, and waits until the files
    // it replaced are freed.
    ~FolderWriter();
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    const QString& dir() const { return dir_; }

    // Writes bytes as the temporary file that commit() puts in the place of dir + "/" +
    // fileName, and returns that target path. Throws when the file cannot be created or written;
    // nothing of it is left behind then, and what was staged before stays staged.
    QString stage(const QString& fileName, const QByteArray& bytes);
    // The same with the bytes that `next` gives, piece by piece, so that a large file need not be
    // held whole; an error `next` throws is thrown on, the temporary file removed.
    QString stage(const QString& fileName, const ByteSource& next);

    // Makes the staged files durable and gives them their targets' names. A file that cannot
    // take its name is removed and the others still take theirs; then CommitError names it. When
    // the flush fails, nothing is renamed, every staged file is removed and CommitError names
    // them all. When the flush after the renames fails, CommitError says that the renamed files
    // could not be confirmed on the disk.
    void commit();

    // Removes the staged files without renaming them.
    void discard();

    std::size_t stagedCount() const { return staged_.size(); }
    qint64 stagedBytes() const { return stagedBytes_; }
    // How long the oldest staged file has been waiting for its commit.
    std::chrono::steady_clock::duration stagedAge() const;

private:
    struct Staged {
        FileDescriptor file;      // the open file without a name, or none
        QByteArray temporaryName; // else its name in the staging folder
        QByteArray targetName;
        QString targetPath;
        bool replacing = false; // a file was in the target's place when it was staged
    };

    // Gives one staged file its target's name in `folder`; 0, or the errno why not.
    int place(Staged& file, int folder);
    // Renames `name` of the staging folder over `targetName` of `folder`, and frees what it
    // replaced off this thread when `release`; 0, or the errno why not, the name then removed.
    int renameOver(const QByteArray& name, int folder, const QByteArray& targetName, bool replacing,
                   bool release);
    // Releases the lock once no staged file has a name in the staging folder.
    void releaseLockIfUnused();

    QString dir_;
    WriteFunction write_;
    SyncFunction sync_;
    OpenFunction open_;
    bool nameless_ = true;      // whether temporary files may be made without a name
    std::size_t openLimit_ = 0; // how many of them may be held open at once
    StagingLock lock_;
    std::vector<Staged> staged_;
    std::size_t openStaged_ = 0; // staged files held open, without a name
    qint64 stagedBytes_ = 0;
    std::chrono::steady_clock::time_point firstStaged_;
    FileReleaser releaser_;
};

// Writes bytes as the file dir + "/" + fileName, creating it or replacing an existing one, and
// returns when the file is on disk: a FolderWriter with one staged file, committed.
void writeFileReplacing(const QString& dir, const QString& fileName, const QByteArray& bytes,
                        const WriteFunction& write = {}, const SyncFunction& sync = {},
                        const OpenFunction& open = {});

} // namespace output
