#pragma once

#include "batch/NameList.h"
#include "output/FileWriter.h"
#include "output/ImageFormat.h"
#include "seal/SealDesign.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <vector>

namespace batch {

// A line whose file could not be written, and why.
struct FailedLine {
    NameLine line;
    QString reason;
};

// Files of the batch that could not be written: which lines' files, and why; or files that were
// written but could not be confirmed on the disk. what() says all of it, as the window reports
// it.
class SealWriteError : public std::runtime_error {
public:
    // `unconfirmed`: empty, or the report that files which took their names could not be
    // confirmed on the disk.
    explicit SealWriteError(std::vector<FailedLine> failures, QString unconfirmed = {});

    // In list order.
    const std::vector<FailedLine>& failures() const { return failures_; }
    const QString& unconfirmed() const { return unconfirmed_; }

    // One report per stretch of lines that failed one after the other for the same reason:
    // "<first> から <last> まで" or "<line>", followed by `then` and the reason, with each line
    // written as lineText writes it. At most `most` reports; the last then counts the others.
    // The report of the unconfirmed files follows them.
    QStringList reports(const std::function<QString(const NameLine&)>& lineText,
                        const QString& then, std::size_t most) const;

private:
    std::vector<FailedLine> failures_;
    QString unconfirmed_;
};

// Writes the seals of a name list into one folder, as the files "印鑑_" + name + "." +
// extension (the kind's prefix in place of 印鑑 for the other kinds of seal). Files are written in
// groups: the files of a group are flushed to disk together, then take their names, so a list costs
// a few device flushes rather than one per name, and an existing file is replaced whole or not at
// all. A group is put on disk at the latest a second after its first file was added, so a crash
// loses at most about a second of finished work. Every file added is on disk once finish() or
// stop() has returned.
class SealFileBatch {
public:
    SealFileBatch(const QString& dir, output::ImageFormat format, SealKind kind = SealKind::Mitome,
                  output::WriteFunction write = {}, output::SyncFunction sync = {});
    // Puts what was added on disk, quietly: the files of the names before an error keep their
    // files however the run ends.
    ~SealFileBatch();
    SealFileBatch(const SealFileBatch&) = delete;
    SealFileBatch& operator=(const SealFileBatch&) = delete;

    // Writes picture as the file of line's name, and returns its path. Throws SealWriteError
    // when it cannot be written; the files added before it are on disk by then, or named in the
    // error too. Throws std::logic_error after stop().
    QString add(const NameLine& line, const QImage& picture);
    // Writes `fileBytes`, the file of line's seal in the batch's format, as add() writes a
    // picture.
    QString add(const NameLine& line, const QByteArray& fileBytes);

    // Puts every file added so far on disk. Throws SealWriteError naming the lines whose files
    // could not be put there; the others are.
    void finish();

    // Stops the run here and keeps what is whole: every file added so far is complete, so they
    // are put on disk as at the end of a group, and the batch takes no file after them. The
    // window and the command line call it when they are told to stop (a closed window, a stop
    // signal, the stop key); a seal still being drawn then gets no file. Throws SealWriteError as
    // finish() does. Calling it again does nothing.
    void stop();
    bool stopped() const { return stopped_; }

    // Files put on disk so far.
    qsizetype written() const { return written_; }

    // Called with the paths of the files of each group once they are on disk, in the order
    // they were added.
    void setOnWritten(std::function<void(const QStringList& paths)> onWritten) {
        onWritten_ = std::move(onWritten);
    }

private:
    void commitGroup();
    // Throws SealWriteError for line's file, once the files before it are on disk.
    [[noreturn]] void failWith(const NameLine& line, QString reason);

    output::FolderWriter writer_;
    output::ImageFormat format_;
    SealKind kind_;
    std::vector<NameLine> group_; // the lines staged in writer_ and not yet committed
    QStringList groupPaths_;      // their files' paths
    qsizetype written_ = 0;
    bool stopped_ = false;
    std::function<void(const QStringList&)> onWritten_;
};

} // namespace batch
