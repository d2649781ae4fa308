/*
 * Tests the main seal-creation window that createWindows builds. They cover its fixed layout,
 * fonts, colours, captions, format list, tab order, the name edit's length limit, drawing a seal
 * by Enter, the create button or CreateSign, errors on empty or blank names, and the preview's
 * context menu. Each test gets a fresh window from MainWindow, shown and active. Message boxes go
 * to RecordingDialogs, so they appear as entries to count and compare. The parameterised suites
 * find controls by name through one map. Colours and centring are checked by rendering widgets
 * into images and reading pixels.
 */
#include "app/FmCreateSign.h"
#include "app/FmSplash.h"
#include "app/Startup.h"
#include "controls/plButton.h"
#include "platform/ImageView.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TypeText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = RecordingDialogs::Kind;

// Each test gets its own window. owner is declared before form, and members are set up in
// declaration order, so the form reference binds to a window that already exists.
struct MainWindow : testing::Test {
    RecordingDialogs dialogs;
    // createWindows also sets the globals Fm_CreateSign and Fm_Splash, which
    // StartUpMakesTheHiddenProgressWindow checks.
    std::unique_ptr<TFm_CreateSign> owner = createWindows(dialogs);
    TFm_CreateSign& form = *owner;

    // The window is activated and the test waits for it, so keyboard focus is real. The focus, Tab
    // and key-click tests depend on that.
    MainWindow() {
        form.show();
        QApplication::setActiveWindow(&form);
        (void)QTest::qWaitForWindowActive(&form);
    }

    // Clearing first makes each call replace the name instead of adding to it. typeText then
    // enters the name one character at a time, as a user would.
    void typeName(const QString& name) {
        form.Edt_Name->clear();
        typeText(form.Edt_Name, name);
    }

    void pressEnter() { QTest::keyClick(form.Edt_Name, Qt::Key_Return); }

    // The point (30,15) lies inside the create button's 71x32 area.
    void clickCreate() { QTest::mouseClick(form.plb_IMCreate, Qt::LeftButton, {}, QPoint(30, 15)); }
};

struct LayoutCase {
    const char* control;
    QRect geometry;
};

class Layout : public MainWindow, public testing::WithParamInterface<LayoutCase> {};

// at() throws std::out_of_range for a name that is not in the map. A misspelt case therefore fails
// loudly instead of reaching a null widget.
QWidget* control(TFm_CreateSign& form, const std::string& name) {
    const std::map<std::string, QWidget*> controls = {
        {"IM_Hedder", form.IM_Hedder},
        {"IM_Logo", form.IM_Logo},
        {"Pnl_ThemeColorBar", form.Pnl_ThemeColorBar},
        {"plb_IMCreate", form.plb_IMCreate},
        {"Edt_Name", form.Edt_Name},
        {"Label1", form.Label1},
        {"plb_Save", form.plb_Save},
        {"plbCreateFromFile", form.plbCreateFromFile},
        {"pnlIMBG", form.pnlIMBG},
        {"IM2", form.IM2},
        {"Label2", form.Label2},
        {"cmbExt", form.cmbExt},
        {"Label3", form.Label3},
    };
    return controls.at(name);
}

TEST_P(Layout, ControlSitsAtItsPlace) {
    // geometry() is relative to the parent widget. So IM2's case {32,12,...} places it inside
    // pnlIMBG, not inside the form.
    EXPECT_EQ(control(form, GetParam().control)->geometry(), GetParam().geometry);
}

INSTANTIATE_TEST_SUITE_P(Controls, Layout,
                         testing::Values(LayoutCase{"IM_Hedder", {0, 0, 370, 40}},
                                         LayoutCase{"IM_Logo", {267, 5, 98, 16}},
                                         LayoutCase{"Label1", {22, 71, 30, 19}},
                                         LayoutCase{"Label2", {22, 121, 60, 19}},
                                         LayoutCase{"Label3", {22, 253, 60, 19}},
                                         LayoutCase{"Pnl_ThemeColorBar", {0, 40, 379, 5}},
                                         LayoutCase{"plb_IMCreate", {270, 67, 71, 32}},
                                         LayoutCase{"Edt_Name", {102, 69, 165, 29}},
                                         LayoutCase{"plb_Save", {195, 300, 146, 32}},
                                         LayoutCase{"plbCreateFromFile", {31, 300, 146, 32}},
                                         LayoutCase{"pnlIMBG", {102, 119, 165, 114}},
                                         LayoutCase{"IM2", {32, 12, 100, 89}},
                                         LayoutCase{"cmbExt", {102, 253, 165, 23}}));

TEST_F(MainWindow, WindowHasItsCaptionSizeAndFixedFrame) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("印鑑画像作成"));
    EXPECT_EQ(form.size(), QSize(370, 347));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowIcon().isNull());
    // IM2 sits inside the panel, which is why its layout case is measured from the panel.
    EXPECT_EQ(form.IM2->parentWidget(), form.pnlIMBG);
}

TEST_F(MainWindow, TextsAndPictures) {
    EXPECT_EQ(form.Label1->text(), QStringLiteral("苗字"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("印鑑画像"));
    EXPECT_EQ(form.Label3->text(), QStringLiteral("出力形式"));
    EXPECT_EQ(form.plb_IMCreate->CaptionA()->Caption(), QStringLiteral("作成"));
    EXPECT_EQ(form.plb_Save->CaptionA()->Caption(), QStringLiteral("画像保存"));
    EXPECT_EQ(form.plbCreateFromFile->CaptionA()->Caption(), QStringLiteral("ファイルから生成"));
    EXPECT_TRUE(form.IM_Hedder->isVisible());
    EXPECT_EQ(form.IM_Hedder->image().size(), QSize(370, 40));
    EXPECT_TRUE(form.IM_Hedder->image().hasAlphaChannel());
    EXPECT_EQ(form.IM_Logo->image().size(), QSize(98, 16));
    EXPECT_EQ(form.IM_Logo->image().depth(), 32);
}

struct FontCase {
    const char* control;
    const char* family;
    int pixelSize;
};

class Fonts : public MainWindow, public testing::WithParamInterface<FontCase> {};

// The cases give sizes in pixels. A font set in points would report -1 from pixelSize() and fail
// here.
TEST_P(Fonts, ControlHasItsOwnFont) {
    const QFont font = control(form, GetParam().control)->font();
    // The family names are UTF-8 char strings, some of them Japanese, so they are decoded before
    // comparing.
    EXPECT_EQ(font.family(), QString::fromUtf8(GetParam().family));
    EXPECT_EQ(font.pixelSize(), GetParam().pixelSize);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Fonts,
    testing::Values(FontCase{"Label1", "Meiryo UI", 15}, FontCase{"Label2", "Meiryo UI", 15},
                    FontCase{"Label3", "Meiryo UI", 15}, FontCase{"Edt_Name", "メイリオ", 15},
                    FontCase{"plb_IMCreate", "メイリオ", 15}, FontCase{"plb_Save", "メイリオ", 15},
                    FontCase{"plbCreateFromFile", "メイリオ", 15},
                    FontCase{"cmbExt", "ＭＳ Ｐゴシック", 15},
                    FontCase{"pnlIMBG", "ＭＳ Ｐゴシック", 12}));

// The widget is rendered over a magenta fill and the alpha byte is masked off. A spot the widget
// leaves unpainted stays magenta and fails every colour comparison below.
QRgb shownColour(QWidget* widget, QPoint at) {
    QImage shot(widget->size(), QImage::Format_RGB32);
    shot.fill(Qt::magenta);
    widget->render(&shot);
    return shot.pixel(at) & 0xFFFFFF;
}

TEST_F(MainWindow, PanelsAndButtonsAreFilledWithTheirColours) {
    EXPECT_EQ(shownColour(&form, QPoint(5, 200)), 0xF0F0F0u);                  // clBtnFace
    EXPECT_EQ(shownColour(form.Pnl_ThemeColorBar, QPoint(100, 2)), 0x000000u); // clBackground
    EXPECT_EQ(shownColour(form.pnlIMBG, QPoint(10, 60)), 0xFFFFFFu);           // clWindow
    // Each button is sampled 6 pixels above its bottom edge: inside its face, below the caption.
    for (TplButton* button : {form.plb_IMCreate, form.plb_Save, form.plbCreateFromFile})
        EXPECT_EQ(shownColour(button, QPoint(5, button->height() - 6)), 0xE6E6E6u);
    EXPECT_EQ(form.plb_Save->cursor().shape(), Qt::PointingHandCursor);
}

// The rows a button's caption inks (its dark pixels inside the frame), from the top.
std::pair<int, int> captionRows(TplButton* button) {
    QImage shot(button->size(), QImage::Format_RGB32);
    button->render(&shot);
    // top starts past the last row and bottom before the first. A button with no dark pixel
    // therefore returns bottom < top, which the caller asserts against.
    int top = shot.height(), bottom = -1;
    // Two rows and three columns are skipped at each edge, so the button's frame is never counted
    // as ink.
    for (int y = 2; y < shot.height() - 2; ++y)
        for (int x = 3; x < shot.width() - 3; ++x)
            if (qGray(shot.pixel(x, y)) < 96) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

TEST_F(MainWindow, TheCommandButtonsCaptionsSitInTheMiddle) {
    for (TplButton* button : {form.plb_IMCreate, form.plb_Save, form.plbCreateFromFile}) {
        SCOPED_TRACE(button->CaptionA()->Caption().toStdString());
        const auto [top, bottom] = captionRows(button);
        ASSERT_GE(bottom, top) << "the caption is drawn";
        // As much room above the characters as below, to a pixel.
        const int above = top;
        // Worked example: for a 32-pixel button with ink on rows 10 to 21, above is 10 and below
        // is 32-1-21 = 10. A difference of up to 2 still passes.
        const int below = button->height() - 1 - bottom;
        EXPECT_LE(std::abs(above - below), 2) << "above " << above << ", below " << below;
    }
}

TEST_F(MainWindow, FormatListStartsOnJpgAndOffersTheThreePictureFormatsFirst) {
    const QStringList expected = {QStringLiteral("JPG"), QStringLiteral("PNG"),
                                  QStringLiteral("BMP"), QStringLiteral("透過PNG"),
                                  QStringLiteral("SVG"), QStringLiteral("PDF")};
    // This is an ASSERT so the loop below never indexes expected past its end when the counts
    // differ.
    ASSERT_EQ(form.cmbExt->count(), expected.size());
    for (int i = 0; i < form.cmbExt->count(); ++i)
        EXPECT_EQ(form.cmbExt->itemText(i), expected[i]);
    EXPECT_FALSE(form.cmbExt->isEditable());
    EXPECT_EQ(form.cmbExt->currentText(), QStringLiteral("JPG"));
}

TEST_F(MainWindow, StartsWithFocusInTheNameEditAndAnEmptyPreview) {
    EXPECT_TRUE(form.Edt_Name->hasFocus());
    EXPECT_TRUE(form.Edt_Name->text().isEmpty());
    EXPECT_FALSE(form.IM2->hasImage());
}

TEST_F(MainWindow, StartUpMakesTheHiddenProgressWindow) {
    EXPECT_EQ(Fm_CreateSign, &form);
    ASSERT_NE(Fm_Splash, nullptr);
    EXPECT_FALSE(Fm_Splash->isVisible());
}

TEST_F(MainWindow, TabMovesBetweenTheNameEditAndTheFormatListOnly) {
    // Focus starts in the name edit, so one Tab must reach cmbExt. A second Tab must come straight
    // back, skipping every button.
    QTest::keyClick(&form, Qt::Key_Tab);
    EXPECT_TRUE(form.cmbExt->hasFocus());
    QTest::keyClick(form.cmbExt, Qt::Key_Tab);
    EXPECT_TRUE(form.Edt_Name->hasFocus());
}

struct EditCase {
    const char* label;
    // The steps run in field order: set before, place the cursor, select, type, then paste.
    QString before;   // the edit's text first
    int cursor;       // where the cursor then stands
    int selected;     // how many units from the cursor on are selected
    QString typed;    // typed character by character
    QString inserted; // then inserted at once, as a paste
    QString expected;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.label;
}

class NameEditLimit : public MainWindow, public testing::WithParamInterface<EditCase> {};

// Five characters as a user sees them. A surrogate pair, a base letter with its combining mark, or
// a base with a variation selector each counts as one.
TEST_P(NameEditLimit, TakesFiveCharactersAsAUserSeesThem) {
    const EditCase& c = GetParam();
    form.Edt_Name->setText(c.before);
    form.Edt_Name->setCursorPosition(c.cursor);
    if (c.selected > 0)
        form.Edt_Name->setSelection(c.cursor, c.selected);
    typeText(form.Edt_Name, c.typed);
    if (!c.inserted.isEmpty())
        form.Edt_Name->insert(c.inserted);
    const QString text = form.Edt_Name->text();
    EXPECT_EQ(text, c.expected);
    // A high surrogate must be followed by a low one, and a low one must follow a high one. This
    // catches a cut through 𠮷 even if the expected text were wrong too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool paired =
            text[i].isHighSurrogate()
                ? i + 1 < text.size() && text[i + 1].isLowSurrogate()
                : !text[i].isLowSurrogate() || (i > 0 && text[i - 1].isHighSurrogate());
        EXPECT_TRUE(paired) << "half a character at " << i;
    }
}

// Paste over a selection, worked through: 山田山田山 with 田山 selected leaves 3 characters, so 2 fit.
// Only 山田 of 山田山 goes in, giving 山+山田+田山 = 山山田田山. Likewise 佐々木一 has room for one, so 田中 becomes 田.
// 葛 with its selector and 城一二三 make five, so all of it is kept.
INSTANTIATE_TEST_SUITE_P(
    Names, NameEditLimit,
    testing::Values(EditCase{"six typed",
                             {},
                             0,
                             0,
                             QStringLiteral("勅使河原一郎"),
                             {},
                             QStringLiteral("勅使河原一")},
                    EditCase{"characters of two units",
                             {},
                             0,
                             0,
                             {},
                             QStringLiteral("𠮷𠮷𠮷𠮷𠮷𠮷"),
                             QStringLiteral("𠮷𠮷𠮷𠮷𠮷")},
                    EditCase{
                        "emoji", {}, 0, 0, QStringLiteral("😀😀😀😀😀😀"), {}, QStringLiteral("😀😀😀😀😀")},
                    EditCase{"a paste cut to what fits",
                             QStringLiteral("佐々木一"),
                             4,
                             0,
                             {},
                             QStringLiteral("田中"),
                             QStringLiteral("佐々木一田")},
                    EditCase{"a paste in the middle",
                             QStringLiteral("山田"),
                             1,
                             0,
                             {},
                             QStringLiteral("𠮷𠮷𠮷𠮷"),
                             QStringLiteral("山𠮷𠮷𠮷田")},
                    EditCase{"a paste over a selection that repeats what is around it",
                             QStringLiteral("山田山田山"),
                             1,
                             2,
                             {},
                             QStringLiteral("山田山"),
                             QStringLiteral("山山田田山")},
                    EditCase{"a full edit takes nothing more",
                             QStringLiteral("山田太郎一"),
                             2,
                             0,
                             QStringLiteral("x"),
                             {},
                             QStringLiteral("山田太郎一")},
                    EditCase{"a base with its mark is one character",
                             {},
                             0,
                             0,
                             {},
                             QStringLiteral("か\u3099き\u3099く\u3099け\u3099こ\u3099さ\u3099"),
                             QStringLiteral("か\u3099き\u3099く\u3099け\u3099こ\u3099")},
                    EditCase{"a variation sequence is one character",
                             {},
                             0,
                             0,
                             {},
                             QStringLiteral("葛\U000E0102城一二三"),
                             QStringLiteral("葛\U000E0102城一二三")}));

TEST_F(MainWindow, EnterInTheNameEditDrawsTheSealAndIsPassedOn) {
    // The spy checks that the window's own handling of Enter still lets the edit emit
    // returnPressed.
    QSignalSpy editSawEnter(form.Edt_Name, &QLineEdit::returnPressed);
    typeName(QStringLiteral("山田"));
    pressEnter();
    ASSERT_TRUE(form.IM2->hasImage());
    EXPECT_EQ(form.IM2->image().height(), 90);
    EXPECT_EQ(editSawEnter.count(), 1);
    // A valid name must draw without showing any message box.
    EXPECT_TRUE(dialogs.entries().empty());
    // The preview shows the seal slightly reduced and centred.
    const QRect shown = form.IM2->imageRect();
    // The 90-pixel seal is shown at 89 pixels. 49 is QRect::center of columns 0 to 99, the middle
    // of IM2's 100-pixel width.
    EXPECT_EQ(shown.height(), 89);
    EXPECT_EQ(shown.center().x(), 49);
}

TEST_F(MainWindow, CreateButtonDrawsRedInkIntoThePreview) {
    typeName(QStringLiteral("山田"));
    clickCreate();
    ASSERT_TRUE(form.IM2->hasImage());
    // The whole panel is rendered, so only ink the user would actually see in the preview is
    // counted.
    QImage shot(form.pnlIMBG->size(), QImage::Format_RGB32);
    form.pnlIMBG->render(&shot);
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 80)
                ++red;
    EXPECT_GT(red, 200);
}

TEST_F(MainWindow, EmptyNameShowsItsErrorAndLeavesThePreviewAlone) {
    typeName(QStringLiteral("森"));
    clickCreate();
    const QImage before = form.IM2->image();
    ASSERT_FALSE(before.isNull());

    form.Edt_Name->clear();
    // With the edit empty, the click and the Enter each report the error once. That makes exactly
    // two entries, both errors with the same text.
    clickCreate();
    pressEnter();
    ASSERT_EQ(dialogs.entries().size(), 2u);
    for (const auto& entry : dialogs.entries()) {
        EXPECT_EQ(entry.kind, Kind::Error);
        EXPECT_EQ(entry.text, QStringLiteral("苗字を入力してください。"));
    }
    EXPECT_EQ(form.IM2->image(), before);
}

TEST_F(MainWindow, ABlankNameIsNoNameAndLeavesThePreviewAlone) {
    typeName(QStringLiteral("森"));
    clickCreate();
    const QImage before = form.IM2->image();
    ASSERT_FALSE(before.isNull());

    // Spaces, an ideographic space, a zero-width space, and a space with a tab must each count as
    // no name.
    for (const QString& blank : {QStringLiteral("  "), QStringLiteral("　"),
                                 QStringLiteral("\u200B"), QStringLiteral(" \t")}) {
        // Entries are cleared each round so every blank name must give exactly one box.
        dialogs.clear();
        form.Edt_Name->setText(blank);
        clickCreate();
        ASSERT_EQ(dialogs.entries().size(), 1u);
        EXPECT_EQ(dialogs.entries()[0].kind, Kind::Error);
        EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("苗字を入力してください。"));
        EXPECT_EQ(form.IM2->image(), before);
    }
}

TEST_F(MainWindow, ADecomposedNameDrawsLikeItsComposedForm) {
    // か followed by a combining voiced mark must draw exactly the same pixels as the precomposed
    // が.
    typeName(QStringLiteral("か\u3099た"));
    clickCreate();
    const QImage decomposed = form.IM2->image();
    typeName(QStringLiteral("がた"));
    clickCreate();
    EXPECT_EQ(decomposed, form.IM2->image());
}

TEST_F(MainWindow, CreateSignFailureKeepsThePreview) {
    form.CreateSign(QStringLiteral("森"), false);
    const QImage before = form.IM2->image();
    // Called directly, a blank name throws instead of showing a box, and the preview drawn for 森
    // stays in place.
    EXPECT_THROW(form.CreateSign(QStringLiteral(" "), false), std::exception);
    EXPECT_EQ(form.IM2->image(), before);
}

TEST_F(MainWindow, CreateSignReturnsThePreviewPicture) {
    // The returned picture must equal the one placed in the preview, 90 pixels high.
    const QImage seal = form.CreateSign(QStringLiteral("山田"), true);
    EXPECT_EQ(seal, form.IM2->image());
    EXPECT_EQ(seal.height(), 90);
}

TEST_F(MainWindow, PreviewContextMenuHasTheBoldCopyItemTheSealSettingsAndStamping) {
    const QList<QAction*> actions = form.PPM_ImgCopy->actions();
    // Exactly four entries in order: copy, separator, seal settings, stamping.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0], form.ImgClipCopy);
    EXPECT_EQ(form.ImgClipCopy->text(), QStringLiteral("クリップボードコピー"));
    // QMenu draws its default action in bold, so this check is what makes the copy item bold.
    EXPECT_EQ(form.PPM_ImgCopy->defaultAction(), form.ImgClipCopy);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2], form.SealSettingsItem);
    EXPECT_EQ(form.SealSettingsItem->text(), QStringLiteral("印影の設定..."));
    // QKeySequence::toString gives the portable text, so "Ctrl+," reads the same on every
    // platform.
    EXPECT_EQ(form.SealSettingsItem->shortcut().toString(), QStringLiteral("Ctrl+,"));
    EXPECT_EQ(actions[3], form.StampDocumentItem);
    EXPECT_EQ(form.StampDocumentItem->text(), QStringLiteral("文書に押印..."));
    EXPECT_EQ(form.StampDocumentItem->shortcut().toString(), QStringLiteral("Ctrl+D"));
}

TEST_F(MainWindow, RightClickOnThePanelOrThePreviewOpensTheMenu) {
    // Both pointers are cast to QWidget* so the initializer list has a single element type.
    for (QWidget* target : {static_cast<QWidget*>(form.pnlIMBG), static_cast<QWidget*>(form.IM2)}) {
        QSignalSpy spy(target, &QWidget::customContextMenuRequested);
        // A context-menu event emits customContextMenuRequested only when the widget's policy is
        // Qt::CustomContextMenu. A count of 1 therefore checks that policy on both widgets.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        EXPECT_EQ(spy.count(), 1);
        EXPECT_TRUE(form.PPM_ImgCopy->isVisible());
        // The menu is hidden so the next target's visibility check proves its own event opened it.
        form.PPM_ImgCopy->hide();
    }
}

} // namespace
