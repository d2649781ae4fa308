// What a TplButton paints: ground, caption lines, picture and frame.
#include "ButtonTestSupport.h"

#include "controls/plButton.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace {

using namespace buttontest;

// --- Ground ---------------------------------------------------------------------

TEST(ButtonGround, GradientRowsUseIntegerSteps) {
    // With bsFlatNoFrame only the gradient shows: row y gets begin + (end − begin) × y div (height
    // − 1) in each channel, the division cutting toward zero, so row 1 is 255 − 2 = 253 and row 25
    // reaches exactly 0xC0.
    TplButton button; // 75 × 26, white to silver
    button.SetButtonStyle(bsFlatNoFrame);
    const QImage picture = shot(&button);
    EXPECT_EQ(rgb(picture, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(rgb(picture, 40, 1), 0xFDFDFDu);  // 255 + (-63 * 1) div 25
    EXPECT_EQ(rgb(picture, 40, 13), 0xDFDFDFu); // 255 + (-63 * 13) div 25 = 223
    EXPECT_EQ(rgb(picture, 74, 25), 0xC0C0C0u);
}

// A 20 × 11 button divides by 10: at row 3 red falls by 255 × 3 div 10 = 76 to 179 and green rises
// to 76, while blue, equal at both ends, stays 100. The mask 0xFFFFFF drops the alpha byte that
// qRgb sets.
TEST(ButtonGround, GradientRunsEachChannelOnItsOwn) {
    TplButton button;
    button.SetButtonStyle(bsFlatNoFrame);
    button.SetGradBeginColor(QColor(255, 0, 100));
    button.SetGradEndColor(QColor(0, 255, 100));
    button.resize(20, 11);
    const QImage picture = shot(&button);
    EXPECT_EQ(rgb(picture, 5, 0), 0xFF0064u);
    EXPECT_EQ(rgb(picture, 5, 3), qRgb(255 - 255 * 3 / 10, 255 * 3 / 10, 100) & 0xFFFFFFu);
    EXPECT_EQ(rgb(picture, 5, 10), 0x00FF64u);
}

// Paints the button onto a larger picture filled with blue.
QImage paintedOnBlue(TplButton& button, QSize size) {
    // Painting through PaintButton onto a larger blue image shows exactly which pixels the button
    // touches: anything it leaves alone stays blue.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter painter(&picture);
    button.PaintButton(painter);
    return picture;
}

// With one row, where height − 1 is zero, that row is the begin colour across the 75 columns while
// column 75 and row 1 stay blue; with no rows nothing is painted at all.
TEST(ButtonGround, OneRowHighIsTheBeginColourAndNoRowsDrawNothing) {
    TplButton button;
    button.SetButtonStyle(bsFlatNoFrame);
    button.SetGradBeginColor(Qt::red);
    button.resize(75, 1);
    QImage picture = paintedOnBlue(button, QSize(80, 3));
    EXPECT_EQ(rgb(picture, 0, 0), 0xFF0000u);
    EXPECT_EQ(rgb(picture, 74, 0), 0xFF0000u);
    EXPECT_EQ(rgb(picture, 75, 0), 0x0000FFu);
    EXPECT_EQ(rgb(picture, 10, 1), 0x0000FFu);

    button.resize(75, 0);
    picture = paintedOnBlue(button, QSize(80, 3));
    EXPECT_EQ(rgb(picture, 0, 0), 0x0000FFu);
    EXPECT_EQ(rgb(picture, 40, 0), 0x0000FFu);
}

// After makePlain the whole button, corners included, is Ground.
TEST(ButtonGround, FlatGroundInTheButtonsColour) {
    TplButton button;
    makePlain(&button);
    const QImage picture = shot(&button);
    EXPECT_EQ(rgb(picture, 0, 0), rgb(Ground));
    EXPECT_EQ(rgb(picture, 74, 25), rgb(Ground));
}

// --- Caption lines -------------------------------------------------------------------

struct CentringCase {
    const char* name;
    int height;
    const char* lineA;
    const char* lineB;
    int topA; // expected tops; only the lines that have text are drawn
    int topB;
};

void PrintTo(const CentringCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionCentring : public testing::TestWithParam<CentringCase> {};

// A font whose lines are 16 high keeps the expected tops exact; ASSERT ends the case if no such
// size exists. Each drawn line is centred on x 50 of the 100-wide button, and textPicture builds
// the expected picture from the same font.
TEST_P(CaptionCentring, PlacesTheLinesAtTheirTops) {
    const std::optional<QFont> font = fontOfHeight(16);
    ASSERT_TRUE(font) << "no font size gives lines 16 high";
    const CentringCase& c = GetParam();
    TplButton button;
    makePlain(&button);
    button.setFont(*font);
    button.resize(100, c.height);
    button.CaptionA()->SetCaption(QString::fromUtf8(c.lineA));
    button.CaptionB()->SetCaption(QString::fromUtf8(c.lineB));
    const QImage picture = shot(&button);

    std::vector<PlacedText> expected;
    const QFontMetrics metrics(*font);
    for (const auto& [text, top] : {std::pair(button.CaptionA()->Caption(), c.topA),
                                    std::pair(button.CaptionB()->Caption(), c.topB)})
        if (!text.isEmpty())
            expected.push_back({text, 50 - metrics.horizontalAdvance(text) / 2, top});
    EXPECT_EQ(picture, textPicture(button.size(), Ground, *font, expected));
    // Centring leaves CaptionVertCenter on but writes the top of the first drawn line into
    // CaptionTop.
    EXPECT_TRUE(button.CaptionVertCenter());
    const int storedTop = button.CaptionA()->Caption().isEmpty() ? c.topB : c.topA;
    EXPECT_EQ(button.CaptionTop(), storedTop);
}

// With the default line space of 4, two lines need 16 + 4 + 16 = 36 rows: in 50 rows line A starts
// at (50 − 36) div 2 = 7 and line B 20 below at 27; in 25 rows (25 − 36) div 2 cuts to −5, giving
// −5 and 15, so text may start above the button.
INSTANTIATE_TEST_SUITE_P(
    Button, CaptionCentring,
    testing::Values(CentringCase{"OneLine26High", 26, "作成", "", 6, 0},
                    CentringCase{"SecondLineAlone26High", 26, "", "作成", 0, 5},
                    CentringCase{"TwoLines50High", 50, "作成", "保存", 7, 27},
                    CentringCase{"TwoLines25High", 25, "作成", "保存", -5, 15}),
    caseName<CentringCase>);

// With a fixed top and an empty line A, line B takes line A's place at row 4 instead of 20 rows
// lower.
TEST(CaptionPlacement, FixedTopPutsALoneSecondLineThere) {
    const std::optional<QFont> font = fontOfHeight(16);
    ASSERT_TRUE(font);
    TplButton button;
    makePlain(&button);
    button.setFont(*font);
    button.resize(100, 26);
    button.SetCaptionTop(4);
    button.CaptionB()->SetCaption(QStringLiteral("作成"));
    const int left = 50 - QFontMetrics(*font).horizontalAdvance(QStringLiteral("作成")) / 2;
    EXPECT_EQ(shot(&button),
              textPicture(button.size(), Ground, *font, {{QStringLiteral("作成"), left, 4}}));
}

struct AlignmentCase {
    const char* name;
    TplBtnAlignment alignment;
    int left; // caption margins
    int right;
    std::function<int(int)> textLeft; // the text's left edge for text width w
};

void PrintTo(const AlignmentCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionAlignment : public testing::TestWithParam<AlignmentCase> {};

// A fixed top of 3 leaves only the horizontal placement to vary between rows.
TEST_P(CaptionAlignment, PlacesTheLineByItsMargins) {
    const std::optional<QFont> font = fontOfHeight(16);
    ASSERT_TRUE(font);
    const AlignmentCase& c = GetParam();
    TplButton button;
    makePlain(&button);
    button.setFont(*font);
    button.resize(120, 26);
    button.SetCaptionTop(3);
    button.CaptionA()->SetCaption(QStringLiteral("画像"));
    button.CaptionA()->SetAlignment(c.alignment);
    button.CaptionA()->SetLeft(c.left);
    button.CaptionA()->SetRight(c.right);
    const int w = QFontMetrics(*font).horizontalAdvance(QStringLiteral("画像"));
    EXPECT_EQ(shot(&button), textPicture(button.size(), Ground, *font,
                                         {{QStringLiteral("画像"), c.textLeft(w), 3}}));
}

// On a 120-wide button with margins 10 and 30: taLeft starts the text at 10 + 2 = 12, taRight ends
// it at 120 − 30 − 2 = 88, and taCenter puts it at 60 − w div 2 whatever the margins.
INSTANTIATE_TEST_SUITE_P(Button, CaptionAlignment,
                         testing::Values(AlignmentCase{"LeftUsesLeftMarginPlus2", taLeft, 10, 30,
                                                       [](int) { return 12; }},
                                         AlignmentCase{"RightUsesRightMarginMinus2", taRight, 10,
                                                       30, [](int w) { return 120 - 30 - 2 - w; }},
                                         AlignmentCase{"CenterIgnoresMargins", taCenter, 10, 30,
                                                       [](int w) { return 60 - w / 2; }}),
                         caseName<AlignmentCase>);

// The x of the first ink column of each of the four strokes of "｜｜｜｜".
std::vector<int> strokeStarts(const QImage& picture) {
    // A column counts as ink when any of its pixels has grey below 128; a stroke starts where an
    // ink column follows one without ink, so each of the four strokes gives one start.
    std::vector<int> starts;
    bool inInk = false;
    for (int x = 0; x < picture.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < picture.height() && !ink; ++y)
            ink = qGray(picture.pixel(x, y)) < 128;
        if (ink && !inInk)
            starts.push_back(x);
        inInk = ink;
    }
    return starts;
}

struct EvenCase {
    const char* name;
    int spare;             // free width W minus the text width
    std::vector<int> gaps; // extra pixels after the 1st, 2nd and 3rd character
};

void PrintTo(const EvenCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptionEven : public testing::TestWithParam<EvenCase> {};

TEST_P(CaptionEven, SpreadsTheSpareWidthOverTheGaps) {
    const std::optional<QFont> font = fontOfHeight(16);
    ASSERT_TRUE(font);
    const QString strokes = QStringLiteral("｜｜｜｜");
    const int advance = QFontMetrics(*font).horizontalAdvance(QStringLiteral("｜"));
    // The gap arithmetic below assumes the four strokes measure exactly four single advances.
    ASSERT_EQ(QFontMetrics(*font).horizontalAdvance(strokes), 4 * advance);

    TplButton button;
    makePlain(&button);
    button.setFont(*font);
    button.CaptionA()->SetCaption(strokes);
    button.CaptionA()->SetAlignment(taEven);
    button.CaptionA()->SetLeft(6);
    button.CaptionA()->SetRight(5);
    // W = Width - Left - Right - 4
    button.resize(4 * advance + GetParam().spare + 6 + 5 + 4, 26);

    // The width was chosen so the free width W is the text width plus spare; each start-to-start
    // distance is then one advance plus that gap's share of spare.
    const std::vector<int> starts = strokeStarts(shot(&button));
    ASSERT_EQ(starts.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(starts[i + 1] - starts[i], advance + GetParam().gaps[i]) << "gap " << i;
}

// The spare is split over the three gaps with the remainder going to the earlier ones: 11 gives 4,
// 4, 3, and a text five pixels too wide gives −2, −2, −1, so the characters overlap.
INSTANTIATE_TEST_SUITE_P(Button, CaptionEven,
                         testing::Values(EvenCase{"Spare9", 9, {3, 3, 3}},
                                         EvenCase{"Spare12", 12, {4, 4, 4}},
                                         EvenCase{"Spare11", 11, {4, 4, 3}},
                                         EvenCase{"TextWiderByFive", -5, {-2, -2, -1}}),
                         caseName<EvenCase>);

// Both buttons get the same left margin so only the alignment differs; a single character has no
// gap to spread over and is drawn as taCenter draws it.
TEST(CaptionEvenSingle, OneCharacterIsCentred) {
    const std::optional<QFont> font = fontOfHeight(16);
    ASSERT_TRUE(font);
    TplButton even;
    TplButton centred;
    for (TplButton* button : {&even, &centred}) {
        makePlain(button);
        button->setFont(*font);
        button->CaptionA()->SetCaption(QStringLiteral("印"));
        button->CaptionA()->SetLeft(3);
    }
    even.CaptionA()->SetAlignment(taEven);
    EXPECT_EQ(shot(&even), shot(&centred));
}

// Disabled, the text is drawn twice: white one pixel right and down, then grey 160 at its own
// place on top.
TEST(CaptionDisabled, EmbossesUnderTheDisabledLook) {
    const std::optional<QFont> font = fontOfHeight(16);
    ASSERT_TRUE(font);
    const QString text = QStringLiteral("作成");
    const int left = 50 - QFontMetrics(*font).horizontalAdvance(text) / 2;
    TplButton button;
    makePlain(&button);
    button.setFont(*font);
    button.resize(100, 26);
    button.SetCaptionTop(4);
    button.CaptionA()->SetCaption(text);
    button.setEnabled(false);
    EXPECT_EQ(shot(&button), textPicture(button.size(), Ground, *font,
                                         {{text, left + 1, 5, QColor(255, 255, 255)},
                                          {text, left, 4, QColor(160, 160, 160)}}));

    // Without HasFocus and DisableImage a disabled button looks enabled.
    button.SetHasFocus(false);
    EXPECT_EQ(shot(&button), textPicture(button.size(), Ground, *font, {{text, left, 4}}));
    // With DisableImage on, the disabled button no longer matches the plain enabled text.
    button.SetDisableImage(true);
    EXPECT_NE(shot(&button), textPicture(button.size(), Ground, *font, {{text, left, 4}}));
}

// --- Picture ----------------------------------------------------------------------------

// 3 × 2: black, white, red on top; blue, green, grey below.
QImage sampleBitmap() {
    // Six distinct colours let each probe tell both where a pixel landed and how greying mapped
    // it.
    QImage bitmap(3, 2, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(0, 0, 0));
    bitmap.setPixel(1, 0, qRgb(255, 255, 255));
    bitmap.setPixel(2, 0, qRgb(255, 0, 0));
    bitmap.setPixel(0, 1, qRgb(0, 0, 255));
    bitmap.setPixel(1, 1, qRgb(0, 255, 0));
    bitmap.setPixel(2, 1, qRgb(30, 60, 90));
    return bitmap;
}

TplButton* pictureButton(QWidget* parent, const TPicture& picture) {
    auto* button = new TplButton(parent);
    makePlain(button);
    button->Image()->SetVisible(true);
    button->Image()->SetPicture(picture);
    // The image goes to (10, 5); by the setter rules SetLeft and SetTop also turn off horizontal
    // and vertical centring, so it stays there.
    button->Image()->SetLeft(10);
    button->Image()->SetTop(5);
    return button;
}

// Greying maps each pixel to (r + g + b) div 3 div 2 + 120 in all channels: black gives 120, white
// 127 + 120 = 247.
TEST(ButtonPicture, BitmapAtItsPlaceAndGreyedWhenDisabled) {
    TPicture picture;
    picture.SetBitmap(sampleBitmap());
    QWidget parent;
    TplButton* button = pictureButton(&parent, picture);
    QImage shown = shot(button);
    EXPECT_EQ(rgb(shown, 10, 5), 0x000000u);
    EXPECT_EQ(rgb(shown, 12, 5), 0xFF0000u);
    EXPECT_EQ(rgb(shown, 10, 6), 0x0000FFu);
    EXPECT_EQ(rgb(shown, 9, 5), rgb(Ground));

    button->setEnabled(false);
    shown = shot(button);
    EXPECT_EQ(rgb(shown, 10, 5), 0x787878u); // 120: black
    EXPECT_EQ(rgb(shown, 11, 5), 0xF7F7F7u); // 247: white
    EXPECT_EQ(rgb(shown, 12, 5), 0xA2A2A2u); // 85 div 2 + 120 = 162
    EXPECT_EQ(rgb(shown, 12, 6), 0x969696u); // (180 div 3) div 2 + 120 = 150
}

// Three rows sweep grey, mixed and crossed channels over 256 columns; every greyed pixel must be a
// true grey, and the extremes must be exactly 120 and 247, from the black and white ends of the
// first row.
TEST(ButtonPicture, GreyedCopyStaysBetween120And247) {
    QImage bitmap(256, 3, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        bitmap.setPixel(x, 0, qRgb(x, x, x));
        bitmap.setPixel(x, 1, qRgb(x, 255 - x, x / 2));
        bitmap.setPixel(x, 2, qRgb(255 - x, 0, x));
    }
    TPicture picture;
    picture.SetBitmap(bitmap);
    QWidget parent;
    TplButton* button = pictureButton(&parent, picture);
    button->resize(300, 26);
    button->Image()->SetLeft(0);
    button->setEnabled(false);
    const QImage shown = shot(button);
    int lowest = 255;
    int highest = 0;
    for (int y = 5; y < 8; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb p = shown.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            lowest = std::min(lowest, qRed(p));
            highest = std::max(highest, qRed(p));
        }
    EXPECT_EQ(lowest, 120);
    EXPECT_EQ(highest, 247);
}

// The transparent colour is the bottom-left pixel, blue at (0, 1), so button pixel (10, 6) shows
// Ground while its green neighbour is drawn.
TEST(ButtonPicture, TransParentLeavesOutTheBottomLeftColour) {
    TPicture picture;
    picture.SetBitmap(sampleBitmap()); // bottom-left is blue
    QWidget parent;
    TplButton* button = pictureButton(&parent, picture);
    button->Image()->SetTransParent(true);
    QImage shown = shot(button);
    EXPECT_EQ(rgb(shown, 10, 6), rgb(Ground));
    EXPECT_EQ(rgb(shown, 11, 6), 0x00FF00u);

    // Greyed, the bottom-left grey is left out instead.
    button->setEnabled(false);
    // Black at (10, 5) still greys to 0x787878, so only the bottom-left colour is dropped.
    shown = shot(button);
    EXPECT_EQ(rgb(shown, 10, 6), rgb(Ground));
    EXPECT_EQ(rgb(shown, 10, 5), 0x787878u);
}

// An icon's alpha decides what is drawn, greyed or not: the transparent border, out to (17, 12),
// keeps Ground, and the red square greys to 162 like a red bitmap pixel.
TEST(ButtonPicture, IconKeepsItsTransparencyAlsoWhenDisabled) {
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            icon.setPixel(x, y, qRgb(255, 0, 0));
    TPicture picture;
    picture.SetIcon(icon);
    QWidget parent;
    TplButton* button = pictureButton(&parent, picture);
    QImage shown = shot(button);
    EXPECT_EQ(rgb(shown, 10, 5), rgb(Ground));
    EXPECT_EQ(rgb(shown, 13, 8), 0xFF0000u);

    button->setEnabled(false);
    shown = shot(button);
    EXPECT_EQ(rgb(shown, 10, 5), rgb(Ground));
    EXPECT_EQ(rgb(shown, 17, 12), rgb(Ground));
    EXPECT_EQ(rgb(shown, 13, 8), 0xA2A2A2u);
}

// A picture set through SetOther paints exactly like a button with no picture.
TEST(ButtonPicture, OtherKindsOfGraphicDrawNothing) {
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(Qt::red);
    TPicture picture;
    picture.SetOther(png);
    QWidget parent;
    TplButton* button = pictureButton(&parent, picture);
    TplButton plain;
    makePlain(&plain);
    EXPECT_EQ(shot(button), shot(&plain));
}

// A 10 × 6 bitmap on 75 × 26: Top becomes (26 − 6) div 2 = 10 and Left (75 − 10) div 2 = 32, cut
// from 32.5, so red spans columns 32 to 41 and rows 10 to 15.
TEST(ButtonPicture, CentringWritesThePositionAndKeepsTheFlags) {
    QImage bitmap(10, 6, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    TPicture picture;
    picture.SetBitmap(bitmap);
    QWidget parent;
    TplButton* button = pictureButton(&parent, picture);
    button->Image()->SetVertCenter(true);
    button->Image()->SetHorzCenter(true);
    button->resize(75, 26);
    const QImage shown = shot(button);
    EXPECT_EQ(button->Image()->Top(), 10);  // (26 - 6) div 2
    EXPECT_EQ(button->Image()->Left(), 32); // (75 - 10) div 2 = 32
    EXPECT_TRUE(button->Image()->VertCenter());
    EXPECT_TRUE(button->Image()->HorzCenter());
    EXPECT_EQ(rgb(shown, 32, 10), 0xFF0000u);
    EXPECT_EQ(rgb(shown, 41, 15), 0xFF0000u);
    EXPECT_EQ(rgb(shown, 31, 10), rgb(Ground));

    // Switching centring off keeps the last computed place.
    button->Image()->SetVertCenter(false);
    // With vertical centring off, growing to 40 rows, where centring would give 17, leaves Top at
    // 10; the shot forces a paint so any recomputation would show.
    button->resize(75, 40);
    (void)shot(button);
    EXPECT_EQ(button->Image()->Top(), 10);
}

} // namespace
