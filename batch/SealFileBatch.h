#pragma once

#include "batch/NameList.h"
#include "output/FileWriter.h"
#include "output/SignImageWriter.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

#include <vector>

namespace batch {

// A file of the batch that could not be written: which lines' files, and why. what() says both,
// as the window reports it.
class SealWriteError : public std::runtime_error {
public:
    SealWriteError(std::vector<NameLine> lines, const QString& reason);

    const std::vector<NameLine>& lines() const { return lines_; }
    const QString& reason() const { return reason_; }

private:
    std::vector<NameLine> lines_;
    QString reason_;
};

// Writes the seals of a name list into one folder, as the files "印鑑_" + name + "." +
// extension. Files are written in groups: the files of a group are flushed to disk together,
// then take their names, so a list costs a few device flushes rather than one per name, and an
// existing file is replaced whole or not at all. Every file added is on disk once finish() has
// returned.
class SealFileBatch {
public:
    SealFileBatch(const QString& dir, output::ImageFormat format, output::WriteFunction write = {});
    // Puts what was added on disk, quietly: the files of the names before an error keep their
    // files however the run ends.
    ~SealFileBatch();
    SealFileBatch(const SealFileBatch&) = delete;
    SealFileBatch& operator=(const SealFileBatch&) = delete;

    // Writes picture as the file of line's name, and returns its path. Throws SealWriteError
    // when it cannot be written; the files added before it are on disk by then.
    QString add(const NameLine& line, const QImage& picture);

    // Puts every file added so far on disk. Throws SealWriteError naming the lines whose files
    // could not be put there.
    void finish();

    // Files put on disk so far.
    qsizetype written() const { return written_; }

    // Called with the paths of the files of each group once they are on disk, in the order
    // they were added.
    void setOnWritten(std::function<void(const QStringList& paths)> onWritten) {
        onWritten_ = std::move(onWritten);
    }

private:
    void commitGroup();

    output::FolderWriter writer_;
    output::ImageFormat format_;
    std::vector<NameLine> group_; // the lines staged in writer_ and not yet committed
    QStringList groupPaths_;      // their files' paths
    qsizetype written_ = 0;
    std::function<void(const QStringList&)> onWritten_;
};

} // namespace batch
