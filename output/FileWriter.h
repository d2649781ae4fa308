#pragma once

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

// Gives the bytes of a file a piece at a time, and an empty piece after the last.
using ByteSource = std::function<QByteArray()>;

// A commit that failed: which of the staged files, by their places in the order staged, did not
// take their names, and why. The others are on disk. When the flush of the files or of the
// folder fails, none is counted as on disk and every one is named.
class CommitError : public std::runtime_error {
public:
    struct Failure {
        std::size_t index;
        QString message; // names the target's full path and the reason
    };
    explicit CommitError(std::vector<Failure> failures);
    // Every one of `count` staged files failed for the same reason.
    static CommitError all(std::size_t count, const QString& message);

    const std::vector<Failure>& failures() const { return failures_; }

private:
    std::vector<Failure> failures_;
};

// Writes files into one folder so that each file either replaces its target whole or leaves
// it as it was, even across a crash or a power loss.
//
// stage() writes the bytes to a new hidden temporary file beside the target; commit() makes
// every staged file durable with one flush, renames each over its target in the order staged,
// and flushes the folder, so that once commit() returns every committed file is on disk. A
// group of files therefore costs one device flush, not one per file.
//
// Nothing is written outside the folder: an empty folder, or a file name that is empty, "." or
// "..", too long, or holds a character refused in file names, fails like a file that cannot be
// created. A file the user may not write is not replaced; a replaced file keeps its permissions.
//
// Temporary files left behind by a writer that was killed between staging and renaming are
// removed by the next writer for the same folder once they are older than a minute.
//
// Errors are std::runtime_error naming the full path of the target and the reason.
class FolderWriter {
public:
    explicit FolderWriter(const QString& dir, WriteFunction write = {});
    // Removes the temporary files of a group that was not committed.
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

    // Makes the staged files durable and renames them over their targets. A file that cannot take
    // its name is removed and the others still take theirs; then CommitError names it. When the
    // flush fails, nothing is renamed, every staged file is removed and CommitError names them
    // all.
    void commit();

    // Removes the staged files without renaming them.
    void discard();

    std::size_t stagedCount() const { return staged_.size(); }
    qint64 stagedBytes() const { return stagedBytes_; }
    // How long the oldest staged file has been waiting for its commit.
    std::chrono::steady_clock::duration stagedAge() const;

private:
    struct Staged {
        QByteArray temporaryPath;
        QString targetPath;
    };

    void removeStaleTemporaries();

    QString dir_;
    WriteFunction write_;
    std::vector<Staged> staged_;
    qint64 stagedBytes_ = 0;
    std::chrono::steady_clock::time_point firstStaged_;
};

// Writes bytes as the file dir + "/" + fileName, creating it or replacing an existing one, and
// returns when the file is on disk: a FolderWriter with one staged file, committed.
void writeFileReplacing(const QString& dir, const QString& fileName, const QByteArray& bytes,
                        const WriteFunction& write = {});

} // namespace output
