/*
 * Drives the main window's save and copy commands through real clicks and keys in a home folder of
 * its own, and checks the files written under the desktop's output folder and the message boxes
 * that RecordingDialogs records in place of showing them. The fixture builds the window with
 * createWindows, makeSeal types a name and presses Return to draw the preview, chooseFormat picks
 * an entry of the format list and clickSave presses the save button. Each test then reads
 * dialogs.entries() in the order the boxes came up, together with what the folders hold. Two
 * parameterised suites run one body over several formats and over names the save refuses.
 */
#include "app/FmCreateSign.h"
#include "app/Startup.h"
#include "controls/plButton.h"
#include "platform/ImageView.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TypeText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = RecordingDialogs::Kind;

// The main window with a home folder of its own.
struct SaveCommand : testing::Test {
    // Declared before the window members, so it is constructed before the constructor's
    // createWindows call and destroyed only after the window is gone.
    testfiles::TemporaryHome home;
    RecordingDialogs dialogs;
    std::unique_ptr<TFm_CreateSign> owner;
    // A plain alias for owner's window, kept for the whole test; owner is never reset in this
    // file.
    TFm_CreateSign* form = nullptr;

    SaveCommand() {
        owner = createWindows(dialogs);
        form = owner.get();
        form->show();
    }

    QString desktop() const { return home.desktop(); }
    // The folder the save command writes into; with HOME set to /proc/1 its message names it as
    // /proc/1/Desktop/印鑑画像, a folder under the desktop.
    QString outputFolder() const { return home.outputFolder(); }

    void makeSeal(const QString& name) {
        form->Edt_Name->clear();
        typeText(form->Edt_Name, name);
        // Return in the name edit draws the preview; the assertion that follows ends only this
        // helper, not the test calling it.
        QTest::keyClick(form->Edt_Name, Qt::Key_Return);
        ASSERT_TRUE(form->IM2->hasImage());
    }

    void chooseFormat(const QString& format) {
        // findText gives -1 for a format the list lacks, and index -1 empties the combo box, which
        // the assertion then reports.
        form->cmbExt->setCurrentIndex(form->cmbExt->findText(format));
        ASSERT_EQ(form->cmbExt->currentText(), format);
    }

    // The click lands 40 pixels in and 15 down, inside the button, with no modifier keys.
    void clickSave() { QTest::mouseClick(form->plb_Save, Qt::LeftButton, {}, QPoint(40, 15)); }
};

struct FormatCase {
    const char* format;
    const char* extension;
    // JPG is lossy, so its decoded pixels may differ by up to 4 per channel; PNG and BMP must come
    // back exactly.
    int tolerance; // largest channel difference after decoding
};

class SaveInFormat : public SaveCommand, public testing::WithParamInterface<FormatCase> {};

TEST_P(SaveInFormat, WritesThePreviewIntoTheDesktopFolderAndReportsIt) {
    const QString format = QString::fromUtf8(GetParam().format);
    makeSeal(QStringLiteral("山田"));
    chooseFormat(format);
    clickSave();

    const QString file =
        outputFolder() + QStringLiteral("/印鑑_山田.") + QString::fromUtf8(GetParam().extension);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Information);
    // The report is the fixed text, a CR LF line break and the full path of the file written.
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("画像を保存しました。\r\n") +
                                             outputFolder() + QStringLiteral("/印鑑_山田.") +
                                             QString::fromUtf8(GetParam().extension));

    // rgbDifference returns an empty string when every channel is within the tolerance, and a
    // description otherwise.
    EXPECT_EQ(testpictures::rgbDifference(form->IM2->image(), QImage(file), GetParam().tolerance),
              "");
    // Exactly one entry, hidden ones included, so nothing besides the picture is left in the
    // folder.
    EXPECT_EQ(QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveInFormat,
                         testing::Values(FormatCase{"JPG", "jpg", 4}, FormatCase{"PNG", "png", 0},
                                         FormatCase{"BMP", "bmp", 0}));

TEST_F(SaveCommand, WithoutASealAsksForOneAndMakesNoFolder) {
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Error);
    EXPECT_EQ(dialogs.entries()[0].text,
              QStringLiteral("作成ボタンで印鑑画像を作成してください。"));
    // The missing seal is caught before any folder is made, so even the desktop folder still does
    // not exist.
    EXPECT_FALSE(QDir(desktop()).exists());
}

TEST_F(SaveCommand, MakesTheMissingDesktopAndOutputFolders) {
    ASSERT_FALSE(QDir(desktop()).exists());
    makeSeal(QStringLiteral("森"));
    clickSave();
    // Both levels, the desktop and the output folder inside it, are created by the save when
    // neither exists.
    EXPECT_TRUE(QFile::exists(outputFolder() + QStringLiteral("/印鑑_森.jpg")));
}

TEST_F(SaveCommand, AFileInThePlaceOfTheFolderIsReportedAndNothingIsWritten) {
    ASSERT_TRUE(QDir().mkpath(desktop()));
    // An empty file at the output folder's path keeps the folder from being made.
    QFile blocker(outputFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    makeSeal(QStringLiteral("山田"));
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Error);
    EXPECT_EQ(dialogs.entries()[0].text,
              QStringLiteral("保存ディレクトリの作成に失敗しました。\r\n") + outputFolder());
    // The desktop holds only the blocking file: the save added nothing beside it.
    EXPECT_EQ(QDir(desktop()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(SaveCommand, ANameEditedSinceThePreviewWasDrawnIsDrawnBeforeItIsSaved) {
    makeSeal(QStringLiteral("佐藤"));
    // The 佐藤 seal is kept so that the file saved later, after the preview changed to 山田, can be
    // compared against it.
    const QImage satoSeal = form->IM2->image();
    makeSeal(QStringLiteral("山田"));
    // The edit now names 佐藤 while the preview still shows 山田; the save must draw from the edit
    // before writing.
    form->Edt_Name->setText(QStringLiteral("佐藤"));
    chooseFormat(QStringLiteral("PNG"));
    clickSave();

    const QString file = outputFolder() + QStringLiteral("/印鑑_佐藤.png");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(outputFolder() + QStringLiteral("/印鑑_山田.png")));
    EXPECT_EQ(testpictures::rgbDifference(satoSeal, QImage(file)), "");
    EXPECT_EQ(form->IM2->image(), satoSeal) << "the preview shows what was saved";
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("画像を保存しました。\r\n") + file);
}

TEST_F(SaveCommand, AnEmptiedNameEditAsksForANameAndSavesNothing) {
    makeSeal(QStringLiteral("山田"));
    form->Edt_Name->clear();
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Error);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("苗字を入力してください。"));
    // The missing name is caught before any folder is made.
    EXPECT_FALSE(QDir(outputFolder()).exists());
    // A refused save leaves the preview as it was.
    EXPECT_TRUE(form->IM2->hasImage()) << "the seal of 山田 stays in the preview";
}

TEST_F(SaveCommand, ADecomposedNameIsSavedUnderItsComposedForm) {
    // か followed by U+3099, the combining voiced sound mark; Unicode composition turns the pair
    // into が, the single character the file name must carry.
    makeSeal(QStringLiteral("か\u3099た"));
    clickSave();
    EXPECT_EQ(testfiles::entriesOf(outputFolder()), QStringList{QStringLiteral("印鑑_がた.jpg")});
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Information);
}

TEST_F(SaveCommand, SavingOverAFileAsksFirstAndReplacesItOnlyOnYes) {
    makeSeal(QStringLiteral("森"));
    chooseFormat(QStringLiteral("PNG"));
    clickSave();
    const QString file = outputFolder() + QStringLiteral("/印鑑_森.png");
    const QImage seal = form->IM2->image();
    ASSERT_EQ(dialogs.entries().size(), 1u) << "a new file is written unasked";
    // Replacing the picture with plain bytes makes it possible to tell afterwards whether the next
    // save wrote over the file.
    testfiles::writeBytes(file, "not a picture");

    // No: the file stays as it was, and nothing is reported.
    dialogs.clear();
    // The question box takes this queued answer: false stands for No.
    dialogs.queueQuestionAnswer(false);
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Question);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("次のファイルはすでにあります。\r\n") +
                                             file + QStringLiteral("\r\n上書きしますか?"));
    // No leaves the bytes as they were, and no information box follows the question.
    EXPECT_EQ(testfiles::contentsOf(file), QByteArray("not a picture"));

    // Yes: replaced. The preview holds another name's seal; the edit still says 森, so 森 is
    // drawn again.
    dialogs.clear();
    dialogs.queueQuestionAnswer(true);
    // Puts another name's seal into the preview while the edit still says 森, so the save must draw
    // 森 again before replacing the file.
    form->CreateSign(QStringLiteral("林"), false);
    clickSave();
    EXPECT_EQ(testpictures::rgbDifference(seal, QImage(file)), "");
    // The question first, then the report of the file written.
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Question);
    EXPECT_EQ(dialogs.entries()[1].kind, Kind::Information);
    EXPECT_EQ(QDir(outputFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SaveCommand, AClearPngOfTheNameOfAPngAsksBeforeItReplacesIt) {
    // 透過PNG writes .png too: the plain PNG saved first would go unasked.
    makeSeal(QStringLiteral("山田"));
    chooseFormat(QStringLiteral("PNG"));
    clickSave();
    const QString file = outputFolder() + QStringLiteral("/印鑑_山田.png");
    const QByteArray plain = testfiles::contentsOf(file);
    chooseFormat(QStringLiteral("透過PNG"));
    dialogs.clear();
    dialogs.queueQuestionAnswer(false);
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Question);
    EXPECT_TRUE(dialogs.entries()[0].text.contains(file));
    // Compared as a bool, so a failure does not print both byte arrays.
    EXPECT_TRUE(testfiles::contentsOf(file) == plain);

    dialogs.clear();
    dialogs.queueQuestionAnswer(true);
    clickSave();
    EXPECT_EQ(dialogs.entries().size(), 2u);
    // Only a transparent PNG carries an alpha channel, so this tells the replacement from the
    // plain file.
    EXPECT_TRUE(QImage(file).hasAlphaChannel()) << "the clear PNG has replaced the plain one";
}

TEST_F(SaveCommand, AFolderInThePlaceOfTheFileIsReportedNotOfferedForOverwriting) {
    makeSeal(QStringLiteral("森"));
    // A folder that bears the file's own name, so the save meets a folder where its file would go.
    ASSERT_TRUE(QDir().mkpath(outputFolder() + QStringLiteral("/印鑑_森.jpg")));
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    // DefaultError, not the question box: a folder is never offered for overwriting.
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::DefaultError);
    EXPECT_TRUE(dialogs.entries()[0].text.contains(QStringLiteral("フォルダー")))
        << dialogs.entries()[0].text.toStdString();
}

TEST_F(SaveCommand, AFormatTheWriterDoesNotKnowIsReportedAsNotSaved) {
    makeSeal(QStringLiteral("山田"));
    // The list gets an entry the image writer does not know, so the save gets as far as writing
    // and fails there.
    form->cmbExt->addItem(QStringLiteral("GIF"));
    chooseFormat(QStringLiteral("GIF"));
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Error);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("画像の保存に失敗しました。\r\n") +
                                             outputFolder() + QStringLiteral("/印鑑_山田.gif"));
    // No file, not even a partial or hidden one, is left behind by the failed write.
    EXPECT_TRUE(
        QDir(outputFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(SaveCommand, ADesktopWhereNoFolderCanBeMadeIsReported) {
    makeSeal(QStringLiteral("山田"));
    // Not even root can make a folder here.
    qputenv("HOME", "/proc/1");
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Error);
    EXPECT_EQ(dialogs.entries()[0].text,
              QStringLiteral("保存ディレクトリの作成に失敗しました。\r\n/proc/1/Desktop/印鑑画像"));
}

struct RefusedCase {
    const char* name;
};

class SaveRefusedName : public SaveCommand, public testing::WithParamInterface<RefusedCase> {};

TEST_P(SaveRefusedName, FailsLikeAFileThatCannotBeCreated) {
    makeSeal(QStringLiteral("山田"));
    const QString name = QString::fromUtf8(GetParam().name);
    // The preview still shows 山田 and the edit a name the save refuses, so the refusal happens at
    // the file and not at an empty preview.
    form->Edt_Name->setText(name);
    clickSave();

    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::DefaultError);
    EXPECT_TRUE(dialogs.entries()[0].text.contains(outputFolder()))
        << dialogs.entries()[0].text.toStdString();
    // The folder was made, but nothing was written anywhere.
    EXPECT_TRUE(
        QDir(outputFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The desktop holds the output folder alone.
    EXPECT_EQ(QDir(desktop()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

// Names with a path separator, a parent folder, or a character such as :, \, *, ?, ", <, >, | or a
// tab, each run through the same body.
INSTANTIATE_TEST_SUITE_P(Names, SaveRefusedName,
                         testing::Values(RefusedCase{"山/田"}, RefusedCase{"../x"},
                                         RefusedCase{"山:田"}, RefusedCase{"a\\b"},
                                         RefusedCase{"a*"}, RefusedCase{"a?"}, RefusedCase{"a\"b"},
                                         RefusedCase{"<a>"}, RefusedCase{"a|b"},
                                         RefusedCase{"a\tb"}));

TEST_F(SaveCommand, WithoutAHomeFolderTheCommandEndsInTheDefaultErrorBox) {
    makeSeal(QStringLiteral("山田"));
    // With HOME unset there is no desktop path to work from, and the command ends in the default
    // error box.
    qunsetenv("HOME");
    clickSave();
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::DefaultError);
}

TEST_F(SaveCommand, CopyPutsThePreviewOnTheClipboard) {
    makeSeal(QStringLiteral("山田"));
    QApplication::clipboard()->setText(QStringLiteral("earlier"));
    form->ImgClipCopy->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "former contents kept";
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // The clipboard may hand back its image in another pixel format, so it is converted to RGB32
    // before being compared with the preview.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), form->IM2->image());
    EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(SaveCommand, CopyWithAnEmptyPreviewLeavesTheClipboardAlone) {
    QApplication::clipboard()->setText(QStringLiteral("earlier"));
    form->ImgClipCopy->trigger();
    // With nothing drawn, copy changes nothing: the text stays and no image is put on the
    // clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("earlier"));
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    // No box reports the empty preview either.
    EXPECT_TRUE(dialogs.entries().empty());
}

} // namespace
