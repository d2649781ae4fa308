// 印影の設定 and the formats it serves: size, resolution and ink for save, copy and the list
// command; the transparent PNG, SVG and PDF formats of the window.
#include "ShownWindow.h"

#include "app/FmStampDocument.h"
#include "app/SealSettingsDialog.h"
#include "app/StampPageView.h"
#include "platform/ImageView.h"
#include "seal/SealKinds.h"
#include "tests/support/AccessibilityRecorder.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/TypeText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QValidator>

#include <functional>
#include <vector>

namespace {

using Kind = RecordingDialogs::Kind;

// Scans every pixel and stops at the first exact match; the whole QRgb is compared, alpha
// included.
bool holdsColour(const QImage& picture, QRgb colour) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == colour)
                return true;
    return false;
}

struct SealSettingsWindow : ShownWindow {
    // Opens 印影の設定 with `open`, lets `answer` work the dialog while it is up, then presses OK
    // (or Cancel) in it. False when no dialog came up.
    bool inSettingsDialog(const std::function<void()>& open,
                          const std::function<void(SealSettingsDialog&)>& answer, bool accept) {
        // Set only by the timer below, and read once open() has returned.
        bool shown = false;
        // Queued before open(): open must run an event loop, as the dialog's exec does, for this
        // to fire while the dialog is the active modal widget; the lambda captures by reference
        // and needs that.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SealSettingsDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印影の設定"));
            // answer works the dialog before OK or Cancel is pressed, so its checks see the dialog
            // as it is while still open.
            answer(*dialog);
            if (accept)
                dialog->buttons->button(QDialogButtonBox::Ok)->click();
            else
                dialog->buttons->button(QDialogButtonBox::Cancel)->click();
        });
        open();
        return shown;
    }

    bool setSealSettings(const std::function<void(SealSettingsDialog&)>& answer) {
        // Opens the dialog through the window's settings action and always presses OK.
        return inSettingsDialog([this] { owner->SealSettingsItem->trigger(); }, answer, true);
    }

    static void twelveMillimetresVermilion(SealSettingsDialog& dialog) {
        // givenSize must be chosen first; the height typed after it is only taken once the seal is
        // sized.
        dialog.givenSize->click();
        dialog.millimetres->setValue(12);
        dialog.dotsPerInch->setValue(600);
        dialog.vermilionInk->click();
    }

    void makeSeal(const QString& name) {
        owner->Edt_Name->clear();
        typeText(owner->Edt_Name, name);
        QTest::keyClick(owner->Edt_Name, Qt::Key_Return);
        ASSERT_TRUE(owner->IM2->hasImage());
    }

    void chooseFormat(const QString& format) {
        owner->cmbExt->setCurrentIndex(owner->cmbExt->findText(format));
        ASSERT_EQ(owner->cmbExt->currentText(), format);
    }

    // Calls the save slot directly, without a click on the button.
    void save() { owner->plb_SaveClick(nullptr); }

    // Closes the window and starts it again, as a new run of the program would.
    void restart() {
        owner.reset();
        owner = createWindows(dialogs);
        owner->show();
        // The window is made active and waited for, so key presses sent to it after a restart
        // reach it; the wait's result is ignored.
        QApplication::setActiveWindow(owner.get());
        (void)QTest::qWaitForWindowActive(owner.get());
    }
};

TEST_F(SealSettingsWindow, CtrlCommaOpensTheSettingsAndTheyApplyToSaveAndLast) {
    makeSeal(QStringLiteral("山田"));
    ASSERT_TRUE(
        inSettingsDialog([this] { QTest::keyClick(&form, Qt::Key_Comma, Qt::ControlModifier); },
                         twelveMillimetresVermilion, true));
    // 12 mm at 600 dpi is 12 / 25.4 × 600 = 283.46 pixels, which gives 283.
    EXPECT_EQ(form.IM2->image().height(), 283) << "the preview is drawn anew";

    chooseFormat(QStringLiteral("PNG"));
    save();
    const QString file = home.outputFolder() + QStringLiteral("/印鑑_山田.png");
    const QImage saved(file);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.height(), 283);
    // 600 dots per inch is 600 / 0.0254 = 23622 dots per metre, as stored in the saved PNG.
    EXPECT_EQ(saved.dotsPerMeterY(), 23622);
    // Masking with 0xFFFFFF drops the alpha byte; the top centre pixel is on the ring.
    EXPECT_EQ(saved.pixel(saved.width() / 2, 0) & 0xFFFFFF, 0xE34234u) << "the ring in vermilion";

    // The new window reads the accepted settings back from the config file.
    restart();
    EXPECT_TRUE(owner->sealSettings().sized);
    EXPECT_EQ(owner->sealSettings().millimetres, 12);
    EXPECT_EQ(owner->sealSettings().dotsPerInch, 600);
    EXPECT_EQ(owner->sealSettings().ink, SealStyle::Vermilion);
    makeSeal(QStringLiteral("森"));
    EXPECT_EQ(owner->IM2->image().height(), 283);
    // The dialog opens on what was chosen.
    EXPECT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.givenSize->isChecked());
        EXPECT_EQ(dialog.millimetres->value(), 12);
        EXPECT_TRUE(dialog.vermilionInk->isChecked());
        // The dialog shows the pixel height that the chosen size and resolution give, here the 283
        // worked out above.
        EXPECT_TRUE(dialog.pixelHeight->text().contains(QStringLiteral("283")));
        dialog.standardSize->click();
        dialog.redInk->click();
    }));
    // Standard size with red ink, accepted in the same dialog, redraws the preview at the standard
    // height.
    EXPECT_EQ(owner->IM2->image().height(), 90);
    EXPECT_EQ(owner->sealSettings().ink, SealStyle::Red);
}

TEST_F(SealSettingsWindow, TheContextMenuOpensTheSettingsAndCancelChangesNothing) {
    makeSeal(QStringLiteral("山田"));
    const QImage before = form.IM2->image();
    ASSERT_TRUE(inSettingsDialog([this] { form.SealSettingsItem->trigger(); },
                                 twelveMillimetresVermilion, false));
    EXPECT_EQ(form.IM2->image(), before);
    // Cancel leaves the settings at their defaults and writes no config file.
    EXPECT_EQ(form.sealSettings(), SealSettings());
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/.config/inkan/inkan.conf")));
    EXPECT_EQ(form.size(), QSize(370, 347)) << "the window keeps its layout";
}

TEST_F(SealSettingsWindow, AnotherInkComesFromTheColourDialog) {
    makeSeal(QStringLiteral("森"));
    // The colour dialog takes this queued answer when chooseInk opens it.
    dialogs.queueColorAnswer(QColor(0x33, 0x66, 0x99));
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        dialog.chooseInk->click();
        EXPECT_TRUE(dialog.otherInk->isChecked());
    }));
    // recorded(Kind::Color) lists the colour dialogs that came up; the one here is titled インクの色.
    const auto asked = recorded(Kind::Color);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("インクの色"));
    EXPECT_EQ(form.sealSettings().ink, qRgb(0x33, 0x66, 0x99));
    EXPECT_TRUE(holdsColour(form.IM2->image(), qRgb(0x33, 0x66, 0x99))) << "the preview's ink";
    // No pure red pixel is left, so the whole seal was drawn in the chosen ink.
    EXPECT_FALSE(holdsColour(form.IM2->image(), qRgb(255, 0, 0)));

    // その他 with no colour of its own asks for one; a cancel keeps the ink chosen before.
    restart();
    // The record is cleared so that the only colour dialog counted below is the one the last
    // settings dialog opens and cancels.
    dialogs.clear();
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.otherInk->isChecked()) << "the colour chosen last time";
        dialog.vermilionInk->click();
    }));
    // No colour answer is queued, so the colour dialog opened by clicking その他 is cancelled and the
    // ink chosen before, vermilion, stays checked.
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        dialog.otherInk->click();
        EXPECT_TRUE(dialog.vermilionInk->isChecked());
    }));
    EXPECT_EQ(recorded(Kind::Color).size(), 1u) << "the cancelled colour dialog";
    EXPECT_EQ(owner->sealSettings().ink, SealStyle::Vermilion);
}

TEST_F(SealSettingsWindow, AnInkTooLightForWhitePaperIsRefusedWithItsReason) {
    makeSeal(QStringLiteral("森"));
    const QImage before = form.IM2->image();
    // White, then a pale yellow: each is refused and the ink stays red; a dark blue is taken.
    for (const QColor& light : {QColor(Qt::white), QColor(0xFF, 0xF0, 0x80)}) {
        SCOPED_TRACE(light.name().toStdString());
        dialogs.clear();
        dialogs.queueColorAnswer(light);
        ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
            dialog.otherInk->click();
            EXPECT_TRUE(dialog.redInk->isChecked()) << "the ink chosen before";
            EXPECT_EQ(dialog.settings().ink, SealStyle::Red);
        }));
        const auto errors = recorded(Kind::Error);
        ASSERT_EQ(errors.size(), 1u);
        // The error names the refused colour as #RRGGBB in upper case, which QColor::name() gives
        // in lower case, hence toUpper.
        EXPECT_TRUE(errors[0].text.contains(light.name().toUpper()))
            << errors[0].text.toStdString();
        EXPECT_TRUE(errors[0].text.contains(QStringLiteral("薄すぎて読めません")));
        EXPECT_EQ(form.sealSettings().ink, SealStyle::Red);
        EXPECT_EQ(form.IM2->image(), before) << "the preview keeps its ink";
    }
    dialogs.clear();
    // A dark blue, taken without an error box.
    dialogs.queueColorAnswer(QColor(0x1F, 0x3A, 0x93));
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) { dialog.chooseInk->click(); }));
    EXPECT_TRUE(recorded(Kind::Error).empty());
    EXPECT_EQ(form.sealSettings().ink, qRgb(0x1F, 0x3A, 0x93));
}

TEST_F(SealSettingsWindow, AnInkTooLightInTheSettingsFileGivesRed) {
    owner.reset();
    // Each ink gets a fresh window, so the file is read anew each time.
    for (const char* ink : {"#ffffff", "#fff0f0"}) {
        SCOPED_TRACE(ink);
        {
            QSettings written(home.path() + QStringLiteral("/.config/inkan/inkan.conf"),
                              QSettings::IniFormat);
            written.setValue(QStringLiteral("seal/sized"), true);
            // Written as a number here, not a string; the file is read the same way either way.
            written.setValue(QStringLiteral("seal/millimetres"), 15);
            written.setValue(QStringLiteral("seal/ink"), QString::fromLatin1(ink));
        }
        owner = createWindows(dialogs);
        EXPECT_EQ(owner->sealSettings().ink, SealStyle::Red);
        EXPECT_EQ(owner->sealSettings().millimetres, 15) << "the other settings stay";
        owner.reset();
    }
}

TEST_F(SealSettingsWindow, ASizeThatGivesNoPictureCannotBeAccepted) {
    ASSERT_TRUE(inSettingsDialog(
        [this] { form.SealSettingsItem->trigger(); },
        [](SealSettingsDialog& dialog) {
            // The OK button is fetched once and watched as the size changes.
            QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
            dialog.givenSize->click();
            dialog.millimetres->setValue(100);
            // 100 mm at 1200 dpi is 100 / 25.4 × 1200 = 4724.4 pixels, which OK refuses; at 600
            // dpi it is 2362, which OK takes.
            dialog.dotsPerInch->setValue(1200); // 4724 pixels
            EXPECT_FALSE(ok->isEnabled());
            EXPECT_TRUE(dialog.pixelHeight->text().contains(QStringLiteral("4724")));
            dialog.standardSize->click();
            EXPECT_TRUE(ok->isEnabled()) << "the standard size is always drawable";
            dialog.givenSize->click();
            dialog.dotsPerInch->setValue(600);
            EXPECT_TRUE(ok->isEnabled());
        },
        false));
}

// The settings serve SVG and PDF too: a height below the least vector seal is not taken.
TEST_F(SealSettingsWindow, AHeightTooSmallForAVectorSealCannotBeChosen) {
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        dialog.givenSize->click();
        dialog.millimetres->setFocus();
        dialog.millimetres->selectAll();
        // Typing 0.5 then leaving with Tab must end in a value no smaller than the least vector
        // height.
        QTest::keyClicks(dialog.millimetres, QStringLiteral("0.5"));
        QTest::keyClick(dialog.millimetres, Qt::Key_Tab);
        EXPECT_GE(dialog.millimetres->value(), SealStyle::LeastVectorMillimetres);
        dialog.millimetres->selectAll();
        QTest::keyClicks(dialog.millimetres, QStringLiteral("1.5"));
        // 1.5 typed and then the Down arrow step must also stay at or above the least vector
        // height.
        QTest::keyClick(dialog.millimetres, Qt::Key_Down);
        EXPECT_GE(dialog.millimetres->value(), SealStyle::LeastVectorMillimetres);
    }));
    EXPECT_TRUE(owner->sealSettings().sized);
    EXPECT_GE(owner->sealSettings().millimetres, SealStyle::LeastVectorMillimetres);
    chooseFormat(QStringLiteral("SVG"));
    makeSeal(QStringLiteral("山田"));
    save();
    const QByteArray svg =
        testfiles::contentsOf(home.outputFolder() + QStringLiteral("/印鑑_山田.svg"));
    // The seal's height in millimetres as the SVG root gives it.
    const QRegularExpression height(QStringLiteral("height=\"([0-9.]+)mm\""));
    const QRegularExpressionMatch match = height.match(QString::fromUtf8(svg));
    ASSERT_TRUE(match.hasMatch()) << svg.left(400).toStdString();
    EXPECT_GE(match.captured(1).toDouble(), SealStyle::LeastVectorMillimetres);
}

TEST_F(SealSettingsWindow, SavesTheNewFormatsAndNamesTheFileWritten) {
    struct SaveCase {
        const char* format;
        const char* extension;
        const char* starts;
    };
    makeSeal(QStringLiteral("山田"));
    // Each format's file starts with its own bytes: the PNG signature, an XML declaration, or the
    // PDF header.
    for (const SaveCase& c : {SaveCase{"透過PNG", "png", "\x89PNG"},
                              SaveCase{"SVG", "svg", "<?xml"}, SaveCase{"PDF", "pdf", "%PDF-"}}) {
        SCOPED_TRACE(c.format);
        dialogs.clear();
        chooseFormat(QString::fromUtf8(c.format));
        save();
        const QString file =
            home.outputFolder() + QStringLiteral("/印鑑_山田.") + QString::fromUtf8(c.extension);
        const QByteArray bytes = testfiles::contentsOf(file);
        EXPECT_TRUE(bytes.startsWith(c.starts)) << bytes.left(16).toStdString();
        ASSERT_EQ(dialogs.entries().size(), 1u);
        EXPECT_EQ(dialogs.entries()[0].kind, Kind::Information);
        EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("画像を保存しました。\r\n") + file);
    }
    const QByteArray png =
        testfiles::contentsOf(home.outputFolder() + QStringLiteral("/印鑑_山田.png"));
    // In a PNG, byte 25 is the colour type in the IHDR chunk (after the 8-byte signature and the
    // chunk's length, type, width, height and bit depth); 6 means truecolour with alpha.
    EXPECT_EQ(static_cast<unsigned char>(png.at(25)), 6) << "truecolour with alpha";
    const QImage clear = QImage::fromData(png);
    EXPECT_EQ(clear.size(), form.IM2->image().size());
    // The top-left corner is outside the seal, so its paper is fully transparent.
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0);
}

TEST_F(SealSettingsWindow, WithTransparentPngTheClipboardAlsoOffersAPngWithAlpha) {
    makeSeal(QStringLiteral("佐藤"));
    chooseFormat(QStringLiteral("透過PNG"));
    form.ImgClipCopy->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    // The clipboard still offers the picture as an image, as it does for the other formats.
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()), form.IM2->image())
        << "the picture as before";
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/png")));
    const QImage clear = QImage::fromData(mime->data(QStringLiteral("image/png")));
    ASSERT_EQ(clear.size(), form.IM2->image().size());
    EXPECT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0) << "clear paper";
    EXPECT_EQ(clear.pixel(clear.width() / 2, 0) & 0xFFFFFF, 0xFF0000u) << "the ring's top, red";
    // The ring's top pixel is more than half opaque, not just red.
    EXPECT_GT(qAlpha(clear.pixel(clear.width() / 2, 0)), 128);

    chooseFormat(QStringLiteral("PNG"));
    form.ImgClipCopy->trigger();
    // Any other format leaves only the image, with no image/png data beside it.
    EXPECT_EQ(QGuiApplication::clipboard()->image(), form.IM2->image());
    EXPECT_FALSE(
        QGuiApplication::clipboard()->mimeData()->formats().contains(QStringLiteral("image/png")))
        << "no transparent PNG when the list shows another format";
}

TEST_F(SealSettingsWindow, TheListCommandWritesEveryFileWithTheSettings) {
    ASSERT_TRUE(setSealSettings(twelveMillimetresVermilion));
    chooseFormat(QStringLiteral("透過PNG"));
    dialogs.queueOpenFileAnswer(listFile(QByteArray("山田\n佐藤\n")));
    form.plbCreateFromFileClick(nullptr);
    for (const char* name : {"山田", "佐藤"}) {
        SCOPED_TRACE(name);
        const QImage seal(home.outputFolder() + QStringLiteral("/印鑑_") + QString::fromUtf8(name) +
                          QStringLiteral(".png"));
        ASSERT_FALSE(seal.isNull());
        EXPECT_EQ(seal.height(), 283);
        EXPECT_EQ(qAlpha(seal.pixel(0, 0)), 0);
        // The whole ARGB value: 0xFF alpha, so fully opaque vermilion, on the ring's top.
        EXPECT_EQ(seal.pixel(seal.width() / 2, 0), 0xFFE34234u);
    }
    // The list command writes PDF with the same settings.
    chooseFormat(QStringLiteral("PDF"));
    dialogs.queueOpenFileAnswer(listFile(QByteArray("森\n")));
    form.plbCreateFromFileClick(nullptr);
    const QByteArray pdf =
        testfiles::contentsOf(home.outputFolder() + QStringLiteral("/印鑑_森.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
}

TEST_F(SealSettingsWindow, TheNewFormatsAreRememberedLikeTheOthers) {
    chooseFormat(QStringLiteral("SVG"));
    restart();
    EXPECT_EQ(owner->cmbExt->currentText(), QStringLiteral("SVG"));
}

TEST_F(SealSettingsWindow, SettingsTheFileHoldsWronglyGiveTheStandardOnes) {
    owner.reset();
    {
        QSettings written(home.path() + QStringLiteral("/.config/inkan/inkan.conf"),
                          QSettings::IniFormat);
        written.setValue(QStringLiteral("seal/sized"), true);
        written.setValue(QStringLiteral("seal/millimetres"), 500);
        written.setValue(QStringLiteral("seal/dpi"), 4800);
        written.setValue(QStringLiteral("seal/ink"), QStringLiteral("purple"));
    }
    owner = createWindows(dialogs);
    // Every value out of range or unknown gives the whole default SealSettings, not just the
    // spoiled fields.
    EXPECT_EQ(owner->sealSettings(), SealSettings());
}

// Chooses `kind` in the dialog's kind list.
void chooseKind(SealSettingsDialog& dialog, SealKind kind) {
    // The kind list keeps each kind's int value as item data, so findData finds the row whatever
    // the list's order.
    dialog.kindList->setCurrentIndex(dialog.kindList->findData(int(kind)));
}

// The list of kinds is the table's, in its order; each kind's face and rim are named first.
TEST_F(SealSettingsWindow, TheKindListIsEveryKindOfTheTable) {
    const auto open = [this] { owner->SealSettingsItem->trigger(); };
    EXPECT_TRUE(inSettingsDialog(
        open,
        [](SealSettingsDialog& dialog) {
            ASSERT_EQ(dialog.kindList->count(), qsizetype(sealKinds().size()));
            int index = 0;
            for (const SealKindRow& row : sealKinds()) {
                // The item at each index names the kind at the same place in sealKinds(), so the
                // list and the table share their order.
                EXPECT_EQ(dialog.kindList->itemText(index), QString::fromUtf16(row.japanese));
                chooseKind(dialog, row.kind);
                EXPECT_TRUE(dialog.faceList->itemText(0).contains(japaneseNameOf(row.face)));
                EXPECT_TRUE(dialog.rimList->itemText(0).contains(japaneseNameOf(row.rim)));
                ++index;
            }
            // One entry more than the typeface table, and one more than the rim table: the first
            // entry, which names the kind's own.
            ASSERT_EQ(dialog.faceList->count(), qsizetype(sealTypefaces().size()) + 1);
            ASSERT_EQ(dialog.rimList->count(), qsizetype(rimWeights().size()) + 1);
        },
        false));
}

TEST_F(SealSettingsWindow, TheKindChosenShowsItsOwnFieldsAlone) {
    EXPECT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        struct Shown {
            SealKind kind;
            bool top, day, title, filler;
        };
        for (const Shown& c : {Shown{SealKind::Mitome, false, false, false, false},
                               Shown{SealKind::Date, true, true, false, false},
                               Shown{SealKind::Square, false, false, false, true},
                               Shown{SealKind::Round, false, false, true, false}}) {
            chooseKind(dialog, c.kind);
            EXPECT_EQ(dialog.topText->isVisibleTo(&dialog), c.top);
            EXPECT_EQ(dialog.dayEdit->isVisibleTo(&dialog), c.day);
            EXPECT_EQ(dialog.dateStyleList->isVisibleTo(&dialog), c.day);
            EXPECT_EQ(dialog.titleText->isVisibleTo(&dialog), c.title);
            EXPECT_EQ(dialog.fillerCheck->isVisibleTo(&dialog), c.filler);
            // The face and the rim are every kind's, and name the kind's own first.
            EXPECT_TRUE(dialog.faceList->isVisibleTo(&dialog));
            // The first face entry names 行書 for the 認印 and 楷書 for every other kind.
            EXPECT_TRUE(dialog.faceList->itemText(0).contains(
                c.kind == SealKind::Mitome ? QStringLiteral("行書") : QStringLiteral("楷書")));
        }
        // Assistive technology names the fields by their labels.
        EXPECT_EQ(dialog.kindList->accessibleName(), QStringLiteral("種類"));
        EXPECT_EQ(dialog.topText->accessibleName(), QStringLiteral("上段の文字"));
        EXPECT_EQ(dialog.titleText->accessibleName(), QStringLiteral("中央の文字"));
        // The date is the day the seal is made unless another is chosen.
        chooseKind(dialog, SealKind::Date);
        // By default the date is the day the seal is made, so the day field is disabled until the
        // check box is cleared.
        EXPECT_TRUE(dialog.todayCheck->isChecked());
        EXPECT_FALSE(dialog.dayEdit->isEnabled());
        dialog.todayCheck->click();
        EXPECT_TRUE(dialog.dayEdit->isEnabled());
        dialog.todayCheck->click();
        // Left on the 認印, so the accepted settings equal the defaults.
        chooseKind(dialog, SealKind::Mitome);
    }));
    EXPECT_EQ(form.sealSettings(), SealSettings());
}

TEST_F(SealSettingsWindow, ACompanySealTakesTheCompanysNameAndSavesUnderItsKind) {
    const AccessibilityRecorder listener;
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        chooseKind(dialog, SealKind::Square);
        dialog.fillerCheck->setChecked(false);
    }));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("会社名"));
    EXPECT_EQ(accessibleOf(form.Edt_Name)->text(QAccessible::Name), QStringLiteral("会社名"));
    // The label is at least as wide as its text needs, so 会社名 is not cut.
    EXPECT_TRUE(form.Label1->geometry().width() >= form.Label1->sizeHint().width());
    const QString company = QStringLiteral("株式会社山田エンジニアリング");
    makeSeal(company);
    // A company name keeps more than five characters in the edit.
    EXPECT_EQ(form.Edt_Name->text(), company) << "more than five characters";
    EXPECT_EQ(form.IM2->image().width(), form.IM2->image().height()) << "a square seal";
    chooseFormat(QStringLiteral("PNG"));
    save();
    // A square seal's file starts with 角印_ in place of 印鑑_.
    const QString file =
        home.outputFolder() + QStringLiteral("/角印_") + company + QStringLiteral(".png");
    EXPECT_TRUE(QFileInfo::exists(file));
    const auto informations = recorded(Kind::Information);
    ASSERT_FALSE(informations.empty());
    EXPECT_TRUE(informations.back().text.endsWith(file)) << informations.back().text.toStdString();

    // Back to the 認印: the edit is a surname's again, cut to its five characters.
    ASSERT_TRUE(
        setSealSettings([](SealSettingsDialog& dialog) { chooseKind(dialog, SealKind::Mitome); }));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("苗字"));
    EXPECT_EQ(accessibleOf(form.Edt_Name)->text(QAccessible::Name), QStringLiteral("苗字"));
    // Back on a surname, the edit keeps the first five characters of the company name.
    EXPECT_EQ(form.Edt_Name->text(), QStringLiteral("株式会社山"));
    EXPECT_FALSE(form.IM2->hasImage()) << "the preview was another name's";
}

TEST_F(SealSettingsWindow, TheDocumentIsStampedWithTheKindChosenAtItsUsualSize) {
    ASSERT_TRUE(
        setSealSettings([](SealSettingsDialog& dialog) { chooseKind(dialog, SealKind::Square); }));
    makeSeal(QStringLiteral("株式会社山田商事"));
    const QString doc = lists.filePath(QStringLiteral("請求書.pdf"));
    testfiles::writeBytes(doc,
                          pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Table));
    dialogs.queueOpenFileAnswer(doc);
    QSizeF inked;       // the seal's ink on the page, in millimetres
    // Stays 0.5 if the timer never finds the stamping window.
    double pixel = 0.5; // a pixel of the page as shown, in millimetres
    QTimer::singleShot(0, [&] {
        auto* stamping = qobject_cast<TFm_StampDocument*>(QApplication::activeModalWidget());
        if (!stamping)
            return;
        StampPageView& view = *stamping->view();
        view.placeAtDefault();
        const QImage shown = view.grab().toImage();
        QRect ink;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb p = shown.pixel(x, y);
                // A pixel counts as ink when its red exceeds both green and blue by more than 40;
                // each such pixel widens the bounding rectangle.
                if (qRed(p) - qGreen(p) > 40 && qRed(p) - qBlue(p) > 40)
                    ink |= QRect(x, y, 1, 1);
            }
        // Pixels per millimetre on the grabbed image, device pixel ratio included; with 4 per
        // millimetre at ratio 2, a 168-pixel box is 168 / 8 = 21 mm.
        const double perMm = view.pixelsPerMillimetre() * shown.devicePixelRatio();
        inked = QSizeF(ink.width() / perMm, ink.height() / perMm);
        pixel = 1 / perMm;
        // Closing with a seal placed asks first.
        dialogs.setAnswersYes(true);
        stamping->reject();
    });
    owner->StampDocumentItem->trigger();
    // A 角印 is 21 mm square on the page unless a size is set.
    EXPECT_NEAR(inked.height(), 21, 2 * pixel);
    EXPECT_NEAR(inked.width(), 21, 2 * pixel);
}

TEST_F(SealSettingsWindow, TheKindAndItsTextsAreRememberedAndWrongValuesFallBack) {
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        chooseKind(dialog, SealKind::Date);
        dialog.faceList->setCurrentIndex(dialog.faceList->findData(int(SealTypeface::Mincho)));
        dialog.rimList->setCurrentIndex(dialog.rimList->findData(int(RimWeight::Bold)));
        dialog.topText->setText(QStringLiteral("経理部"));
        dialog.dateStyleList->setCurrentIndex(
            dialog.dateStyleList->findData(int(DateStyle::EraKanji)));
    }));
    makeSeal(QStringLiteral("佐藤"));
    // A date seal comes out square, as the round seal's picture.
    EXPECT_EQ(form.IM2->image().width(), form.IM2->image().height()) << "a round seal";
    restart();
    SealDesign expected;
    expected.kind = SealKind::Date;
    expected.face = SealTypeface::Mincho;
    expected.rim = RimWeight::Bold;
    expected.top = QStringLiteral("経理部");
    expected.dateStyle = DateStyle::EraKanji;
    EXPECT_EQ(owner->sealSettings().design, expected);

    // What the file holds wrongly is the default's.
    {
        QSettings file(home.path() + QStringLiteral("/.config/inkan/inkan.conf"),
                       QSettings::IniFormat);
        // An unknown kind, face and date style, a rim number outside the table, a 200-character
        // top text and a title holding a BEL control character.
        file.setValue(QStringLiteral("seal/kind"), QStringLiteral("stamp"));
        file.setValue(QStringLiteral("seal/face"), QStringLiteral("gothic"));
        file.setValue(QStringLiteral("seal/rim"), 7);
        file.setValue(QStringLiteral("seal/top"), QString(200, QChar(u'長')));
        file.setValue(QStringLiteral("seal/dateStyle"), QStringLiteral("roman"));
        file.setValue(QStringLiteral("seal/title"), QStringLiteral("代表\u0007印"));
    }
    restart();
    // Each of these falls back, and the name label is the 認印's 苗字 again.
    EXPECT_EQ(owner->sealSettings().design, SealDesign());
    EXPECT_EQ(owner->Label1->text(), QStringLiteral("苗字"));

    // A text with a character that reorders text is refused as the command line refuses it.
    {
        QSettings file(home.path() + QStringLiteral("/.config/inkan/inkan.conf"),
                       QSettings::IniFormat);
        file.setValue(QStringLiteral("seal/kind"), QStringLiteral("date"));
        // U+202E, a character that reverses the direction of the text after it.
        file.setValue(QStringLiteral("seal/top"), QStringLiteral("受\u202E付"));
    }
    restart();
    EXPECT_EQ(owner->sealSettings().design.kind, SealKind::Date);
    // Only the top text is refused; the kind from the same file is kept.
    EXPECT_TRUE(owner->sealSettings().design.top.isEmpty());
}

// A text or a day the seal cannot take: OK says why in an error box and the dialog stays, its
// field to put right in focus; what it can take is accepted.
TEST_F(SealSettingsWindow, TextsAndDaysTheSealCannotTakeKeepTheDialogOpen) {
    struct Wrong {
        SealKind kind;
        const char* text; // the top text or the title
        DateStyle style;
        QDate day;                     // none: the day the seal is made
        std::vector<const char*> said; // in the error box; none: accepted
    };
    // Each row gives the kind, the text for its field, the date style, a day or none, and the
    // words the error box must contain; an empty list means the dialog accepts.
    const Wrong wrongs[] = {
        {SealKind::Date, "受\t付", DateStyle::Western, {}, {"上段の文字", "U+0009"}},
        {SealKind::Date,
         "株式会社山田商事経理部総務課",
         DateStyle::Western,
         {},
         {"上段の文字", "読めません"}},
        {SealKind::Round, "代表\u202E者印", DateStyle::Western, {}, {"中央の文字", "U+202E"}},
        {SealKind::Date,
         "経理部",
         DateStyle::EraKanji,
         QDate(1872, 12, 31),
         {"1872-12-31", "1873-01-01"}},
        {SealKind::Date, "経理部", DateStyle::Era, QDate(1873, 1, 1), {}},
        {SealKind::Round, "代表取締役社長之印", DateStyle::Western, {}, {}},
    };
    for (const Wrong& wrong : wrongs) {
        SCOPED_TRACE(wrong.text);
        dialogs.clear();
        // Rows with nothing to say are accepted: the dialog is closed with OK by inSettingsDialog.
        const bool accepted = wrong.said.empty();
        ASSERT_TRUE(inSettingsDialog(
            [this] { form.SealSettingsItem->trigger(); },
            [&](SealSettingsDialog& dialog) {
                chooseKind(dialog, wrong.kind);
                QLineEdit* edit = wrong.kind == SealKind::Date ? dialog.topText : dialog.titleText;
                edit->setText(QString::fromUtf8(wrong.text));
                dialog.dateStyleList->setCurrentIndex(
                    dialog.dateStyleList->findData(int(wrong.style)));
                // Today is checked only when the row gives no day, so a given day is the one the
                // dialog checks.
                dialog.todayCheck->setChecked(!wrong.day.isValid());
                if (wrong.day.isValid())
                    dialog.dayEdit->setDate(wrong.day);
                if (accepted)
                    return;
                // OK is pressed here, inside the dialog, so the dialog can refuse and stay open;
                // the Cancel after this closes it.
                dialog.buttons->button(QDialogButtonBox::Ok)->click();
                EXPECT_TRUE(dialog.isVisible());
                const auto errors = recorded(Kind::Error);
                ASSERT_EQ(errors.size(), 1u);
                for (const char* said : wrong.said)
                    EXPECT_TRUE(errors[0].text.contains(QString::fromUtf8(said)))
                        << errors[0].text.toStdString();
                // Focus goes to the day field when a day is given, or to the text field otherwise.
                EXPECT_EQ(dialog.focusWidget(), wrong.day.isValid()
                                                    ? static_cast<QWidget*>(dialog.dayEdit)
                                                    : static_cast<QWidget*>(edit));
            },
            accepted));
        if (accepted) {
            EXPECT_TRUE(recorded(Kind::Error).empty());
            EXPECT_EQ(form.sealSettings().design.kind, wrong.kind);
        } else {
            // Every refused row uses the 日付印 or the 丸印, neither of which is the default kind the
            // window still holds.
            EXPECT_NE(form.sealSettings().design.kind, wrong.kind) << "nothing was taken";
        }
    }
}

TEST_F(SealSettingsWindow, TheListCommandMakesSealsOfTheKindAndSkipsNamesThatCannotFit) {
    ASSERT_TRUE(setSealSettings([](SealSettingsDialog& dialog) {
        chooseKind(dialog, SealKind::Round);
        dialog.titleText->setText(QStringLiteral("代表者印"));
    }));
    chooseFormat(QStringLiteral("PNG"));
    // A name of 60 characters, too long to fit in the seal.
    const QString tooLong(60, QChar(u'社'));
    dialogs.queueOpenFileAnswer(
        listFile((QStringLiteral("株式会社山田商事\n") + tooLong + QStringLiteral("\n山田工業\n"))
                     .toUtf8()));
    form.plbCreateFromFileClick(nullptr);
    for (const char* name : {"株式会社山田商事", "山田工業"}) {
        const QImage seal(home.outputFolder() + QStringLiteral("/丸印_") + QString::fromUtf8(name) +
                          QStringLiteral(".png"));
        EXPECT_FALSE(seal.isNull()) << name;
        EXPECT_EQ(seal.width(), seal.height()) << name;
    }
    // The long name's file is not written.
    EXPECT_FALSE(QFileInfo::exists(home.outputFolder() + QStringLiteral("/丸印_") + tooLong +
                                   QStringLiteral(".png")));
    const auto reports = recorded(Kind::Information);
    ASSERT_FALSE(reports.empty());
    // The final report counts the skipped lines and names the line, 2 行目, the long name was on.
    EXPECT_TRUE(reports.back().text.contains(QStringLiteral("印影に収まらない名前の行 1 行")))
        << reports.back().text.toStdString();
    EXPECT_TRUE(reports.back().text.contains(QStringLiteral("2 行目")));
}

} // namespace
