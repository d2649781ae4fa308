#include "output/FileWriter.h"
#include "platform/SystemReason.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace output;

namespace {

class FolderWriterTest : public testing::Test {
protected:
    QTemporaryDir temporary;
    QString dir = temporary.path();

    QString pathOf(const QString& name) const { return dir + QLatin1Char('/') + name; }
    QStringList entries() const { return testfiles::entriesOf(dir); }
    QStringList temporaries() const {
        return entries().filter(QRegularExpression(QStringLiteral("^\\.inkan-.*\\.tmp$")));
    }

    // Dates every hidden file of the writers in the folder `secondsAgo` back, as if they had
    // waited that long.
    void ageWritersFiles(int secondsAgo) const {
        const std::time_t then = std::time(nullptr) - secondsAgo;
        const utimbuf times{then, then};
        for (const QString& name :
             entries().filter(QRegularExpression(QStringLiteral("^\\.inkan-")))) {
            if (::utime(QFile::encodeName(pathOf(name)).constData(), &times) != 0)
                throw std::runtime_error("test set-up cannot date " + name.toStdString());
        }
    }

    // Leaves a temporary file as a writer killed before its rename would, last changed
    // `secondsAgo` ago.
    QString leftover(const QString& name, int secondsAgo) const {
        const QString path = pathOf(name);
        testfiles::writeBytes(path, "half");
        const std::time_t then = std::time(nullptr) - secondsAgo;
        const utimbuf times{then, then};
        if (::utime(QFile::encodeName(path).constData(), &times) != 0)
            throw std::runtime_error("test set-up cannot date " + path.toStdString());
        return name;
    }
};

TEST_F(FolderWriterTest, StagedFilesTakeTheirNamesOnlyAtTheCommit) {
    testfiles::writeBytes(pathOf(QStringLiteral("b")), "old b");
    FolderWriter writer(dir);
    EXPECT_EQ(writer.stage(QStringLiteral("a"), "new a"), pathOf(QStringLiteral("a")));
    writer.stage(QStringLiteral("b"), "new b");
    writer.stage(QStringLiteral("c"), "new c");
    EXPECT_EQ(writer.stagedCount(), 3u);
    EXPECT_EQ(writer.stagedBytes(), 15);

    // Until then the targets are as they were, and the bytes wait in hidden files.
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("a"))));
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "old b");
    EXPECT_EQ(temporaries().size(), 3);

    writer.commit();
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("a"))), "new a");
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "new b");
    EXPECT_EQ(writer.stagedCount(), 0u);
}

TEST_F(FolderWriterTest, TheSameNameStagedTwiceEndsWithTheLaterBytes) {
    FolderWriter writer(dir);
    writer.stage(QStringLiteral("a"), "first");
    writer.stage(QStringLiteral("a"), "second");
    writer.commit();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("a"))), "second");
}

TEST_F(FolderWriterTest, AGroupThatIsNotCommittedLeavesNothingBehind) {
    testfiles::writeBytes(pathOf(QStringLiteral("b")), "old b");
    {
        FolderWriter writer(dir);
        writer.stage(QStringLiteral("a"), "new a");
        writer.stage(QStringLiteral("b"), "new b");
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("b")});
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "old b");
}

TEST_F(FolderWriterTest, AFailedStageKeepsWhatWasStagedBefore) {
    FolderWriter writer(dir);
    writer.stage(QStringLiteral("a"), "new a");
    EXPECT_THROW(writer.stage(QStringLiteral("x/y"), "refused"), std::runtime_error);
    QDir().mkdir(pathOf(QStringLiteral("folder")));
    EXPECT_THROW(writer.stage(QStringLiteral("folder"), "in the way"), std::runtime_error);
    writer.commit();
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("a"), QStringLiteral("folder")}));
}

TEST_F(FolderWriterTest, AFolderGoneBeforeTheCommitFailsAndLeavesNoTargets) {
    const QString inner = pathOf(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(inner));
    FolderWriter writer(inner);
    writer.stage(QStringLiteral("a"), "new a");
    writer.stage(QStringLiteral("b"), "new b");
    ASSERT_TRUE(QDir(inner).removeRecursively());
    try {
        writer.commit();
        ADD_FAILURE() << "the commit succeeded";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(inner.toStdString()), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(QFileInfo::exists(inner));
    EXPECT_EQ(writer.stagedCount(), 0u);
}

TEST_F(FolderWriterTest, AFileThatCannotTakeItsNameIsNamedAndTheOthersTakeTheirs) {
    FolderWriter writer(dir);
    writer.stage(QStringLiteral("a"), "new a");
    writer.stage(QStringLiteral("b"), "new b");
    writer.stage(QStringLiteral("c"), "new c");
    // Something else puts a folder with a file in it where the second file goes.
    ASSERT_TRUE(QDir().mkpath(pathOf(QStringLiteral("b/inside"))));
    try {
        writer.commit();
        ADD_FAILURE() << "the folder in the way went unnoticed";
    } catch (const CommitError& error) {
        ASSERT_EQ(error.failures().size(), 1u);
        EXPECT_EQ(error.failures()[0].index, 1u);
        EXPECT_TRUE(error.failures()[0].message.contains(pathOf(QStringLiteral("b"))))
            << error.what();
    }
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("c"))), "new c");
    EXPECT_EQ(writer.stagedCount(), 0u);
}

TEST_F(FolderWriterTest, LeftoversOlderThanAMinuteAreRemovedByTheNextWriter) {
    leftover(QStringLiteral(".inkan-0badf00d.tmp"), 120);
    // Another writer may be about to rename this one.
    const QString fresh = leftover(QStringLiteral(".inkan-0000cafe.tmp"), 10);
    // Files of other programs and of the user are left alone, however old.
    const QString other = leftover(QStringLiteral(".other-0badf00d.tmp"), 120);
    const QString user = leftover(QStringLiteral("inkan-notes.tmp"), 120);
    writeFileReplacing(dir, QStringLiteral("印鑑_山田.png"), "png");
    EXPECT_EQ(entries(), (QStringList{fresh, other, user, QStringLiteral("印鑑_山田.png")}));
}

// A writer paused for minutes (stopped, a laptop asleep, a slow network folder) while another
// writes into the same folder: the other's sweep leaves its staged files alone. The two writers
// open the lock file each for itself, as two programs would.
TEST_F(FolderWriterTest, APausedWritersStagedFilesSurviveAnotherWritersSweep) {
    FolderWriter paused(dir);
    paused.stage(QStringLiteral("a"), "new a");
    paused.stage(QStringLiteral("b"), "new b");
    ageWritersFiles(10 * 60);
    writeFileReplacing(dir, QStringLiteral("c"), "new c");
    EXPECT_EQ(temporaries().size(), 2);
    paused.commit();
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("a"))), "new a");
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "new b");
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("c"))), "new c");
}

// A writer killed between staging and renaming (here a child process that ends at once, with no
// clean-up) leaves its temporary files and its lock file; the next writer removes them once they
// are a minute old, and not before.
TEST_F(FolderWriterTest, AKilledWritersFilesAreRemovedByTheNextWriterOnceAMinuteOld) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* writer = new FolderWriter(dir); // never destroyed: the process ends as if killed
        writer->stage(QStringLiteral("a"), "new a");
        writer->stage(QStringLiteral("b"), "new b");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QStringList left = entries();
    EXPECT_EQ(temporaries().size(), 2);
    EXPECT_EQ(left.size(), 3) << "and its lock file";

    writeFileReplacing(dir, QStringLiteral("c"), "new c");
    EXPECT_EQ(entries(), left + QStringList{QStringLiteral("c")}) << "too young to be removed";
    ageWritersFiles(2 * 60);
    writeFileReplacing(dir, QStringLiteral("d"), "new d");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
}

// The folder's flush fails (EIO) after the renames: the files are under their names, and the
// error says that they are, and that the disk did not confirm them.
TEST_F(FolderWriterTest, AFolderFlushThatFailsAfterTheRenamesSaysTheFilesAreThereUnconfirmed) {
    const SyncFunction folderFails = [](int fd) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    FolderWriter writer(dir, {}, folderFails);
    writer.stage(QStringLiteral("a"), "new a");
    writer.stage(QStringLiteral("b"), "new b");
    writer.stage(QStringLiteral("c"), "new c");
    try {
        writer.commit();
        ADD_FAILURE() << "the failed flush went unnoticed";
    } catch (const CommitError& error) {
        EXPECT_TRUE(error.failures().empty());
        for (const QString& said : {QStringLiteral("3 件"), dir, systemReason(EIO)})
            EXPECT_TRUE(error.unconfirmed().contains(said)) << error.what();
    }
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    // A single file, as the save command writes it, says the same.
    try {
        writeFileReplacing(dir, QStringLiteral("印鑑_山田.png"), "png", {}, folderFails);
        ADD_FAILURE() << "the failed flush went unnoticed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("1 件"), std::string::npos) << error.what();
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(systemReason(EIO))) << error.what();
    }
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("印鑑_山田.png"))), "png");
}

TEST_F(FolderWriterTest, ASingleFileTakesItsNameAndLeavesNoTemporary) {
    writeFileReplacing(dir, QStringLiteral("印鑑_山田.png"), "png");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("印鑑_山田.png")});
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("印鑑_山田.png"))), "png");
}

// What is in the target's place decides whether the file takes it: a file, a link to a file and
// a link to nothing are replaced (the link itself, never what it points to); what is not a file,
// or a link to such a thing, is left as it was and the write fails.
TEST_F(FolderWriterTest, OnlyAFileOrALinkToOneIsReplaced) {
    const QString outside = temporary.path() + QStringLiteral("/../") +
                            QFileInfo(temporary.path()).fileName() + QStringLiteral("-outside");
    const struct {
        const char* what;
        std::function<void(const QByteArray& path)> make;
        bool replaced;
    } cases[] = {
        {"file",
         [](const QByteArray& path) { testfiles::writeBytes(QFile::decodeName(path), "old"); },
         true},
        {"link to a file",
         [&](const QByteArray& path) {
             testfiles::writeBytes(outside, "keep me");
             ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), path.constData()), 0);
         },
         true},
        {"link to nothing",
         [](const QByteArray& path) {
             ASSERT_EQ(::symlink("/nonexistent/x", path.constData()), 0);
         },
         true},
        {"named pipe",
         [](const QByteArray& path) { ASSERT_EQ(::mkfifo(path.constData(), 0666), 0); }, false},
        {"link to a named pipe",
         [&](const QByteArray& path) {
             const QByteArray pipe = QFile::encodeName(outside);
             ASSERT_EQ(::mkfifo(pipe.constData(), 0666), 0);
             ASSERT_EQ(::symlink(pipe.constData(), path.constData()), 0);
         },
         false},
        {"link to a device",
         [](const QByteArray& path) { ASSERT_EQ(::symlink("/dev/null", path.constData()), 0); },
         false},
        {"folder", [](const QByteArray& path) { ASSERT_EQ(::mkdir(path.constData(), 0777), 0); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(outside);
        const QString path = pathOf(QStringLiteral("印鑑_山田.png"));
        const QByteArray encoded = QFile::encodeName(path);
        c.make(encoded);
        struct stat before {};
        ASSERT_EQ(::lstat(encoded.constData(), &before), 0);
        if (c.replaced) {
            EXPECT_NO_THROW(writeFileReplacing(dir, QStringLiteral("印鑑_山田.png"), "png"));
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_EQ(testfiles::contentsOf(path), "png");
        } else {
            EXPECT_THROW(writeFileReplacing(dir, QStringLiteral("印鑑_山田.png"), "png"),
                         std::runtime_error);
            struct stat after {};
            ASSERT_EQ(::lstat(encoded.constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        if (QFileInfo(outside).isFile()) {
            EXPECT_EQ(testfiles::contentsOf(outside), "keep me");
        }
        EXPECT_TRUE(temporaries().isEmpty());
        QDir(path).removeRecursively();
        ::unlink(encoded.constData());
    }
    QFile::remove(outside);
}

} // namespace
