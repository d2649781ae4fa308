// What the window remembers from one start to the next.
#include "ShownWindow.h"

#include "app/FmSplash.h"
#include "app/UserSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = RecordingDialogs::Kind;

struct Remember : ShownWindow {
    // The same path UserSettings::defaultFileName() gives under the temporary home, as
    // UserSettingsFile.LiesInTheUsersConfigFolder below checks, so tests can look for the file or
    // write into it directly.
    QString settingsFile() const {
        return home.path() + QStringLiteral("/.config/inkan/inkan.conf");
    }

    // Closes the window and starts it again, as a new run of the program would.
    void restart() {
        // The old window is destroyed before createWindows runs, so only one window exists at a
        // time and the new one starts from what the settings file holds.
        owner.reset();
        owner = createWindows(dialogs);
        owner->show();
    }

    // Reads through owner, so after restart() it reaches the new window; the tests that restart
    // use it instead of form for that reason.
    TFm_CreateSign& window() { return *owner; }

    // Cancels the list command's dialog and returns the folder it opened in.
    QString dialogFolder() {
        // Clearing first makes the OpenFile entry at index 0 this call's own; at() fails loudly if
        // the command brought up no open-file dialog at all.
        dialogs.clear();
        window().plbCreateFromFileClick(nullptr);
        return recorded(Kind::OpenFile).at(0).folder;
    }
};

TEST_F(Remember, TheFirstStartIsOnJpgWithTheDialogInTheWorkingFolder) {
    EXPECT_EQ(form.cmbExt->currentText(), QStringLiteral("JPG"));
    // An empty folder is what the first start gives the dialog, which the test's name reads as the
    // working folder.
    EXPECT_TRUE(dialogFolder().isEmpty());
    // Only a format actually chosen writes the file; starting and reading alone leave the config
    // folder untouched.
    EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "nothing chosen, nothing written";
}

TEST_F(Remember, TheFormatChosenLastIsTheNextStartsFormat) {
    // findText gives the index of BMP in the list; changing the index is enough to write the file,
    // which is already there on the next line, before any restart.
    form.cmbExt->setCurrentIndex(form.cmbExt->findText(QStringLiteral("BMP")));
    EXPECT_TRUE(QFileInfo(settingsFile()).isFile()) << "kept in the user's config folder";
    restart();
    EXPECT_EQ(window().cmbExt->currentText(), QStringLiteral("BMP"));
    // Index 0 is JPG, the format the first start shows; choosing it again must also be written, or
    // the next start would still show BMP.
    window().cmbExt->setCurrentIndex(0);
    restart();
    EXPECT_EQ(window().cmbExt->currentText(), QStringLiteral("JPG"));
}

// The window goes first, so no live window touches the file while it is written and the next
// createWindows reads it from the start.
TEST_F(Remember, AFormatTheListDoesNotOfferGivesJpg) {
    owner.reset();
    {
        // The inner block destroys the QSettings object, which writes its values to disk before
        // the window below reads the file.
        QSettings written(settingsFile(), QSettings::IniFormat);
        written.setValue(QStringLiteral("window/format"), QStringLiteral("GIF"));
    }
    owner = createWindows(dialogs);
    owner->show();
    EXPECT_EQ(window().cmbExt->currentText(), QStringLiteral("JPG"));
}

TEST_F(Remember, TheDialogOpensInTheFolderOfTheLastList) {
    const QString list = listFile("yamada", QStringLiteral("名簿"));
    dialogs.queueOpenFileAnswer(list);
    // The queued answer is taken as the chosen file, so the list command runs on it and remembers
    // its folder; the next two checks read that folder back in this run and after a restart.
    form.plbCreateFromFileClick(nullptr);
    EXPECT_EQ(dialogFolder(), QFileInfo(list).absolutePath());
    restart();
    EXPECT_EQ(dialogFolder(), QFileInfo(list).absolutePath());
}

TEST_F(Remember, ADroppedListIsRememberedToo) {
    const QString list = listFile("yamada", QStringLiteral("dropped"));
    ASSERT_TRUE(dropFile(&form, list));
    // The drop must have finished with exactly one information box before dialogFolder clears the
    // record and asks again.
    ASSERT_EQ(recorded(Kind::Information).size(), 1u);
    EXPECT_EQ(dialogFolder(), QFileInfo(list).absolutePath());
}

TEST_F(Remember, AFolderThatIsGoneIsNotOffered) {
    const QString list = listFile("yamada", QStringLiteral("gone"));
    dialogs.queueOpenFileAnswer(list);
    form.plbCreateFromFileClick(nullptr);
    // The remembered folder is removed only after it was stored, so the next open must notice it
    // is gone and fall back to an empty folder.
    ASSERT_TRUE(QDir(QFileInfo(list).absolutePath()).removeRecursively());
    EXPECT_TRUE(dialogFolder().isEmpty());
}

TEST(UserSettingsFile, LiesInTheUsersConfigFolder) {
    testfiles::TemporaryHome home;
    const QString expected = home.path() + QStringLiteral("/.config/inkan/inkan.conf");
    EXPECT_EQ(UserSettings::defaultFileName(), expected);
    {
        UserSettings settings;
        EXPECT_EQ(settings.fileName(), expected);
        settings.setOutputFormat(QStringLiteral("PNG"));
        // A non-ASCII folder name has to survive the round trip through the file unchanged.
        settings.setListFolder(QStringLiteral("/srv/名簿"));
    }
    UserSettings again;
    EXPECT_EQ(again.outputFormat(), QStringLiteral("PNG"));
    EXPECT_EQ(again.listFolder(), QStringLiteral("/srv/名簿"));
}

TEST(UserSettingsFile, AConfigFolderThatCannotBeWrittenOnlyMeansNothingIsRemembered) {
    testfiles::TemporaryHome home;
    // A file stands where the config folder would be.
    testfiles::writeBytes(home.path() + QStringLiteral("/.config"), "not a folder");
    {
        UserSettings settings;
        settings.setOutputFormat(QStringLiteral("PNG"));
    }
    // Writing failed quietly and a fresh UserSettings finds no format, so the window would start
    // as on a first run.
    EXPECT_TRUE(UserSettings().outputFormat().isEmpty());
}

// 印影の設定 as the file holds it, each value written by hand or by another program: one that the
// command line would refuse for its option gives the standard value, the others are kept.
TEST(UserSettingsFile, EachSealValueIsCheckedAsTheCommandLineChecksItsOption) {
    // A file of its own in a temporary folder, read through UserSettings(file) instead of the
    // default path under the home.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("inkan.conf"));
    struct Case {
        const char* key;
        const char* value;
        double millimetres;
        int dotsPerInch;
        QRgb ink;
    };
    // The file's values when it is right: sized=true, millimetres=15, dpi=300, ink=#112233.
    const QRgb ink = qRgb(0x11, 0x22, 0x33);
    // Each row spoils one key and expects the other two values as the file had them; a refused
    // millimetres gives 12, a refused dpi 600 and a refused ink red, while 2 mm, 150 dpi and 朱
    // (vermilion) are taken as written. 2147483648 is one past a 32-bit int's range.
    const Case cases[] = {
        {"millimetres", "inf", 12, 300, ink},
        {"millimetres", "-inf", 12, 300, ink},
        {"millimetres", "nan", 12, 300, ink},
        {"millimetres", "1e308", 12, 300, ink},
        {"millimetres", "1000.5", 12, 300, ink},
        {"millimetres", "0", 12, 300, ink},
        {"millimetres", "-15", 12, 300, ink},
        {"millimetres", "1.5", 12, 300, ink}, // too small for an SVG or PDF seal
        {"millimetres", "15mm", 12, 300, ink},
        {"millimetres", "2", 2, 300, ink},
        {"dpi", "0", 15, 600, ink},
        {"dpi", "-300", 15, 600, ink},
        {"dpi", "9601", 15, 600, ink},
        {"dpi", "2147483648", 15, 600, ink},
        {"dpi", "1e9", 15, 600, ink},
        {"dpi", "300.5", 15, 600, ink},
        {"dpi", "inf", 15, 600, ink},
        {"dpi", "150", 15, 150, ink},
        {"ink", "purple", 15, 300, SealStyle::Red},
        {"ink", "#12345", 15, 300, SealStyle::Red},
        {"ink", "朱", 15, 300, SealStyle::Vermilion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Removing the file keeps a key from the previous case from leaking into this one.
        QFile::remove(file);
        {
            QSettings written(file, QSettings::IniFormat);
            written.setValue(QStringLiteral("seal/sized"), true);
            written.setValue(QStringLiteral("seal/millimetres"), QStringLiteral("15"));
            written.setValue(QStringLiteral("seal/dpi"), QStringLiteral("300"));
            written.setValue(QStringLiteral("seal/ink"), QStringLiteral("#112233"));
            // Written last, this value replaces the good one set above for the same key in the
            // same QSettings object.
            written.setValue(QStringLiteral("seal/") + QLatin1String(c.key),
                             QString::fromUtf8(c.value));
        }
        // The whole seal section is read in one call; sized must stay true whatever single value
        // was refused.
        const SealSettings read = UserSettings(file).sealSettings();
        EXPECT_TRUE(read.sized);
        EXPECT_EQ(read.millimetres, c.millimetres);
        EXPECT_EQ(read.dotsPerInch, c.dotsPerInch);
        EXPECT_EQ(read.ink, c.ink);
    }
}

} // namespace
