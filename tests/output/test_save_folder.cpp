/*
 * Checks how the save folder is found and made. desktopFolder reads the desktop line of
 * user-dirs.dirs, or falls back to Desktop in the home folder; outputFolderIn names the 印鑑画像
 * folder inside it; makeFolder creates that folder and returns false where no folder can be. The
 * fixture points HOME at a fresh temporary home with an empty .config and leaves XDG_CONFIG_HOME
 * unset, so each test steers desktopFolder only through the file it writes and the variables it
 * overrides. The later tests call the three in that order.
 */
#include "tests/support/TestFiles.h"

#include "output/OutputNames.h"
#include "output/SaveFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace output;
using testfiles::ScopedEnvironment;

namespace {

// A home folder of its own for each test, with XDG_CONFIG_HOME pointing into it unless a test
// asks otherwise.
class SaveFolderTest : public testing::Test {
protected:
    // Members initialise in declaration order, so temporary must come first: home and both
    // environment overrides are built from its path.
    QTemporaryDir temporary;
    QString home = temporary.path() + QStringLiteral("/home");
    ScopedEnvironment homeVariable{"HOME", QFile::encodeName(home)};
    // std::nullopt is the absent form, the same one NoHomeFolderIsAnError pairs with an empty
    // value, so by default user-dirs.dirs is sought under HOME's .config.
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", std::nullopt};

    // The .config folder exists in every test so setUserDirs can write there by default;
    // DesktopFolderFallsBackToDesktopInHome relies on it holding no user-dirs.dirs.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/.config"))); }

    // Writes ~/.config/user-dirs.dirs with this desktop line.
    void setUserDirs(const QString& desktopValue, const QString& configDir = QString()) {
        const QString dir = configDir.isEmpty() ? home + QStringLiteral("/.config") : configDir;
        ASSERT_TRUE(QDir().mkpath(dir));
        // A comment line and an XDG_DOWNLOAD_DIR line come before the desktop line, so
        // desktopFolder must pick the XDG_DESKTOP_DIR entry rather than the first one. The value
        // is placed between the quotes literally, with $HOME unexpanded.
        testfiles::writeBytes(
            dir + QStringLiteral("/user-dirs.dirs"),
            QStringLiteral("# written by the test\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n"
                           "XDG_DESKTOP_DIR=\"%1\"\n")
                .arg(desktopValue)
                .toUtf8());
    }
};

} // namespace

// $HOME in the value is expanded and the rest kept as written, non-ASCII characters included.
TEST_F(SaveFolderTest, DesktopFolderComesFromUserDirs) {
    setUserDirs(QStringLiteral("$HOME/デスクトップ"));
    EXPECT_EQ(desktopFolder(), home + QStringLiteral("/デスクトップ"));
}

TEST_F(SaveFolderTest, DesktopFolderMayBeAnyAbsolutePath) {
    setUserDirs(temporary.path() + QStringLiteral("/elsewhere/desk"));
    EXPECT_EQ(desktopFolder(), temporary.path() + QStringLiteral("/elsewhere/desk"));
}

// A value of "$HOME/Desk/" yields home + "/Desk": the trailing slash is dropped.
TEST_F(SaveFolderTest, DesktopFolderHasNoTrailingSeparator) {
    setUserDirs(QStringLiteral("$HOME/Desk/"));
    EXPECT_EQ(desktopFolder(), home + QStringLiteral("/Desk"));
}

TEST_F(SaveFolderTest, DesktopFolderFallsBackToDesktopInHome) {
    EXPECT_EQ(desktopFolder(), home + QStringLiteral("/Desktop"));
}

// The file is written only under config, not under home/.config, so getting home + "/机" proves
// desktopFolder read it through XDG_CONFIG_HOME.
TEST_F(SaveFolderTest, DesktopFolderHonoursXdgConfigHome) {
    const QString config = temporary.path() + QStringLiteral("/config");
    setUserDirs(QStringLiteral("$HOME/机"), config);
    ScopedEnvironment configHome("XDG_CONFIG_HOME", QFile::encodeName(config));
    EXPECT_EQ(desktopFolder(), home + QStringLiteral("/机"));
}

TEST_F(SaveFolderTest, NoHomeFolderIsAnError) {
    // An empty HOME and an unset HOME are both errors. In the second check desktopFolder() runs as
    // the argument and throws before outputFolderIn is entered.
    for (const std::optional<QByteArray>& value :
         {std::optional<QByteArray>(QByteArray()), std::optional<QByteArray>()}) {
        ScopedEnvironment noHome("HOME", value);
        EXPECT_THROW(desktopFolder(), std::runtime_error);
        EXPECT_THROW(outputFolderIn(desktopFolder()), std::runtime_error);
    }
}

// A value with neither a leading slash nor $HOME is refused with std::runtime_error rather than
// resolved.
TEST_F(SaveFolderTest, RelativeDesktopFolderIsAnError) {
    setUserDirs(QStringLiteral("Desktop"));
    EXPECT_THROW(desktopFolder(), std::runtime_error);
}

TEST_F(SaveFolderTest, SaveFolderIsInkanGazouOnTheDesktop) {
    setUserDirs(QStringLiteral("$HOME/デスクトップ"));
    EXPECT_EQ(outputFolderIn(desktopFolder()), home + QStringLiteral("/デスクトップ/印鑑画像"));
    // outputFolderIn only builds the path; nothing is created until makeFolder.
    EXPECT_FALSE(QFileInfo::exists(outputFolderIn(desktopFolder()))) << "only names the folder";
}

// Each case prepares its own QTemporaryDir. makeFolder must return true and leave a directory, and
// the listing must not change, so an existing old.png survives. The closing check shows a link to
// a folder is used as it stands.
TEST_F(SaveFolderTest, MakeFolderUsesOrMakesADirectory) {
    struct FolderCase {
        const char* label;
        std::function<QString(const QString& root)> prepare; // returns the folder to make
    };
    const std::vector<FolderCase> cases = {
        {"existing folder",
         [](const QString& root) {
             QDir().mkpath(root + QStringLiteral("/Desktop/印鑑画像"));
             testfiles::writeBytes(root + QStringLiteral("/Desktop/印鑑画像/old.png"), "old");
             return root + QStringLiteral("/Desktop/印鑑画像");
         }},
        {"missing folder",
         [](const QString& root) {
             QDir().mkpath(root + QStringLiteral("/Desktop"));
             return root + QStringLiteral("/Desktop/印鑑画像");
         }},
        {"missing desktop too",
         [](const QString& root) { return root + QStringLiteral("/a/b/Desktop/印鑑画像"); }},
        {"symbolic link to a folder",
         [](const QString& root) {
             QDir().mkpath(root + QStringLiteral("/Desktop"));
             QDir().mkpath(root + QStringLiteral("/real"));
             QFile::link(root + QStringLiteral("/real"),
                         root + QStringLiteral("/Desktop/印鑑画像"));
             return root + QStringLiteral("/Desktop/印鑑画像");
         }},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir root;
        const QString folder = c.prepare(root.path());
        const QStringList before = testfiles::entriesOf(folder);
        EXPECT_TRUE(makeFolder(folder));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(testfiles::entriesOf(folder), before);
    }
    QTemporaryDir root;
    QDir().mkpath(root.path() + QStringLiteral("/real"));
    QFile::link(root.path() + QStringLiteral("/real"), root.path() + QStringLiteral("/link"));
    ASSERT_TRUE(makeFolder(root.path() + QStringLiteral("/link")));
    EXPECT_TRUE(QFileInfo(root.path() + QStringLiteral("/link")).isSymLink()) << "left as it was";
}

// Each case leaves a path that cannot become a directory; makeFolder must return false and the
// path's bytes must read the same afterwards.
TEST_F(SaveFolderTest, MakeFolderFailsWhereNoFolderCanBe) {
    struct FolderCase {
        const char* label;
        std::function<QString(const QString& root)> prepare;
    };
    const std::vector<FolderCase> cases = {
        {"a file named 印鑑画像 on the desktop",
         [](const QString& root) {
             QDir().mkpath(root + QStringLiteral("/Desktop"));
             testfiles::writeBytes(root + QStringLiteral("/Desktop/印鑑画像"), "not a folder");
             return root + QStringLiteral("/Desktop/印鑑画像");
         }},
        {"the desktop is a file",
         [](const QString& root) {
             testfiles::writeBytes(root + QStringLiteral("/Desktop"), "not a folder");
             return root + QStringLiteral("/Desktop/印鑑画像");
         }},
        {"a file above the desktop",
         [](const QString& root) {
             testfiles::writeBytes(root + QStringLiteral("/home"), "not a folder");
             return root + QStringLiteral("/home/Desktop/印鑑画像");
         }},
        {"a dangling symbolic link named 印鑑画像",
         [](const QString& root) {
             // The link points at root/gone, which never exists, so a failure here means
             // makeFolder does not create the link's target.
             QDir().mkpath(root + QStringLiteral("/Desktop"));
             QFile::link(root + QStringLiteral("/gone"),
                         root + QStringLiteral("/Desktop/印鑑画像"));
             return root + QStringLiteral("/Desktop/印鑑画像");
         }},
        // Folders that refuse new entries even to root, in place of a read-only desktop.
        {"desktop in /proc", [](const QString&) { return QStringLiteral("/proc/印鑑画像"); }},
        {"desktop in /sys", [](const QString&) { return QStringLiteral("/sys/印鑑画像"); }},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir root;
        const QString folder = c.prepare(root.path());
        const QByteArray before = testfiles::contentsOf(folder);
        EXPECT_FALSE(makeFolder(folder));
        EXPECT_FALSE(QFileInfo(folder).isDir());
        EXPECT_EQ(testfiles::contentsOf(folder), before);
    }
}

// The desktop named by user-dirs.dirs is /sys itself; outputFolderIn still names /sys/印鑑画像 and
// makeFolder returns false.
TEST_F(SaveFolderTest, ReadOnlyDesktopFromUserDirsGivesAFailure) {
    setUserDirs(QStringLiteral("/sys"));
    const QString folder = outputFolderIn(desktopFolder());
    EXPECT_EQ(folder, QStringLiteral("/sys/印鑑画像"));
    EXPECT_FALSE(makeFolder(folder));
}

TEST_F(SaveFolderTest, FileOnTheDesktopNamedLikeTheFolderGivesAFailure) {
    // With no user-dirs.dirs the desktop is home/Desktop, where a plain file already holds the
    // folder's name; it must keep its bytes.
    QDir().mkpath(home + QStringLiteral("/Desktop"));
    testfiles::writeBytes(home + QStringLiteral("/Desktop/印鑑画像"), "a file");
    const QString folder = outputFolderIn(desktopFolder());
    EXPECT_FALSE(makeFolder(folder));
    EXPECT_EQ(testfiles::contentsOf(folder), QByteArray("a file"));
}

TEST_F(SaveFolderTest, MissingDesktopIsMadeWithTheFolder) {
    // Two missing parents and the desktop itself: makeFolder creates every level down to 印鑑画像.
    setUserDirs(QStringLiteral("$HOME/x/y/Desktop"));
    const QString folder = outputFolderIn(desktopFolder());
    ASSERT_TRUE(makeFolder(folder));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/x/y/Desktop/印鑑画像")).isDir());
}
