// Files a user can pick that are no name list: each gives a read error that says what it is,
// at once, without reading it.

#include "batch/CheckCCode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>

using CheckCCode::LastCodePage;
using CheckCCode::LastLineBreak;
using CheckCCode::LoadTextFile;
using CheckCCode::MaxListSize;

namespace {

// The message of the error that loading `path` throws, or a test failure.
QString loadError(const QString& path) {
    try {
        LoadTextFile(path);
        ADD_FAILURE() << "loaded without error: " << path.toStdString();
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

class NotAList : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        LastCodePage = 1234;
        LastLineBreak = 77;
    }
    void TearDown() override {
        EXPECT_EQ(LastCodePage, 1234);
        EXPECT_EQ(LastLineBreak, 77);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

TEST_F(NotAList, FolderSaysItIsAFolder) {
    const QString folder = path(QStringLiteral("名簿.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString message = loadError(folder);
    EXPECT_TRUE(message.contains(folder)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("フォルダー"))) << message.toStdString();
}

TEST_F(NotAList, PipeWithoutWriterFailsAtOnce) {
    const QString fifo = path(QStringLiteral("名簿.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    auto load = std::async(std::launch::async, [&fifo] { return loadError(fifo); });
    if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the blocked open return, so that the test can end.
        const int writer =
            ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        FAIL() << "loading waits for a writer";
    }
    const QString message = load.get();
    EXPECT_TRUE(message.contains(fifo)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("名前付きパイプ"))) << message.toStdString();
}

TEST_F(NotAList, EndlessDeviceSaysItIsADevice) {
    const QString message = loadError(QStringLiteral("/dev/zero"));
    EXPECT_TRUE(message.contains(QStringLiteral("/dev/zero"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("デバイス"))) << message.toStdString();
}

// The file is sparse: it takes no room on disk and, refused before it is read, no memory.
TEST_F(NotAList, FileOverTheLimitGivesItsSizeAndTheLimit) {
    const QString big = path(QStringLiteral("名簿.txt"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(MaxListSize + 1));
    file.close();
    const QString message = loadError(big);
    EXPECT_TRUE(message.contains(big)) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(MaxListSize + 1))) << message.toStdString();
    EXPECT_TRUE(message.contains(QString::number(MaxListSize))) << message.toStdString();
}

// Bytes over the limit are refused before any of them is read: here none can be.
TEST(ListLimit, DecodingMoreBytesThanTheLimitReadsNone) {
    const auto size = static_cast<size_t>(MaxListSize) + 1;
    void* unreadable =
        mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(unreadable, MAP_FAILED);
    LastCodePage = 1234;
    try {
        CheckCCode::DecodeText(static_cast<const uint8_t*>(unreadable),
                               static_cast<qsizetype>(size));
        ADD_FAILURE() << "decoded without error";
    } catch (const std::runtime_error& error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(QString::number(MaxListSize + 1))) << error.what();
        EXPECT_TRUE(message.contains(QString::number(MaxListSize))) << error.what();
    }
    EXPECT_EQ(LastCodePage, 1234);
    munmap(unreadable, size);
}

} // namespace
