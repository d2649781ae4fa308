// The run of seals that the window and the command line share: what it writes, what it tells
// the front end, and where it stops.
#include "batch/SealRun.h"
#include "batch/SealFileBatch.h"
#include "platform/Rounding.h"
#include "seal/NothingDrawn.h"
#include "seal/TextDoesNotFit.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace batch;

namespace {

// What the front end was told, in order, as text.
struct RecordingReport : SealRunReport {
    // Each notice from the run, as one line of text, in the order it came.
    QStringList said;
    // A handled count is never -1, so by default goOn never says stop.
    qsizetype stopBefore = -1;    // the name before which goOn says stop
    bool goOnAfterFailure = true; // what drawFailed and writeFailed answer

    // With stopBefore 2 the run is told to stop after two names are handled: handled comes out as
    // 2 and stopped as true.
    bool goOn(qsizetype handled) override { return handled != stopBefore; }
    // Only the file name is kept, so the expected strings do not depend on the temporary folder's
    // path.
    void written(const QStringList& paths) override {
        for (const QString& path : paths)
            said.push_back(QStringLiteral("written ") + QFileInfo(path).fileName());
    }
    void nothingDrawn(const NameLine& line) override {
        said.push_back(QStringLiteral("nothing drawn %1").arg(line.line));
    }
    void doesNotFit(const NameLine& line, const QString&) override {
        said.push_back(QStringLiteral("does not fit %1").arg(line.line));
    }
    bool drawFailed(const NameLine& line, const QString& reason) override {
        said.push_back(QStringLiteral("draw failed %1: %2").arg(line.line).arg(reason));
        return goOnAfterFailure;
    }
    // One line is recorded for each failed line the error carries.
    bool writeFailed(const SealWriteError& error) override {
        for (const FailedLine& failed : error.failures())
            said.push_back(QStringLiteral("write failed %1").arg(failed.line.line));
        return goOnAfterFailure;
    }
};

// Each test gets a fresh temporary folder, so files() sees only what that test wrote.
class SealRunTest : public testing::Test {
protected:
    QTemporaryDir temporary;
    // dir is initialised after temporary because it is declared after it; swapping the two would
    // read the path of an unconstructed folder.
    QString dir = temporary.path();

    // Jobs that give each name's own bytes, or fail as the name says.
    static SealJobFactory jobs() {
        // Each job turns a name into bytes. Four names throw their own kind of failure, and any
        // other name yields its UTF-8, so a file's contents show which name was written to it.
        return [] {
            return [](const QString& name) -> QByteArray {
                if (name == QStringLiteral("空白"))
                    throw NothingDrawn();
                if (name == QStringLiteral("割り算"))
                    throw ZeroDivide();
                if (name == QStringLiteral("長い"))
                    throw TextDoesNotFit();
                if (name == QStringLiteral("壊れた"))
                    throw std::runtime_error("broken");
                return name.toUtf8();
            };
        };
    }

    // Feeds the names one by one through the line callback and passes their count as the total.
    SealRunResult run(const QStringList& names, RecordingReport& report) {
        qsizetype next = 0;
        return runSeals(
            {dir, output::ImageFormat::Png, SealKind::Mitome, jobs(), 0},
            [&](NameLine& line) {
                // Returning false tells runSeals there are no more lines.
                if (next == names.size())
                    return false;
                // Line numbers start at 1, so "nothing drawn 1" means the first name given.
                line = {next + 1, names[next]};
                ++next;
                return true;
            },
            names.size(), report);
    }

    QStringList files() const { return testfiles::entriesOf(dir); }
};

TEST_F(SealRunTest, WritesEveryNameInItsOrderAndSaysSo) {
    RecordingReport report;
    const SealRunResult result =
        run({QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}, report);
    EXPECT_EQ(result.handled, 3);
    EXPECT_EQ(result.written, 3);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(report.said, (QStringList{QStringLiteral("written 印鑑_山田.png"),
                                        QStringLiteral("written 印鑑_佐藤.png"),
                                        QStringLiteral("written 印鑑_鈴木.png")}));
    // The job wrote the name's own UTF-8, so this checks that the second name went to its own
    // file.
    EXPECT_EQ(testfiles::contentsOf(dir + QStringLiteral("/印鑑_佐藤.png")), "佐藤");
}

TEST_F(SealRunTest, NamesThatGiveNoFileAreToldAndTheRunGoesOn) {
    RecordingReport report;
    const SealRunResult result =
        run({QStringLiteral("空白"), QStringLiteral("山田"), QStringLiteral("長い"),
             QStringLiteral("壊れた"), QStringLiteral("佐藤")},
            report);
    // handled counts the failed names too (1, 3 and 4), while written counts only the two that
    // made a file.
    EXPECT_EQ(result.handled, 5);
    EXPECT_EQ(result.written, 2);
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(report.said.contains(QStringLiteral("nothing drawn 1")));
    EXPECT_TRUE(report.said.contains(QStringLiteral("does not fit 3")));
    EXPECT_TRUE(report.said.contains(QStringLiteral("draw failed 4: broken")));
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral("印鑑_佐藤.png"), QStringLiteral("印鑑_山田.png")}));
}

// Only a name that draws nothing is skipped as such: a division by zero of a fault elsewhere is a
// failure of its own, not a name without ink.
TEST_F(SealRunTest, ADivisionByZeroIsAFailureNotANameThatDrawsNothing) {
    RecordingReport report;
    run({QStringLiteral("割り算"), QStringLiteral("空白")}, report);
    EXPECT_TRUE(report.said.contains(QStringLiteral("draw failed 1: 0 による浮動小数点数除算")))
        << report.said.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(report.said.contains(QStringLiteral("nothing drawn 2")));
    EXPECT_FALSE(report.said.contains(QStringLiteral("nothing drawn 1")));
}

TEST_F(SealRunTest, AFailureTheFrontEndWillNotGoOnFromEndsTheRunKeepingTheFilesBefore) {
    RecordingReport report;
    report.goOnAfterFailure = false;
    const SealRunResult result =
        run({QStringLiteral("山田"), QStringLiteral("壊れた"), QStringLiteral("佐藤")}, report);
    EXPECT_EQ(result.handled, 2);
    EXPECT_EQ(result.written, 1);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(files(), QStringList{QStringLiteral("印鑑_山田.png")});
}

TEST_F(SealRunTest, AStopKeepsEveryFileWrittenAndTakesNoMoreNames) {
    RecordingReport report;
    // goOn is asked before each name, and two names are already written when the stop comes.
    report.stopBefore = 2;
    const SealRunResult result =
        run({QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}, report);
    EXPECT_EQ(result.handled, 2);
    EXPECT_EQ(result.written, 2);
    EXPECT_TRUE(result.stopped);
    // Whole files, and no temporary file of the seals still being drawn.
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral("印鑑_佐藤.png"), QStringLiteral("印鑑_山田.png")}));
}

TEST_F(SealRunTest, AFileThatCannotBeWrittenIsToldWithItsLine) {
    // A folder stands where the second name's file would go.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("印鑑_佐藤.png")));
    RecordingReport report;
    const SealRunResult result =
        run({QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")}, report);
    EXPECT_TRUE(report.said.contains(QStringLiteral("write failed 2")));
    EXPECT_EQ(result.written, 2);
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/印鑑_鈴木.png")));
}

} // namespace
