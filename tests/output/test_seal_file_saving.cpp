/*
 * Tests saving encoded seals to disk. saveAsTheWindowDoes follows the window's path: listFormatFor
 * turns the list's text into a format, encodeImage makes the bytes and saveSealFile writes them as
 * 印鑑_<name>.<extension> in the folder; the FileWriter tests call writeFileReplacing directly.
 * Failures arrive as std::runtime_error, whose text messageOf captures so tests can look for the
 * path, the creation wording and systemReason's text for an errno. A WriteFunction passed in place
 * of the plain write feeds in short, interrupted and failing writes.
 */
#include "TestPictures.h"
#include "tests/support/TestFiles.h"

#include "output/BmpWriter.h"
#include "output/FileWriter.h"
#include "output/ImageFormat.h"
#include "output/JpegWriter.h"
#include "output/PngWriter.h"
#include "output/SealFile.h"
#include "platform/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace output;

namespace {

// The reason the messages give for `error`, in Japanese for the common ones.
std::string reason(int error) {
    // Built from systemReason itself, so the tests match whatever wording it gives for each errno.
    return systemReason(error).toStdString();
}

// Returns the runtime_error's text, or "(no error)" when the action completes, so a missing throw
// fails the contains checks and shows in the output. Exceptions of other types pass through.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

bool contains(const std::string& text, const QString& part) {
    return text.find(part.toStdString()) != std::string::npos;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Saves `picture` as the window's save command does: in the format the list's text names, as the
// seal file of `name` in `dir`. False, writing nothing, for a text the list does not hold.
bool saveAsTheWindowDoes(const QImage& picture, const QString& dir, const QString& name,
                         const QString& formatText, const WriteFunction& write = {}) {
    const std::optional<ListFormat> format = listFormatFor(formatText);
    if (!format)
        return false;
    // The file name follows from name and format: "山田" with PNG gives 印鑑_山田.png, as
    // WritesEachFormatUnderItsFileName expects.
    saveSealFile(encodeImage(picture, format->format), dir, name, format->format, SealKind::Mitome,
                 write);
    return true;
}

// An output folder of its own for each test.
class SealFileSavingTest : public testing::Test {
protected:
    // Declared before dir so its path exists when dir is built; the output folder sits one level
    // down, leaving room beside it for files such as outside.txt.
    QTemporaryDir temporary;
    QString dir = temporary.path() + QStringLiteral("/印鑑画像");
    QImage seal = testpictures::seal();

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(dir)); }

    QString pathOf(const QString& fileName) const { return dir + QLatin1Char('/') + fileName; }
};

} // namespace

// Each format is saved once into the same folder; the bytes must equal the encoder's own output,
// and the sorted names must be exactly the folder's listing.
TEST_F(SealFileSavingTest, WritesEachFormatUnderItsFileName) {
    struct FormatCase {
        QString formatText;
        QString fileName;
        QByteArray bytes;
    };
    const std::vector<FormatCase> cases = {
        {QStringLiteral("PNG"), QStringLiteral("印鑑_山田.png"), encodePng(seal)},
        {QStringLiteral("JPG"), QStringLiteral("印鑑_山田.jpg"), encodeJpeg(seal)},
        {QStringLiteral("BMP"), QStringLiteral("印鑑_山田.bmp"), encodeBmp(seal)},
    };
    QStringList expectedEntries;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.formatText.toStdString());
        EXPECT_TRUE(saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), c.formatText));
        EXPECT_TRUE(testfiles::contentsOf(pathOf(c.fileName)) == c.bytes);
        expectedEntries << c.fileName;
    }
    expectedEntries.sort();
    EXPECT_EQ(testfiles::entriesOf(dir), expectedEntries);
}

// The name goes into the file name unchanged: a trailing space stays, an empty name gives 印鑑_.jpg,
// ".." gives 印鑑_...jpg and a character outside the BMP is kept. The final count shows each case
// made its own file.
TEST_F(SealFileSavingTest, KeepsTheNameExactly) {
    struct NameCase {
        QString name;
        QString fileName;
    };
    const std::vector<NameCase> cases = {
        {QStringLiteral("山田 "), QStringLiteral("印鑑_山田 .jpg")},
        {QString(), QStringLiteral("印鑑_.jpg")},
        {QStringLiteral(".."), QStringLiteral("印鑑_...jpg")},
        {QStringLiteral("𠮷田"), QStringLiteral("印鑑_𠮷田.jpg")},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        EXPECT_TRUE(saveAsTheWindowDoes(seal, dir, c.name, QStringLiteral("JPG")));
        EXPECT_TRUE(QFileInfo(pathOf(c.fileName)).isFile());
    }
    EXPECT_EQ(testfiles::entriesOf(dir).size(), static_cast<qsizetype>(cases.size()));
}

// The format list's texts, exactly: nothing else names a format.
TEST(FormatList, OnlyItsOwnTextsNameAFormat) {
    // Lower case, other spellings, other formats, the empty text, surrounding spaces and
    // full-width letters are all refused; the second loop shows every text listFormatTexts offers
    // is accepted.
    const QStringList texts = {
        QStringLiteral("png"),  QStringLiteral("Png"),  QStringLiteral("jpg"),
        QStringLiteral("JPEG"), QStringLiteral("GIF"),  QString(),
        QStringLiteral(" PNG"), QStringLiteral("BMP "), QStringLiteral("ＰＮＧ")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(listFormatFor(text));
    }
    for (const QString& text : listFormatTexts())
        EXPECT_TRUE(listFormatFor(text)) << text.toStdString();
}

TEST_F(SealFileSavingTest, RefusedCharacterWritesNothingAndFailsAsCreation) {
    // A folder 印鑑_山 lets the file system itself accept "印鑑_山/田.png": only the explicit
    // refusal keeps the writer inside the output folder.
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("印鑑_山")));
    // The nine punctuation characters plus every code from 0 to 31 make 41 names to try, each
    // between 山 and 田.
    std::vector<char16_t> refused = {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'};
    for (char16_t c = 0; c < 32; ++c)
        refused.push_back(c);
    for (char16_t c : refused) {
        SCOPED_TRACE(static_cast<int>(c));
        const QString name = QStringLiteral("山") + QChar(c) + QStringLiteral("田");
        const std::string message =
            messageOf([&] { saveAsTheWindowDoes(seal, dir, name, QStringLiteral("PNG")); });
        // A control character shows as its code, so that a NUL cannot cut the message short.
        const QString shown =
            c < 32 ? QStringLiteral("山<U+%1>田")
                         .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')))
                   : name;
        EXPECT_TRUE(
            contains(message, pathOf(QStringLiteral("印鑑_") + shown + QStringLiteral(".png"))))
            << message;
        // Each refusal is reported as a failure to create the file at its full path.
        EXPECT_TRUE(contains(message, std::string("を作成できません"))) << message;
    }
    // After all 41 attempts the folder holds only the prepared 印鑑_山 folder, still empty, so no
    // refused name put anything inside it.
    EXPECT_EQ(testfiles::entriesOf(dir), QStringList{QStringLiteral("印鑑_山")});
    EXPECT_TRUE(testfiles::entriesOf(pathOf(QStringLiteral("印鑑_山"))).isEmpty());
}

TEST_F(SealFileSavingTest, ReplacesAnExistingFileWhole) {
    const QString path = pathOf(QStringLiteral("印鑑_山田.bmp"));
    // The old file of 100000 bytes is far longer than the new BMP; equal contents afterwards show
    // it was replaced whole, with no tail left. The second save, of a 60 by 90 picture, replaces
    // the first the same way.
    testfiles::writeBytes(path, QByteArray(100000, 'x'));
    ASSERT_TRUE(saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("BMP")));
    EXPECT_TRUE(testfiles::contentsOf(path) == encodeBmp(seal));
    const QImage other = testpictures::redOnBlue(60, 90);
    ASSERT_TRUE(saveAsTheWindowDoes(other, dir, QStringLiteral("山田"), QStringLiteral("BMP")));
    EXPECT_TRUE(testfiles::contentsOf(path) == encodeBmp(other));
    EXPECT_EQ(testfiles::entriesOf(dir), QStringList{QStringLiteral("印鑑_山田.bmp")});
}

// After saving, outside.txt still reads "keep me" and the path is a regular file holding the PNG.
TEST_F(SealFileSavingTest, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
    const QString outside = temporary.path() + QStringLiteral("/outside.txt");
    testfiles::writeBytes(outside, "keep me");
    const QString path = pathOf(QStringLiteral("印鑑_山田.png"));
    ASSERT_TRUE(QFile::link(outside, path));
    ASSERT_TRUE(saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("PNG")));
    EXPECT_EQ(testfiles::contentsOf(outside), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(testfiles::contentsOf(path) == encodePng(seal));
}

TEST_F(SealFileSavingTest, NewFileGetsTheUsualPermissions) {
    // umask 022 makes the expected mode 0666 & ~022 = 0644. The old mask is restored before
    // ASSERT_TRUE, since a failed ASSERT returns at once and would leave the mask changed for
    // later tests.
    const mode_t oldMask = ::umask(022);
    const bool written =
        saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("PNG"));
    ::umask(oldMask);
    ASSERT_TRUE(written);
    struct stat status {};
    ASSERT_EQ(
        ::stat(QFile::encodeName(pathOf(QStringLiteral("印鑑_山田.png"))).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(SealFileSavingTest, ReplacedFileKeepsItsPermissions) {
    const QString path = pathOf(QStringLiteral("印鑑_山田.png"));
    testfiles::writeBytes(path, "old");
    // The existing file's 0640 must survive its replacement, rather than becoming the 0644 a new
    // file gets.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("PNG")));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_TRUE(testfiles::contentsOf(path) == encodePng(seal));
}

// Runs `action` as an ordinary user: in a child process that gives up root, since root may
// write any file. Returns the child's exit status.
int runAsOrdinaryUser(const std::function<int()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        // setgid comes before setuid because once the user id is given up the group can no longer
        // be changed. _exit runs no atexit handlers or static destructors in the child.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(action());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 100 marks a failed setgid or setuid and 101 a child that did not exit normally; otherwise
    // the action's own return value comes back.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(SealFileSavingTest, WriteProtectedFileIsNotReplaced) {
    const QString path = pathOf(QStringLiteral("印鑑_山田.bmp"));
    testfiles::writeBytes(path, "protected");
    // The folder may be written by anyone, the file by nobody.
    ASSERT_EQ(::chmod(QFile::encodeName(temporary.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);

    const int result = runAsOrdinaryUser([&] {
        const std::string message = messageOf(
            [&] { saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("BMP")); });
        // The child returns 1 when the message lacks the path, the creation wording or the EACCES
        // reason: though the folder is writable, the save must refuse a file the user cannot
        // write.
        if (!contains(message, path) || !contains(message, std::string("を作成できません")) ||
            !contains(message, reason(EACCES)))
            return 1;
        return 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(testfiles::contentsOf(path), QByteArray("protected"));
    EXPECT_EQ(testfiles::entriesOf(dir), QStringList{QStringLiteral("印鑑_山田.bmp")});
}

// Each case gives a folder where the file cannot be created, with the errno whose reason the
// message must carry: a folder at the file's path gives EISDIR, a missing folder ENOENT, a file in
// the folder's place ENOTDIR. Listings before and after show nothing was left behind.
TEST_F(SealFileSavingTest, FileThatCannotBeCreatedNamesThePathAndTheReason) {
    struct CreationCase {
        const char* label;
        std::function<QString(const QString& root)> prepare; // returns the folder to write to
        int error;
    };
    const std::vector<CreationCase> cases = {
        {"a folder in the way",
         [](const QString& root) {
             QDir().mkpath(root + QStringLiteral("/out/印鑑_山田.png"));
             return root + QStringLiteral("/out");
         },
         EISDIR},
        {"missing folder", [](const QString& root) { return root + QStringLiteral("/missing"); },
         ENOENT},
        {"a file where the folder should be",
         [](const QString& root) {
             testfiles::writeBytes(root + QStringLiteral("/file"), "file");
             return root + QStringLiteral("/file");
         },
         ENOTDIR},
        // The kernel's settings: a folder whose entries stay the same while processes come and
        // go, so the listings before and after compare.
        {"a folder that takes no new entries",
         [](const QString&) { return QStringLiteral("/proc/sys/kernel"); }, ENOENT},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir root;
        const QString folder = c.prepare(root.path());
        const QStringList before = testfiles::entriesOf(folder);
        const std::string message = messageOf([&] {
            saveAsTheWindowDoes(seal, folder, QStringLiteral("山田"), QStringLiteral("PNG"));
        });
        EXPECT_TRUE(contains(message, folder + QStringLiteral("/印鑑_山田.png"))) << message;
        EXPECT_TRUE(contains(message, reason(c.error))) << message;
        EXPECT_EQ(testfiles::entriesOf(folder), before);
    }
}

TEST_F(SealFileSavingTest, EmptyFolderWritesNothing) {
    // The process id keeps the name apart from files other runs might leave.
    const QString name = QStringLiteral("inkan-test-%1").arg(::getpid());
    EXPECT_THROW(saveAsTheWindowDoes(seal, QString(), name, QStringLiteral("PNG")),
                 std::runtime_error);
    const QString wouldBe = QStringLiteral("/印鑑_") + name + QStringLiteral(".png");
    // An empty folder must not turn into the root folder: the file it would make there is checked
    // absent, then removed should a failing run have made it.
    EXPECT_FALSE(QFileInfo::exists(wouldBe));
    QFile::remove(wouldBe);
}

namespace {

// make builds a fresh WriteFunction for each use, since the counting ones keep state; reason is
// the errno text the message must hold.
struct FailingWrite {
    const char* label;
    std::function<WriteFunction()> make;
    std::string reason;
};

// Writes the first half of what it is given, then fails with error.
WriteFunction failingHalfWay(int error) {
    // Shared so that copies of the returned function count together. The first call writes half of
    // what it is given, e.g. 500 of 1000 bytes; every later call sets errno and fails.
    auto written = std::make_shared<std::size_t>(0);
    return [written, error](int fd, const void* data, std::size_t size) -> ssize_t {
        if (*written == 0) {
            const ssize_t n = ::write(fd, data, size / 2);
            *written += static_cast<std::size_t>(n);
            return n;
        }
        errno = error;
        return -1;
    };
}

// Sends every byte to /dev/full, as a full disk would take them.
WriteFunction toDevFull() {
    // The descriptor passed in is ignored and the bytes go to /dev/full, whose writes fail with
    // ENOSPC; the shared_ptr closes it when the last copy of the function goes away.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    auto closer = std::shared_ptr<int>(new int(full), [](int* fd) {
        if (*fd >= 0)
            ::close(*fd);
        delete fd;
    });
    return
        [closer](int, const void* data, std::size_t size) { return ::write(*closer, data, size); };
}

std::vector<FailingWrite> failingWrites() {
    // The no-progress write returns 0 on every call and is expected to be reported with ENOSPC's
    // reason.
    return {
        {"full disk half-way", [] { return failingHalfWay(ENOSPC); }, reason(ENOSPC)},
        {"device error half-way", [] { return failingHalfWay(EIO); }, reason(EIO)},
        {"/dev/full", [] { return toDevFull(); }, reason(ENOSPC)},
        {"no progress",
         [] { return WriteFunction([](int, const void*, std::size_t) -> ssize_t { return 0; }); },
         reason(ENOSPC)},
    };
}

} // namespace

// Each failing write meets an existing file: the message names the file and the reason, the old
// PNG stays byte for byte, and the listing holds only that file, so no temporary is left.
TEST_F(SealFileSavingTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    const QString path = pathOf(QStringLiteral("印鑑_山田.png"));
    const QByteArray oldFile = encodePng(testpictures::redOnBlue(50, 90));
    for (const FailingWrite& w : failingWrites()) {
        SCOPED_TRACE(w.label);
        testfiles::writeBytes(path, oldFile);
        const std::string message = messageOf([&] {
            saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("PNG"), w.make());
        });
        EXPECT_TRUE(contains(message, path)) << message;
        EXPECT_TRUE(contains(message, w.reason)) << message;
        EXPECT_TRUE(testfiles::contentsOf(path) == oldFile);
        EXPECT_EQ(testfiles::entriesOf(dir), QStringList{QStringLiteral("印鑑_山田.png")});
    }
}

TEST_F(SealFileSavingTest, FailedWriteOfANewFileLeavesNothing) {
    for (const FailingWrite& w : failingWrites()) {
        SCOPED_TRACE(w.label);
        EXPECT_THROW(
            saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("JPG"), w.make()),
            std::runtime_error);
        EXPECT_TRUE(testfiles::entriesOf(dir).isEmpty());
    }
}

TEST_F(SealFileSavingTest, ShortAndInterruptedWritesAreCarriedOn) {
    auto calls = std::make_shared<int>(0);
    // Every fifth call fails with EINTR; the others write at most 7 + calls % 13 bytes, so call 1
    // writes up to 8, call 12 up to 19 and call 13 up to 7. More than 100 calls show the trickle,
    // not one write, carried the file.
    const WriteFunction trickle = [calls](int fd, const void* data, std::size_t size) -> ssize_t {
        if (++*calls % 5 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, std::min<std::size_t>(size, 7 + *calls % 13));
    };
    ASSERT_TRUE(
        saveAsTheWindowDoes(seal, dir, QStringLiteral("山田"), QStringLiteral("BMP"), trickle));
    EXPECT_TRUE(testfiles::contentsOf(pathOf(QStringLiteral("印鑑_山田.bmp"))) == encodeBmp(seal));
    EXPECT_GT(*calls, 100);
}

// Each name would leave the folder or name no file: empty, . and .., paths through sub or up to
// root, and a line break. Every one throws, and the listings of out, sub and root show nothing was
// written.
TEST(FileWriter, RefusesNamesThatLeaveTheFolder) {
    QTemporaryDir root;
    const QString dir = root.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/sub")));
    const QStringList names = {QString(),
                               QStringLiteral("."),
                               QStringLiteral(".."),
                               QStringLiteral("sub/x"),
                               QStringLiteral("../x"),
                               QStringLiteral("a\nb")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(writeFileReplacing(dir, name, "bytes"), std::runtime_error);
    }
    EXPECT_EQ(testfiles::entriesOf(dir), QStringList{QStringLiteral("sub")});
    EXPECT_TRUE(testfiles::entriesOf(dir + QStringLiteral("/sub")).isEmpty());
    EXPECT_EQ(testfiles::entriesOf(root.path()), QStringList{QStringLiteral("out")});
}

TEST(FileWriter, WritesTheBytesGiven) {
    QTemporaryDir root;
    // The length 10 keeps the NUL and what follows it; from the pointer alone the array would stop
    // at "some". An empty array still gives a file, of size 0.
    const QByteArray bytes("some\0bytes", 10);
    writeFileReplacing(root.path(), QStringLiteral("f.bin"), bytes);
    EXPECT_TRUE(testfiles::contentsOf(root.path() + QStringLiteral("/f.bin")) == bytes);
    writeFileReplacing(root.path(), QStringLiteral("empty"), QByteArray());
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/empty")).isFile());
    EXPECT_EQ(QFileInfo(root.path() + QStringLiteral("/empty")).size(), 0);
}
