#include "batch/SealFileBatch.h"

#include "output/OutputNames.h"

#include <QStringList>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace batch {

namespace {

// A group is put on disk once it holds this many files or bytes, or its first file has waited
// this long, so files keep appearing during a long run and a crash (SIGKILL, a power loss) loses
// at most about a second of finished work. A group's flush also writes out whatever else waits
// for the same disk, so groups are not made smaller than that needs.
constexpr std::size_t maxGroupFiles = 2000;
constexpr qint64 maxGroupBytes = 64 * 1024 * 1024;
constexpr auto maxGroupAge = std::chrono::seconds(1);

QString lineText(const NameLine& line) {
    return QStringLiteral("%1 行目「%2」").arg(line.line).arg(shownName(line.name));
}

QString messageOf(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// Stretches of failed lines that the window's message lists at most.
constexpr std::size_t maxReports = 10;

QStringList reportsOf(const std::vector<FailedLine>& failures,
                      const std::function<QString(const NameLine&)>& lineText, const QString& then,
                      std::size_t most) {
    QStringList reports;
    for (std::size_t first = 0; first < failures.size();) {
        std::size_t last = first;
        while (last + 1 < failures.size() && failures[last + 1].reason == failures[first].reason)
            ++last;
        if (static_cast<std::size_t>(reports.size()) + 1 == most && last + 1 < failures.size()) {
            reports.push_back(
                QStringLiteral("ほか %1 行の画像も保存できません。").arg(failures.size() - first));
            break;
        }
        QString which = lineText(failures[first].line);
        if (last > first)
            which +=
                QStringLiteral(" から ") + lineText(failures[last].line) + QStringLiteral(" まで");
        reports.push_back(which + then + failures[first].reason);
        first = last + 1;
    }
    return reports;
}

} // namespace

SealWriteError::SealWriteError(std::vector<FailedLine> failures, QString unconfirmed)
    : std::runtime_error(
          (reportsOf(failures, lineText, QStringLiteral(" の画像を保存できません。"), maxReports) +
           (unconfirmed.isEmpty() ? QStringList() : QStringList{unconfirmed}))
              .join(QStringLiteral("\r\n"))
              .toStdString()),
      failures_(std::move(failures)), unconfirmed_(std::move(unconfirmed)) {}

QStringList SealWriteError::reports(const std::function<QString(const NameLine&)>& lineText,
                                    const QString& then, std::size_t most) const {
    QStringList reports = reportsOf(failures_, lineText, then, most);
    if (!unconfirmed_.isEmpty())
        reports.push_back(unconfirmed_);
    return reports;
}

SealFileBatch::SealFileBatch(const QString& dir, output::ImageFormat format, SealKind kind,
                             output::WriteFunction write, output::SyncFunction sync)
    : writer_(dir, std::move(write), std::move(sync)), format_(format), kind_(kind) {}

SealFileBatch::~SealFileBatch() {
    try {
        commitGroup();
    } catch (...) {
        // The run is ending with an error of its own; the staged files are removed.
    }
}

QString SealFileBatch::add(const NameLine& line, const QImage& picture) {
    QByteArray bytes;
    try {
        bytes = output::encodeImage(picture, format_);
    } catch (const std::exception& error) {
        failWith(line, messageOf(error));
    }
    return add(line, bytes);
}

QString SealFileBatch::add(const NameLine& line, const QByteArray& fileBytes) {
    if (stopped_)
        throw std::logic_error("the batch was stopped");
    QString path;
    try {
        path = writer_.stage(output::sealFileName(line.name, output::extensionOf(format_), kind_),
                             fileBytes);
    } catch (const std::exception& error) {
        failWith(line, messageOf(error));
    }
    group_.push_back(line);
    groupPaths_.push_back(path);
    if (writer_.stagedCount() >= maxGroupFiles || writer_.stagedBytes() >= maxGroupBytes ||
        writer_.stagedAge() >= maxGroupAge)
        commitGroup();
    return path;
}

void SealFileBatch::failWith(const NameLine& line, QString reason) {
    // The files of the names before it go on disk, or the report says why not.
    try {
        commitGroup();
    } catch (const std::exception& groupError) {
        reason += QStringLiteral("\r\n") + messageOf(groupError);
    }
    throw SealWriteError({{line, reason}});
}

void SealFileBatch::finish() {
    commitGroup();
}

void SealFileBatch::stop() {
    stopped_ = true;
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
        // The others are on disk.
        std::vector<QString> reasons(group.size());
        for (const output::CommitError::Failure& failure : error.failures())
            reasons[failure.index] = failure.message;
        std::vector<FailedLine> failures;
        QStringList done;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (reasons[i].isEmpty())
                done.push_back(paths[static_cast<qsizetype>(i)]);
            else
                failures.push_back({group[i], reasons[i]});
        }
        written_ += done.size();
        if (onWritten_ && !done.empty())
            onWritten_(done);
        throw SealWriteError(std::move(failures), error.unconfirmed());
    }
    written_ += static_cast<qsizetype>(group.size());
    if (onWritten_)
        onWritten_(paths);
}

} // namespace batch
