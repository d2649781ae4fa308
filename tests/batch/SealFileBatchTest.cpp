#include "batch/SealFileBatch.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

#include <unistd.h>

using namespace batch;

namespace {

class SealFileBatchTest : public testing::Test {
protected:
    QTemporaryDir temporary;
    QString dir = temporary.path();

    // A different picture for each name, so a file shows whose it is.
    static QImage sealOf(int n) {
        QImage picture(20, 30, QImage::Format_RGB32);
        picture.fill(QColor(255, n * 40, n * 40));
        return picture;
    }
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
    const output::WriteFunction diskFullOnSecond = [&](int fd, const void* data, std::size_t n) {
        if (++calls == 2) {
            errno = ENOSPC;
            return ssize_t(-1);
        }
        return ::write(fd, data, n);
    };
    SealFileBatch files(dir, output::ImageFormat::Png, diskFullOnSecond);
    files.add({1, QStringLiteral("山田")}, sealOf(1));
    try {
        files.add({3, QStringLiteral("佐藤")}, sealOf(2));
        ADD_FAILURE() << "the full disk went unnoticed";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("3 行目「佐藤」"), std::string::npos) << message;
        EXPECT_NE(message.find(std::strerror(ENOSPC)), std::string::npos) << message;
    }
    // The earlier file is on disk, the failed one left nothing behind.
    EXPECT_EQ(testfiles::entriesOf(dir), QStringList{QStringLiteral("印鑑_山田.png")});
}

TEST_F(SealFileBatchTest, FilesAddedBeforeTheRunEndsOtherwiseAreStillWritten) {
    {
        SealFileBatch files(dir, output::ImageFormat::Bmp);
        files.add({1, QStringLiteral("山田")}, sealOf(1));
        files.add({2, QStringLiteral("佐藤")}, sealOf(2));
    }
    EXPECT_EQ(testfiles::entriesOf(dir),
              (QStringList{QStringLiteral("印鑑_佐藤.bmp"), QStringLiteral("印鑑_山田.bmp")}));
}

TEST_F(SealFileBatchTest, AFileThatCannotTakeItsNameIsReportedWithTheLinesAfterIt) {
    QStringList reported;
    SealFileBatch files(dir, output::ImageFormat::Png);
    files.setOnWritten([&](const QStringList& paths) { reported += paths; });
    files.add({1, QStringLiteral("山田")}, sealOf(1));
    files.add({2, QStringLiteral("佐藤")}, sealOf(2));
    files.add({3, QStringLiteral("鈴木")}, sealOf(3));
    // Something else puts a folder with a file in it where the second file goes.
    ASSERT_TRUE(QDir().mkpath(pathOf(QStringLiteral("佐藤")) + QStringLiteral("/inside")));
    try {
        files.finish();
        ADD_FAILURE() << "the folder in the way went unnoticed";
    } catch (const SealWriteError& error) {
        ASSERT_EQ(error.lines().size(), 2u);
        EXPECT_EQ(error.lines()[0].line, 2);
        EXPECT_EQ(error.lines()[1].line, 3);
        EXPECT_NE(std::string(error.what()).find("2 行目「佐藤」"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(files.written(), 1);
    EXPECT_EQ(reported, QStringList{pathOf(QStringLiteral("山田"))});
    EXPECT_TRUE(QFileInfo(pathOf(QStringLiteral("山田"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(pathOf(QStringLiteral("鈴木"))));
    EXPECT_EQ(testfiles::entriesOf(dir).size(), 2) << "no temporary file is left";
}

} // namespace
