#include "batch/SealFileBatch.h"

#include "output/OutputNames.h"

#include <chrono>
#include <stdexcept>

namespace batch {

namespace {

// A group is put on disk once it holds this many files or bytes, or its first file has waited
// this long, so files keep appearing during a long run and a crash loses little work. A
// group's flush also writes out whatever else waits for the same disk, so groups are not made
// smaller than they need to be.
constexpr std::size_t maxGroupFiles = 2000;
constexpr qint64 maxGroupBytes = 64 * 1024 * 1024;
constexpr auto maxGroupAge = std::chrono::seconds(5);

QString lineText(const NameLine& line) {
    return QStringLiteral("%1 行目「%2」").arg(line.line).arg(output::shownFileName(line.name));
}

QString messageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString linesText(const std::vector<NameLine>& lines) {
    if (lines.size() == 1)
        return lineText(lines.front());
    return lineText(lines.front()) + QStringLiteral(" から ") + lineText(lines.back()) +
           QStringLiteral(" まで");
}

} // namespace

SealWriteError::SealWriteError(std::vector<NameLine> lines, const QString& reason)
    : std::runtime_error(
          (linesText(lines) + QStringLiteral(" の画像を保存できません。") + reason).toStdString()),
      lines_(std::move(lines)), reason_(reason) {}

SealFileBatch::SealFileBatch(const QString& dir, output::ImageFormat format,
                             output::WriteFunction write)
    : writer_(dir, std::move(write)), format_(format) {}

SealFileBatch::~SealFileBatch() {
    try {
        commitGroup();
    } catch (...) {
        // The run is ending with an error of its own; the staged files are removed.
    }
}

QString SealFileBatch::add(const NameLine& line, const QImage& picture) {
    QString path;
    try {
        path = output::stageSignImage(writer_, picture, line.name, format_);
    } catch (const std::exception& error) {
        QString reason = messageOf(error);
        try {
            commitGroup();
        } catch (const std::exception& groupError) {
            reason += QStringLiteral("\r\n") + messageOf(groupError);
        }
        throw SealWriteError({line}, reason);
    }
    group_.push_back(line);
    groupPaths_.push_back(path);
    if (writer_.stagedCount() >= maxGroupFiles || writer_.stagedBytes() >= maxGroupBytes ||
        writer_.stagedAge() >= maxGroupAge)
        commitGroup();
    return path;
}

void SealFileBatch::finish() {
    commitGroup();
}

void SealFileBatch::commitGroup() {
    if (group_.empty())
        return;
    const std::vector<NameLine> group = std::move(group_);
    const QStringList paths = std::move(groupPaths_);
    group_.clear();
    groupPaths_.clear();
    try {
        writer_.commit();
    } catch (const output::CommitError& error) {
        // The files before the one that failed are on disk; it and those after it are not.
        const auto committed = static_cast<std::ptrdiff_t>(error.committed());
        written_ += committed;
        if (onWritten_ && committed > 0)
            onWritten_(paths.mid(0, committed));
        throw SealWriteError(std::vector<NameLine>(group.begin() + committed, group.end()),
                             messageOf(error));
    }
    written_ += static_cast<qsizetype>(group.size());
    if (onWritten_)
        onWritten_(paths);
}

} // namespace batch
