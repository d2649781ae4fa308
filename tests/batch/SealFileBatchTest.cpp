/*
 * Checks SealFileBatch, which writes each added seal picture to a file named 印鑑_ plus the name in
 * one folder. add writes the picture and returns the path the file will have, but the file shows
 * up under that name only once finish, stop or the batch's destruction puts it in place. The tests
 * look at written(), the paths passed to the setOnWritten callback and the folder's entries after
 * each step. Write and sync functions passed to the constructor let a test make the disk fail, and
 * folders made in the way block a file's name; such failures come back as exceptions that name the
 * line and the name.
 */
#include "batch/SealFileBatch.h"
#include "platform/SystemReason.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace batch;

namespace {

class SealFileBatchTest : public testing::Test {
protected:
    // Declared before dir because members are built in declaration order and dir reads this
    // folder's path; the folder goes away with the fixture.
    QTemporaryDir temporary;
    QString dir = temporary.path();

    // A different picture for each name, so a file shows whose it is.
    static QImage sealOf(int n) {
        QImage picture(20, 30, QImage::Format_RGB32);
        // Red stays 255 while green and blue are n × 40, so n from 0 to 6 stays in range; n = 2
        // gives (255, 80, 80). Tests compare pixel (0, 0) masked with RGB_MASK, which leaves alpha
        // out.
        picture.fill(QColor(255, n * 40, n * 40));
        return picture;
    }
    // Always the PNG name, so the BMP test spells its file names out.
    QString pathOf(const QString& name) const {
        return dir + QStringLiteral("/印鑑_") + name + QStringLiteral(".png");
    }
};

TEST_F(SealFileBatchTest, WritesOneFileForEachNameOnceFinished) {
    SealFileBatch files(dir, output::ImageFormat::Png);
    const std::vector<NameLine> lines = {
        {1, QStringLiteral("山田")}, {2, QStringLiteral("佐藤")}, {4, QStringLiteral("鈴木")}};
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(files.add(lines[i], sealOf(int(i))), pathOf(lines[i].name));
    files.finish();
    EXPECT_EQ(files.written(), 3);
    // replaceInStrings strips the folder and its slash so the expected paths become bare file
    // names, matching the entries.
    EXPECT_EQ(testfiles::entriesOf(dir),
              (QStringList{pathOf(QStringLiteral("佐藤")), pathOf(QStringLiteral("山田")),
                           pathOf(QStringLiteral("鈴木"))}
                   .replaceInStrings(dir + QLatin1Char('/'), QString())));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(QImage(pathOf(lines[i].name)).pixel(0, 0) & RGB_MASK,
                  sealOf(int(i)).pixel(0, 0) & RGB_MASK);
}

TEST_F(SealFileBatchTest, AFailureNamesTheLineAndTheNameAndKeepsTheFilesBeforeIt) {
    // The second file the batch writes finds the disk full.
    int calls = 0;
    // Counts calls and makes the second fail the way write does, returning -1 with errno set to
    // ENOSPC; every other call goes to the real write. This relies on each file being written in a
    // single call.
    const output::WriteFunction diskFullOnSecond = [&](int fd, const void* data, std::size_t n) {
        if (++calls == 2) {
            errno = ENOSPC;
            return ssize_t(-1);
        }
        return ::write(fd, data, n);
    };
    SealFileBatch files(dir, output::ImageFormat::Png, SealKind::Mitome, diskFullOnSecond);
    files.add({1, QStringLiteral("山田")}, sealOf(1));
    try {
        // The failure comes out of add itself, at the second file, so no finish is needed to see
        // it.
        files.add({3, QStringLiteral("佐藤")}, sealOf(2));
        ADD_FAILURE() << "the full disk went unnoticed";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // The message must carry the line number and the name in the 行目「」 form, together with the
        // disk-space wording for ENOSPC.
        EXPECT_NE(message.find("3 行目「佐藤」"), std::string::npos) << message;
        EXPECT_NE(message.find("ディスクの空き容量が足りません"), std::string::npos) << message;
    }
    // The earlier file is on disk, the failed one left nothing behind.
    EXPECT_EQ(testfiles::entriesOf(dir), QStringList{QStringLiteral("印鑑_山田.png")});
}

// The batch leaves scope without finish, yet both BMP files must be on disk after its destruction.
TEST_F(SealFileBatchTest, FilesAddedBeforeTheRunEndsOtherwiseAreStillWritten) {
    {
        SealFileBatch files(dir, output::ImageFormat::Bmp);
        files.add({1, QStringLiteral("山田")}, sealOf(1));
        files.add({2, QStringLiteral("佐藤")}, sealOf(2));
    }
    EXPECT_EQ(testfiles::entriesOf(dir),
              (QStringList{QStringLiteral("印鑑_佐藤.bmp"), QStringLiteral("印鑑_山田.bmp")}));
}

// A stop (a closed window, a stop signal) at a fixed point: every file added is whole, so every
// one is kept, and nothing is taken after it.
TEST_F(SealFileBatchTest, AStopPutsEveryFileAddedOnDiskAndTakesNoMore) {
    QStringList reported;
    {
        SealFileBatch files(dir, output::ImageFormat::Png);
        // Gathers the paths handed over as files are put in place, in the order they are given.
        files.setOnWritten([&](const QStringList& paths) { reported += paths; });
        files.add({1, QStringLiteral("山田")}, sealOf(1));
        files.finish();
        // These two adds come after finish, so the batch still takes names once a finish has run.
        files.add({2, QStringLiteral("佐藤")}, sealOf(2));
        files.add({3, QStringLiteral("鈴木")}, sealOf(3));
        EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral("佐藤")))) << "still staged";
        // stop puts the two staged files in place, so written reaches 3, counting the one from
        // finish.
        files.stop();
        EXPECT_TRUE(files.stopped());
        EXPECT_EQ(files.written(), 3);
        // After stop, add throws std::logic_error, and a second stop or a finish changes nothing.
        EXPECT_THROW(files.add({4, QStringLiteral("田中")}, sealOf(4)), std::logic_error);
        files.stop();
        files.finish();
        EXPECT_EQ(files.written(), 3);
    }
    EXPECT_EQ(testfiles::entriesOf(dir),
              (QStringList{QStringLiteral("印鑑_佐藤.png"), QStringLiteral("印鑑_山田.png"),
                           QStringLiteral("印鑑_鈴木.png")}))
        << "no temporary file is left, and nothing of the name after the stop";
    EXPECT_EQ(reported, (QStringList{pathOf(QStringLiteral("山田")), pathOf(QStringLiteral("佐藤")),
                                     pathOf(QStringLiteral("鈴木"))}));
    for (int n = 1; n <= 3; ++n) {
        const QString name = QStringList{QStringLiteral("山田"), QStringLiteral("佐藤"),
                                         QStringLiteral("鈴木")}[n - 1];
        EXPECT_EQ(QImage(pathOf(name)).pixel(0, 0) & RGB_MASK, sealOf(n).pixel(0, 0) & RGB_MASK)
            << name.toStdString();
    }
}

// The folder's flush fails (EIO) once the files have taken their names: the files are there, so
// they count as written, and the report says that the disk did not confirm them.
TEST_F(SealFileBatchTest,
       AFolderFlushThatFailsAfterTheRenamesReportsTheFilesWrittenButUnconfirmed) {
    // Fails only for descriptors that fstat reports as a folder. Each file's own fsync still goes
    // through, and only the folder flush fails, with EIO.
    const output::SyncFunction folderFails = [](int fd) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    QStringList reported;
    SealFileBatch files(dir, output::ImageFormat::Png, SealKind::Mitome, {}, folderFails);
    files.setOnWritten([&](const QStringList& paths) { reported += paths; });
    for (int i = 1; i <= 40; ++i)
        files.add({i, QStringLiteral("山田%1").arg(i)}, sealOf(i % 6));
    try {
        files.finish();
        ADD_FAILURE() << "the failed flush went unnoticed";
    } catch (const SealWriteError& error) {
        // With no failures listed, no single file is blamed; the one report speaks for the folder
        // as a whole.
        EXPECT_TRUE(error.failures().empty()) << "every file took its name";
        const QStringList reports =
            error.reports([](const NameLine& line) { return QString::number(line.line); },
                          QStringLiteral(": "), 10);
        ASSERT_EQ(reports.size(), 1);
        // The report must carry the count of 40, the folder path, the EIO reason text and the
        // wording that the files were saved.
        for (const QString& said :
             {QStringLiteral("40 件"), dir, systemReason(EIO), QStringLiteral("保存しましたが")})
            EXPECT_TRUE(reports[0].contains(said)) << reports[0].toStdString();
        EXPECT_EQ(QString::fromUtf8(error.what()), reports[0]);
    }
    // Files that took their names count as written and reach the callback, even though finish
    // threw.
    EXPECT_EQ(files.written(), 40);
    EXPECT_EQ(reported.size(), 40);
    QStringList onDisk = testfiles::entriesOf(dir).filter(QStringLiteral("印鑑_"));
    EXPECT_EQ(onDisk.size(), 40);
}

TEST_F(SealFileBatchTest, AFileThatCannotTakeItsNameIsReportedAndTheOthersAreWritten) {
    QStringList reported;
    SealFileBatch files(dir, output::ImageFormat::Png);
    files.setOnWritten([&](const QStringList& paths) { reported += paths; });
    files.add({1, QStringLiteral("山田")}, sealOf(1));
    files.add({2, QStringLiteral("佐藤")}, sealOf(2));
    files.add({3, QStringLiteral("鈴木")}, sealOf(3));
    files.add({5, QStringLiteral("田中")}, sealOf(4));
    // Something else puts folders with a file in them where the second and the last file go.
    for (const QString& name : {QStringLiteral("佐藤"), QStringLiteral("田中")})
        ASSERT_TRUE(QDir().mkpath(pathOf(name) + QStringLiteral("/inside")));
    try {
        files.finish();
        ADD_FAILURE() << "the folders in the way went unnoticed";
    } catch (const SealWriteError& error) {
        // Failures come in line order, 2 then 5, and the message leaves out 鈴木, which was written.
        ASSERT_EQ(error.failures().size(), 2u);
        EXPECT_EQ(error.failures()[0].line.line, 2);
        EXPECT_EQ(error.failures()[1].line.line, 5);
        EXPECT_TRUE(error.failures()[0].reason.contains(pathOf(QStringLiteral("佐藤"))));
        const std::string message = error.what();
        EXPECT_NE(message.find("2 行目「佐藤」"), std::string::npos) << message;
        EXPECT_NE(message.find("5 行目「田中」"), std::string::npos) << message;
        EXPECT_EQ(message.find("鈴木"), std::string::npos) << message;
    }
    EXPECT_EQ(files.written(), 2);
    EXPECT_EQ(reported,
              (QStringList{pathOf(QStringLiteral("山田")), pathOf(QStringLiteral("鈴木"))}));
    EXPECT_EQ(QImage(pathOf(QStringLiteral("鈴木"))).pixel(0, 0) & RGB_MASK,
              sealOf(3).pixel(0, 0) & RGB_MASK);
    // Four entries remain: the two files written and the two folders in the way.
    EXPECT_EQ(testfiles::entriesOf(dir).size(), 4) << "no temporary file is left";
}

TEST_F(SealFileBatchTest, AFlushThatFailsNamesEveryLineOfItsGroupOnce) {
    // Uses a subfolder of its own, so removing it takes away everything the batch wrote there
    // without touching the fixture's folder.
    const QString inner = dir + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkdir(inner));
    SealFileBatch files(inner, output::ImageFormat::Png);
    files.add({1, QStringLiteral("山田")}, sealOf(1));
    files.add({2, QStringLiteral("佐藤")}, sealOf(2));
    files.add({3, QStringLiteral("鈴木")}, sealOf(3));
    ASSERT_TRUE(QDir(inner).removeRecursively());
    try {
        files.finish();
        ADD_FAILURE() << "the folder gone went unnoticed";
    } catch (const SealWriteError& error) {
        EXPECT_EQ(error.failures().size(), 3u);
        const QStringList reports =
            error.reports([](const NameLine& line) { return QString::number(line.line); },
                          QStringLiteral(": "), 10);
        ASSERT_EQ(reports.size(), 1) << reports.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(reports[0].startsWith(QStringLiteral("1 から 3 まで: ")))
            << reports[0].toStdString();
    }
    // Stays 0 because none of the three files took its name.
    EXPECT_EQ(files.written(), 0);
}

} // namespace
