// Files a user can pick that are no name list: each gives a read error that says what it is,
// at once, without reading it.

#include "batch/ListFile.h"
#include "batch/CheckCCode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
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

// A list that another program cuts or extends while it is read: the read ends before or after
// the size the file had when it was opened. Its last name would be cut ("佐" for "佐藤").
TEST(ListChangedWhileRead, IsAReadErrorAndNotTheNamesReadSoFar) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("名簿.txt"));
    const QByteArray list = QStringLiteral("山田\r\n佐藤\r\n").toUtf8();
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(list), list.size());
    }
    struct Change {
        const char* what;
        qsizetype endsAt; // the bytes the file gives before its end
    };
    for (const Change change : {Change{"cut after 佐", list.size() - 5},
                                Change{"cut to nothing", 0}, Change{"grown", list.size() + 3}}) {
        SCOPED_TRACE(change.what);
        qsizetype given = 0;
        const CheckCCode::ReadFunction changing = [&](int fd, void* buffer, std::size_t size) {
            const auto wanted = std::min<qsizetype>(static_cast<qsizetype>(size), 2);
            const qsizetype left = change.endsAt - given;
            if (left <= 0)
                return ssize_t(0);
            // What lies beyond the file's first size stands for what another program added.
            if (given >= list.size()) {
                std::memset(buffer, 'x', static_cast<size_t>(std::min(left, wanted)));
                given += std::min(left, wanted);
                return static_cast<ssize_t>(std::min(left, wanted));
            }
            const ssize_t got = ::read(fd, buffer, static_cast<size_t>(std::min(left, wanted)));
            given += got;
            return got;
        };
        try {
            const QByteArray bytes = CheckCCode::readListFile(path, changing);
            ADD_FAILURE() << "read " << bytes.size() << " bytes without error";
        } catch (const std::runtime_error& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(path)) << error.what();
            EXPECT_TRUE(message.contains(QStringLiteral("読み込み中にファイルが変わりました")))
                << error.what();
        }
    }
    // Read in small pieces to its end, the same file is the list.
    const CheckCCode::ReadFunction inPieces = [](int fd, void* buffer, std::size_t size) {
        return ::read(fd, buffer, std::min<std::size_t>(size, 2));
    };
    EXPECT_EQ(CheckCCode::readListFile(path, inPieces), list);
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
