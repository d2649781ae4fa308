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

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace output;

namespace {

// How the writers of a case make their temporary files: without a name where the file system
// allows, or on one that cannot (O_TMPFILE refused as such a file system refuses it), each under
// a name in the staging folder.
enum class Temporaries { Nameless, Named };

// open(2) on a file system without files that have no name.
int openWithoutTmpfile(const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}

class FolderWriterTest : public testing::TestWithParam<Temporaries> {
protected:
    QTemporaryDir temporary;
    QString dir = temporary.path();
    OpenFunction open =
        GetParam() == Temporaries::Named ? OpenFunction(openWithoutTmpfile) : OpenFunction();
    bool named = GetParam() == Temporaries::Named;

    QString pathOf(const QString& name) const { return dir + QLatin1Char('/') + name; }
    QStringList entries() const { return testfiles::entriesOf(dir); }
    QString staging() const { return testfiles::stagingFolderOf(dir); }
    QString stagingName() const { return QFileInfo(staging()).fileName(); }
    // The files this process has staged for the folder.
    QStringList staged() const { return testfiles::stagedFilesOf(::getpid(), dir); }
    // The writers' temporary files that have a name, in the staging folder.
    QStringList temporaries() const {
        return testfiles::entriesOf(staging()).filter(
            QRegularExpression(QStringLiteral("\\.tmp$")));
    }

    void write(const QString& name, const QByteArray& bytes, const SyncFunction& sync = {}) const {
        writeFileReplacing(dir, name, bytes, {}, sync, open);
    }

    // Dates every file of the writers in the staging folder `secondsAgo` back, as if they had
    // waited that long.
    void ageWritersFiles(int secondsAgo) const {
        const std::time_t then = std::time(nullptr) - secondsAgo;
        const utimbuf times{then, then};
        for (const QString& name : testfiles::entriesOf(staging())) {
            const QString path = staging() + QLatin1Char('/') + name;
            if (::utime(QFile::encodeName(path).constData(), &times) != 0)
                throw std::runtime_error("test set-up cannot date " + name.toStdString());
        }
    }

    // Leaves a file at `path`, last changed `secondsAgo` ago, as a writer killed before its
    // rename would leave its temporary file.
    static void leftover(const QString& path, int secondsAgo) {
        testfiles::writeBytes(path, "half");
        const std::time_t then = std::time(nullptr) - secondsAgo;
        const utimbuf times{then, then};
        if (::utime(QFile::encodeName(path).constData(), &times) != 0)
            throw std::runtime_error("test set-up cannot date " + path.toStdString());
    }
};

TEST_P(FolderWriterTest, StagedFilesTakeTheirNamesOnlyAtTheCommit) {
    testfiles::writeBytes(pathOf(QStringLiteral("b")), "old b");
    FolderWriter writer(dir, {}, {}, open);
    EXPECT_EQ(writer.stage(QStringLiteral("a"), "new a"), pathOf(QStringLiteral("a")));
    writer.stage(QStringLiteral("b"), "new b");
    writer.stage(QStringLiteral("c"), "new c");
    EXPECT_EQ(writer.stagedCount(), 3u);
    EXPECT_EQ(writer.stagedBytes(), 15);

    // Until then the targets are as they were, and the bytes wait in files of their own: with
    // no name at all, or named in the hidden staging folder, never beside the targets.
    EXPECT_FALSE(QFile::exists(pathOf(QStringLiteral("a"))));
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "old b");
    QStringList bytes;
    for (const QString& file : staged())
        bytes.push_back(QString::fromLatin1(testfiles::contentsOf(file)));
    bytes.sort();
    EXPECT_EQ(bytes, (QStringList{QStringLiteral("new a"), QStringLiteral("new b"),
                                  QStringLiteral("new c")}));
    EXPECT_EQ(temporaries().size(), named ? 3 : 0);
    const QStringList besideTheTargets =
        named ? QStringList{stagingName(), QStringLiteral("b")} : QStringList{QStringLiteral("b")};
    EXPECT_EQ(entries(), besideTheTargets);

    writer.commit();
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("a"))), "new a");
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "new b");
    EXPECT_EQ(writer.stagedCount(), 0u);
}

TEST_P(FolderWriterTest, TheSameNameStagedTwiceEndsWithTheLaterBytes) {
    FolderWriter writer(dir, {}, {}, open);
    writer.stage(QStringLiteral("a"), "first");
    writer.stage(QStringLiteral("a"), "second");
    writer.commit();
    EXPECT_EQ(entries(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("a"))), "second");
}

TEST_P(FolderWriterTest, AGroupThatIsNotCommittedLeavesNothingBehind) {
    testfiles::writeBytes(pathOf(QStringLiteral("b")), "old b");
    {
        FolderWriter writer(dir, {}, {}, open);
        writer.stage(QStringLiteral("a"), "new a");
        writer.stage(QStringLiteral("b"), "new b");
    }
    EXPECT_EQ(entries(), QStringList{QStringLiteral("b")});
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "old b");
}

TEST_P(FolderWriterTest, AFailedStageKeepsWhatWasStagedBefore) {
    FolderWriter writer(dir, {}, {}, open);
    writer.stage(QStringLiteral("a"), "new a");
    EXPECT_THROW(writer.stage(QStringLiteral("x/y"), "refused"), std::runtime_error);
    QDir().mkdir(pathOf(QStringLiteral("folder")));
    EXPECT_THROW(writer.stage(QStringLiteral("folder"), "in the way"), std::runtime_error);
    writer.commit();
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("a"), QStringLiteral("folder")}));
}

TEST_P(FolderWriterTest, AFolderGoneBeforeTheCommitFailsAndLeavesNoTargets) {
    const QString inner = pathOf(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkdir(inner));
    FolderWriter writer(inner, {}, {}, open);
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

TEST_P(FolderWriterTest, AFileThatCannotTakeItsNameIsNamedAndTheOthersTakeTheirs) {
    FolderWriter writer(dir, {}, {}, open);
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

TEST_P(FolderWriterTest, LeftoversOlderThanAMinuteAreRemovedByTheNextWriter) {
    ASSERT_TRUE(QDir().mkdir(staging()));
    leftover(staging() + QStringLiteral("/0badf00d-12345678.tmp"), 120);
    leftover(staging() + QStringLiteral("/0badf00d.lock"), 120);
    // Another writer may be about to rename this one.
    leftover(staging() + QStringLiteral("/0000cafe-12345678.tmp"), 10);
    // Files of other programs and of the user are left alone, however old, in the staging
    // folder and beside it: the folder written to is not even read.
    leftover(staging() + QStringLiteral("/notes.txt"), 120);
    leftover(pathOf(QStringLiteral(".inkan-0badf00d-12345678.tmp")), 120);
    leftover(pathOf(QStringLiteral("inkan-notes.tmp")), 120);
    write(QStringLiteral("印鑑_山田.png"), "png");
    EXPECT_EQ(testfiles::entriesOf(staging()),
              (QStringList{QStringLiteral("0000cafe-12345678.tmp"), QStringLiteral("notes.txt")}));
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral(".inkan-0badf00d-12345678.tmp"), stagingName(),
                           QStringLiteral("inkan-notes.tmp"), QStringLiteral("印鑑_山田.png")}));

    // Once nothing is left in it, the staging folder goes too.
    ASSERT_TRUE(QFile::remove(staging() + QStringLiteral("/notes.txt")));
    ageWritersFiles(120);
    write(QStringLiteral("印鑑_佐藤.png"), "png");
    EXPECT_FALSE(QFileInfo::exists(staging()));
}

// A writer paused for minutes (stopped, a laptop asleep, a slow network folder) while another
// writes into the same folder: the other's sweep leaves its staged files alone. The two writers
// open the lock file each for itself, as two programs would.
TEST_P(FolderWriterTest, APausedWritersStagedFilesSurviveAnotherWritersSweep) {
    FolderWriter paused(dir, {}, {}, open);
    paused.stage(QStringLiteral("a"), "new a");
    paused.stage(QStringLiteral("b"), "new b");
    ageWritersFiles(10 * 60);
    write(QStringLiteral("c"), "new c");
    EXPECT_EQ(staged().size(), 2);
    EXPECT_EQ(temporaries().size(), named ? 2 : 0);
    paused.commit();
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("a"))), "new a");
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("b"))), "new b");
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("c"))), "new c");
}

// A writer killed between staging and renaming (here a child process that ends at once, with no
// clean-up): its files without a name go with it; named ones and its lock file stay, and the
// next writer removes them once they are a minute old, and not before.
TEST_P(FolderWriterTest, AKilledWritersFilesAreRemovedByTheNextWriterOnceAMinuteOld) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // never destroyed: the process ends as if killed
        auto* writer = new FolderWriter(dir, {}, {}, open);
        writer->stage(QStringLiteral("a"), "new a");
        writer->stage(QStringLiteral("b"), "new b");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (!named) {
        EXPECT_EQ(entries(), QStringList()) << "nothing to remove";
        return;
    }
    const QStringList left = testfiles::entriesOf(staging());
    EXPECT_EQ(temporaries().size(), 2);
    EXPECT_EQ(left.size(), 3) << "and its lock file";

    write(QStringLiteral("c"), "new c");
    EXPECT_EQ(testfiles::entriesOf(staging()), left) << "too young to be removed";
    ageWritersFiles(2 * 60);
    write(QStringLiteral("d"), "new d");
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
}

// The folder's flush fails (EIO) after the renames: the files are under their names, and the
// error says that they are, and that the disk did not confirm them.
TEST_P(FolderWriterTest, AFolderFlushThatFailsAfterTheRenamesSaysTheFilesAreThereUnconfirmed) {
    const SyncFunction folderFails = [](int fd) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    FolderWriter writer(dir, {}, folderFails, open);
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
        write(QStringLiteral("印鑑_山田.png"), "png", folderFails);
        ADD_FAILURE() << "the failed flush went unnoticed";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("1 件"), std::string::npos) << error.what();
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(systemReason(EIO))) << error.what();
    }
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("印鑑_山田.png"))), "png");
}

TEST_P(FolderWriterTest, ASingleFileTakesItsNameAndLeavesNoTemporary) {
    write(QStringLiteral("印鑑_山田.png"), "png");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("印鑑_山田.png")});
    EXPECT_EQ(testfiles::contentsOf(pathOf(QStringLiteral("印鑑_山田.png"))), "png");
}

// What is in the target's place decides whether the file takes it: a file, a link to a file and
// a link to nothing are replaced (the link itself, never what it points to); what is not a file,
// or a link to such a thing, is left as it was and the write fails.
TEST_P(FolderWriterTest, OnlyAFileOrALinkToOneIsReplaced) {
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
            EXPECT_NO_THROW(write(QStringLiteral("印鑑_山田.png"), "png"));
            EXPECT_FALSE(QFileInfo(path).isSymLink());
            EXPECT_EQ(testfiles::contentsOf(path), "png");
        } else {
            EXPECT_THROW(write(QStringLiteral("印鑑_山田.png"), "png"), std::runtime_error);
            struct stat after {};
            ASSERT_EQ(::lstat(encoded.constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
        }
        if (QFileInfo(outside).isFile()) {
            EXPECT_EQ(testfiles::contentsOf(outside), "keep me");
        }
        EXPECT_TRUE(staged().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(staging()));
        QDir(path).removeRecursively();
        ::unlink(encoded.constData());
    }
    QFile::remove(outside);
}

// A group replaces files as it makes new ones, a name staged twice ending with the later bytes,
// and leaves no temporary file and no staging folder behind.
TEST_P(FolderWriterTest, AGroupReplacesFilesAndLeavesNothingElse) {
    for (const char* name : {"a", "b"})
        testfiles::writeBytes(pathOf(QString::fromLatin1(name)), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(pathOf(QStringLiteral("b"))).constData(), 0640), 0);
    FolderWriter writer(dir, {}, {}, open);
    for (const char* name : {"a", "b", "c", "d", "c"})
        writer.stage(QString::fromLatin1(name), QByteArray("new ") + name);
    writer.commit();
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                      QStringLiteral("d")}));
    for (const char* name : {"a", "b", "c", "d"})
        EXPECT_EQ(testfiles::contentsOf(pathOf(QString::fromLatin1(name))),
                  QByteArray("new ") + name);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(pathOf(QStringLiteral("b"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "a replaced file keeps its permissions";
    EXPECT_TRUE(staged().isEmpty());
}

// More files than the process may keep open are staged all the same: those beyond its share
// under a name in the staging folder, and every one takes its name at the commit.
TEST_P(FolderWriterTest, AGroupLargerThanTheFilesAProcessMayOpenIsWrittenWhole) {
    rlimit files{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
    const rlimit few{64, files.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    constexpr int count = 200;
    {
        FolderWriter writer(dir, {}, {}, open);
        for (int i = 0; i < count; ++i)
            writer.stage(QString::number(i), QByteArray::number(i));
        EXPECT_EQ(staged().size(), count);
        EXPECT_GE(temporaries().size(), count - 32);
        writer.commit();
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &files), 0);
    EXPECT_EQ(entries().size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(testfiles::contentsOf(pathOf(QString::number(i))), QByteArray::number(i));
}

INSTANTIATE_TEST_SUITE_P(Temporaries, FolderWriterTest,
                         testing::Values(Temporaries::Nameless, Temporaries::Named),
                         [](const testing::TestParamInfo<Temporaries>& kind) {
                             return kind.param == Temporaries::Named ? "Named" : "Nameless";
                         });

} // namespace
