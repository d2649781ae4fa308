#include "app/CommandRun.h"

#include "app/ArgumentText.h"
#include "batch/NameList.h"
#include "batch/SealFileBatch.h"
#include "batch/SealRun.h"
#include "output/OutputNames.h"
#include "output/SaveFolder.h"
#include "output/SealFile.h"
#include "platform/NameText.h"
#include "platform/StopSignals.h"
#include "platform/SystemReason.h"
#include "seal/NothingDrawn.h"
#include "seal/SealRenderer.h"
#include "seal/TextDoesNotFit.h"

#include <QDir>
#include <QElapsedTimer>

#include <exception>
#include <functional>
#include <vector>

namespace commandline {

namespace {

// One run of the command once its arguments are understood.
class Run {
public:
    Run(const Options& options, const Streams& streams) : options_(options), streams_(streams) {}

    int operator()() {
        if (!options_.listFile.isEmpty())
            return writeList();
        std::vector<batch::NameLine> names = collectNames();
        if (options_.toStdout)
            return writeToStandardOutput(names);
        const QString dir = outputFolder();
        if (dir.isEmpty())
            return Failure;
        auto next = names.cbegin();
        writeFiles(dir, static_cast<qsizetype>(names.size()), [&](batch::NameLine& line) {
            if (next == names.cend())
                return false;
            line = *next++;
            return true;
        });
        return finalStatus();
    }

private:
    // A name list: the lines that give no file are reported, then the names are written, each
    // read from the list as its turn comes.
    int writeList() {
        batch::NameList list;
        try {
            list = batch::loadNameList(options_.listFile);
        } catch (const std::exception& error) {
            report(QString::fromUtf8(error.what()));
            return Failure;
        }
        // The name model knows people's names: a list of companies is not asked about.
        if (!namesCompany(options_.style.design.kind) && list.looksLikeNoNames() &&
            !options_.force) {
            report(QStringLiteral("名前に見えない行が %1 行あります (名前 %2 行のうち)。名前の"
                                  "リストなら --force を付けてください:\n")
                       .arg(list.oddCount())
                       .arg(list.nameCount()) +
                   batch::oddLinesText(list).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            return Failure;
        }
        reportSkippedLines(list);
        const QString dir = outputFolder();
        if (dir.isEmpty())
            return Failure;
        batch::NameList::Reader reader = list.read();
        writeFiles(dir, list.nameCount(),
                   [&reader](batch::NameLine& line) { return reader.nextName(line); });
        return finalStatus();
    }

    // The list's blank lines, a stretch of them at a time, and its refused lines, in list order.
    void reportSkippedLines(const batch::NameList& list) {
        if (list.blankCount() == 0 && list.refusedCount() == 0)
            return;
        qsizetype blankFrom = 0;
        qsizetype blankTo = 0;
        const auto reportBlanks = [&] {
            if (blankFrom == 0)
                return;
            if (blankFrom == blankTo)
                report(QStringLiteral("%1 行目: 空白の行を飛ばしました").arg(blankFrom));
            else
                report(QStringLiteral("%1 行目から %2 行目まで: 空白の行を飛ばしました")
                           .arg(blankFrom)
                           .arg(blankTo));
            blankFrom = 0;
        };
        batch::NameList::Reader reader = list.read();
        batch::ListLine line;
        while (reader.next(line)) {
            if (line.kind == batch::ListLine::Blank) {
                if (blankFrom == 0)
                    blankFrom = line.line;
                blankTo = line.line;
                continue;
            }
            reportBlanks();
            if (line.kind == batch::ListLine::Refused)
                report(QStringLiteral("%1 行目「%2」を飛ばしました: %3")
                           .arg(line.line)
                           .arg(batch::shownName(line.name), line.reason));
        }
        reportBlanks();
    }

    // The names given as arguments; reports those that give no file.
    std::vector<batch::NameLine> collectNames() {
        std::vector<batch::NameLine> names;
        qsizetype position = 0;
        for (const QString& argument : options_.names) {
            ++position;
            if (holdsUndecodableBytes(argument)) {
                report(QStringLiteral("%1 番目の名前「%2」を飛ばしました: システムの文字コード "
                                      "UTF-8 で読めないバイトがあります")
                           .arg(position)
                           .arg(shownArgument(argument)));
                continue;
            }
            const QString name = normalizedName(argument);
            // Written to standard output, the name names no file: only its characters are
            // checked, and a name too long for its seal is refused as such when it is drawn.
            const QString reason = isBlankName(name)   ? QStringLiteral("空白の名前です")
                                   : options_.toStdout ? output::refusedSealTextReason(name)
                                                       : batch::refusedNameReason(name);
            if (reason.isEmpty())
                names.push_back({position, name});
            else
                report(QStringLiteral("%1 番目の名前「%2」を飛ばしました: %3")
                           .arg(position)
                           .arg(batch::shownName(name), reason));
        }
        return names;
    }

    QString outputFolder() {
        QString dir;
        try {
            dir = options_.outputDir.isEmpty() ? output::outputFolderIn(output::desktopFolder())
                                               : QDir::cleanPath(options_.outputDir);
        } catch (const std::exception& error) {
            report(QString::fromUtf8(error.what()));
            return {};
        }
        if (!output::makeFolder(dir)) {
            report(QStringLiteral("保存ディレクトリの作成に失敗しました。") + dir);
            return {};
        }
        return dir;
    }

    int writeToStandardOutput(const std::vector<batch::NameLine>& names) {
        if (names.empty())
            return Failure;
        try {
            SealRenderer renderer;
            const QByteArray bytes =
                output::drawSealFile(renderer, names.front().name, options_.format, options_.style);
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), streams_.out);
            checkOutput();
        } catch (const NothingDrawn&) {
            reportNothingDrawn(names.front());
            return Failure;
        } catch (const TextDoesNotFit& error) {
            report(nameText(names.front()) + QStringLiteral("の印鑑画像を作成できません: ") +
                   QString::fromUtf8(error.what()));
            return Failure;
        } catch (const std::exception& error) {
            report(QString::fromUtf8(error.what()));
            return Failure;
        }
        return failed_ ? Failure : Success;
    }

    // Writes the names that `next` gives, `total` of them.
    void writeFiles(const QString& dir, qsizetype total, const batch::NameSource& next) {
        total_ = total;
        clock_.start();
        // From the first file on, Ctrl-C and SIGTERM stop the run after the name at hand.
        stopsignals::install();
        Shown shown(*this);
        const batch::SealRunResult result = batch::runSeals(
            batch::SealRunSetup::files(dir, options_.format, options_.style), next, total, shown);
        if (const int signal = stopsignals::received(); result.stopped && signal != 0) {
            stoppedBy_ = signal;
            report(QStringLiteral("%1 を受けて中断しました: %2 件の画像を書き込み、残りの %3 "
                                  "件は書き込んでいません")
                       .arg(QLatin1StringView(stopsignals::nameOf(signal)))
                       .arg(result.written)
                       .arg(total_ - result.written));
            return;
        }
        done_ = result.handled;
        showProgress(true);
    }

    // How the command line shows a run: the paths on standard output as their files are on disk,
    // every name that gives no file on standard error, the progress line on a terminal; a stop
    // signal stops it.
    class Shown : public batch::SealRunReport {
    public:
        explicit Shown(Run& run) : run_(run) {}

        bool goOn(qsizetype handled) override {
            run_.done_ = handled;
            run_.showProgress(false);
            return stopsignals::received() == 0;
        }
        void written(const QStringList& paths) override {
            run_.clearProgress();
            for (const QString& path : paths)
                writeText(run_.streams_.out, path + QLatin1Char('\n'));
            run_.checkOutput();
        }
        void nothingDrawn(const batch::NameLine& line) override { run_.reportNothingDrawn(line); }
        void doesNotFit(const batch::NameLine& line, const QString& reason) override {
            drawFailed(line, reason);
        }
        bool drawFailed(const batch::NameLine& line, const QString& reason) override {
            run_.report(run_.nameText(line) + QStringLiteral("の印鑑画像を作成できません: ") +
                        reason);
            return true;
        }
        bool writeFailed(const batch::SealWriteError& error) override {
            run_.reportWriteError(error);
            return true;
        }

    private:
        Run& run_;
    };

    QString nameText(const batch::NameLine& line) const {
        const QString name = batch::shownName(line.name);
        return options_.listFile.isEmpty()
                   ? QStringLiteral("%1 番目の名前「%2」").arg(line.line).arg(name)
                   : QStringLiteral("%1 行目「%2」").arg(line.line).arg(name);
    }

    void reportWriteError(const batch::SealWriteError& error) {
        const QStringList reports =
            error.reports([this](const batch::NameLine& line) { return nameText(line); },
                          QStringLiteral("の画像を保存できません: "), error.failures().size());
        for (const QString& message : reports)
            report(message);
    }

    int finalStatus() {
        checkOutput();
        if (stoppedBy_ != 0)
            return stopsignals::exitStatus(stoppedBy_);
        return failed_ ? Failure : Success;
    }

    // A name that draws nothing is skipped, as the window skips it.
    void reportNothingDrawn(const batch::NameLine& line) {
        report(nameText(line) + QStringLiteral("を飛ばしました: ") + batch::nothingDrawnReason());
    }

    // Reports, once, that what was written to standard output did not all get there.
    void checkOutput() {
        if (outputFailed_ || flushed(streams_.out))
            return;
        outputFailed_ = true;
        report(cannotWriteOut());
    }

    // Everything reported is something that failed: a name that gives no file, or a run that
    // cannot go on. Either way the run ends with status 1.
    void report(const QString& message) {
        failed_ = true;
        clearProgress();
        writeText(streams_.err, programName() + QStringLiteral(": ") + message + QLatin1Char('\n'));
        std::fflush(streams_.err);
    }

    // The progress line on a terminal: names done, of how many, and how fast; redrawn in place a
    // few times a second, and at the end.
    void showProgress(bool last) {
        if (!streams_.progress || total_ == 0)
            return;
        if (!last && shownAt_ >= 0 && clock_.elapsed() - shownAt_ < 100)
            return;
        shownAt_ = clock_.elapsed();
        const double seconds = std::max<qint64>(clock_.elapsed(), 1) / 1000.0;
        writeText(streams_.err, QStringLiteral("\r\x1b[K%1/%2 (%3 件/秒)")
                                    .arg(done_)
                                    .arg(total_)
                                    .arg(qRound(done_ / seconds)));
        if (last)
            writeText(streams_.err, QStringLiteral("\n"));
        std::fflush(streams_.err);
        lineShown_ = !last;
    }

    void clearProgress() {
        if (!lineShown_)
            return;
        writeText(streams_.err, QStringLiteral("\r\x1b[K"));
        lineShown_ = false;
        shownAt_ = -1;
    }

    const Options& options_;
    const Streams& streams_;
    bool failed_ = false;
    bool outputFailed_ = false;
    int stoppedBy_ = 0; // the signal that stopped the run
    qsizetype done_ = 0;
    qsizetype total_ = 0;
    QElapsedTimer clock_;
    qint64 shownAt_ = -1;
    bool lineShown_ = false;
};

} // namespace

int runCommand(const Options& options, const Streams& streams) {
    return Run(options, streams)();
}

} // namespace commandline
