// The frames of TplButton, its pressed look and the rounded outline and
// window shape.
#include "ButtonTestSupport.h"

#include "controls/plButton.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace buttontest;

// Frame colours as 0xRRGGBB values with no alpha byte, the form in which every expectation here
// compares rgb() results.
constexpr QRgb Light3D = 0xE3E3E3;
constexpr QRgb Highlight = 0xFFFFFF;
constexpr QRgb Shadow = 0xA0A0A0;
constexpr QRgb DarkShadow = 0x696969;
constexpr QRgb Face = 0xF0F0F0;
constexpr QRgb Grey80 = 0x808080;
// G is the ground colour in the same form; a probe sees it wherever no ring is drawn, so the
// FlatNoFrame row expects it at every point.
const QRgb G = rgb(Ground);

// One row of the frame table: style and frame type pick the drawing, pressed holds a left press
// while the picture is taken, and the seven colours are what the probes in the test expect.
struct FrameCase {
    const char* name;
    TplButtonStyle style;
    TplBtnFrameType frameType;
    bool pressed;
    // outer top-left, outer bottom-right, inner top-left, inner bottom-right,
    // top-right corner, bottom-left corner, first pixel inside both rings
    QRgb outerTL, outerBR, innerTL, innerBR, topRight, bottomLeft, inside;
};

// googletest finds this through argument-dependent lookup, so a failure names the row instead of
// dumping the struct's bytes.
void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

class Frame : public testing::TestWithParam<FrameCase> {};

// A 40 × 20 button is probed on two rings: the outer one at x 0 or 39 and y 0 or 19, the inner one
// a pixel further in. Mid-edge points check that each side keeps one colour, (39, 0) and (0, 19)
// check which ring owns the two mixed corners, and (2, 2) and (37, 17) check that the fill starts
// right inside both rings.
TEST_P(Frame, DrawsTheRingsOfItsStyle) {
    const FrameCase& c = GetParam();
    ShownForm shown;
    auto* button = new TplButton(&shown.form);
    // Without gradation the fill is the single Ground colour, which is what lets the inside probes
    // expect G.
    button->SetGradation(false);
    button->SetColor(Ground);
    button->SetButtonStyle(c.style);
    button->SetFlatFrameType(c.frameType);
    button->setGeometry(10, 10, 40, 20);
    button->show();
    // The press at (20, 10) is still held when shot() runs, so the pressed look is what gets
    // captured; the release at the end closes it.
    if (c.pressed)
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 10));
    const QImage p = shot(button);
    EXPECT_EQ(rgb(p, 0, 0), c.outerTL);
    EXPECT_EQ(rgb(p, 20, 0), c.outerTL);
    EXPECT_EQ(rgb(p, 0, 10), c.outerTL);
    EXPECT_EQ(rgb(p, 39, 19), c.outerBR);
    EXPECT_EQ(rgb(p, 20, 19), c.outerBR);
    EXPECT_EQ(rgb(p, 39, 10), c.outerBR);
    EXPECT_EQ(rgb(p, 1, 1), c.innerTL);
    EXPECT_EQ(rgb(p, 20, 1), c.innerTL);
    EXPECT_EQ(rgb(p, 38, 18), c.innerBR);
    EXPECT_EQ(rgb(p, 1, 10), c.innerTL);
    EXPECT_EQ(rgb(p, 38, 10), c.innerBR);
    EXPECT_EQ(rgb(p, 39, 0), c.topRight);
    EXPECT_EQ(rgb(p, 0, 19), c.bottomLeft);
    EXPECT_EQ(rgb(p, 2, 2), c.inside);
    EXPECT_EQ(rgb(p, 37, 17), c.inside);
    if (c.pressed)
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 10));
}

// In every row topRight and bottomLeft equal outerBR, so the outer bottom-right colour wins both
// mixed corners. NormalPressed trades the bevel for plain Shadow and Grey80 rings, while
// FlatPressedKeepsItsFrame expects the same colours as FlatBump.
INSTANTIATE_TEST_SUITE_P(
    Button, Frame,
    testing::Values(FrameCase{"NormalRaised", bsNormal, bffFlat, false, Light3D, DarkShadow,
                              Highlight, Shadow, DarkShadow, DarkShadow, G},
                    FrameCase{"NormalPressed", bsNormal, bffFlat, true, Shadow, Shadow, Grey80,
                              Grey80, Shadow, Shadow, G},
                    FrameCase{"FlatFlat", bsFlat, bffFlat, false, Shadow, Shadow, Face, Face,
                              Shadow, Shadow, G},
                    FrameCase{"FlatEtched", bsFlat, bffEtched, false, Shadow, Highlight, Highlight,
                              Shadow, Highlight, Highlight, G},
                    FrameCase{"FlatBump", bsFlat, bffBump, false, Light3D, DarkShadow, DarkShadow,
                              Light3D, DarkShadow, DarkShadow, G},
                    FrameCase{"FlatPressedKeepsItsFrame", bsFlat, bffBump, true, Light3D,
                              DarkShadow, DarkShadow, Light3D, DarkShadow, DarkShadow, G},
                    FrameCase{"FlatNoFrame", bsFlatNoFrame, bffFlat, false, G, G, G, G, G, G, G}),
    caseName<FrameCase>);

// --- Pressed look ----------------------------------------------------------------

struct PressedButton : ShownForm, testing::Test {
    // ShownForm is a base, so form is built before this member and can be its parent; as parent
    // the form also deletes the button.
    TplButton* button = new TplButton(&form);

    PressedButton() {
        button->SetGradation(false);
        button->SetColor(Ground);
        button->SetButtonStyle(bsRoundRect);
        // A fixed caption top, which also turns vertical centring off, keeps the text at a known
        // row so a one-pixel shift shows.
        button->SetCaptionTop(4);
        button->CaptionA()->SetCaption(QStringLiteral("画像保存"));
        button->setGeometry(20, 20, 146, 32);
        button->show();
    }

    // The inside of the button, away from the frame, moved by (dx, dy).
    QImage inside(const QImage& picture, int d) const {
        // For a 146 × 32 button the copy is 138 × 24 from (3, 3), or from (4, 4) when d is 1;
        // comparing inside(down, 1) with inside(up, 0) checks that the pressed content is the
        // raised content moved one pixel right and down.
        return picture.copy(QRect(3 + d, 3 + d, button->width() - 8, button->height() - 8));
    }
};

TEST_F(PressedButton, CaptionMovesOnePixelRightAndDown) {
    const QImage up = shot(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(70, 15));
    const QImage down = shot(button);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(70, 15));
    // The inequality comes first so the next check cannot pass merely because the press changed
    // nothing.
    EXPECT_NE(inside(down, 0), inside(up, 0));
    EXPECT_EQ(inside(down, 1), inside(up, 0));
    // The rounded outline does not move.
    EXPECT_EQ(rgb(down, 2, 0), rgb(Outline));
    EXPECT_EQ(rgb(down, 0, 2), rgb(Outline));
    EXPECT_EQ(shot(button), up);
}

// With HasFocus off a rounded button paints the same pressed and raised; for bsNormal the caption
// area stays put, yet the outer ring turns Shadow and the inner one Grey80, the NormalPressed
// colours.
TEST_F(PressedButton, WithoutHasFocusNothingMovesButTheNormalFrameLooksPressed) {
    button->SetHasFocus(false);
    const QImage up = shot(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(70, 15));
    EXPECT_EQ(shot(button), up);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(70, 15));

    button->SetButtonStyle(bsNormal);
    const QImage normalUp = shot(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(70, 15));
    const QImage normalDown = shot(button);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(70, 15));
    EXPECT_EQ(inside(normalDown, 0), inside(normalUp, 0));
    EXPECT_EQ(rgb(normalDown, 0, 0), Shadow);
    EXPECT_EQ(rgb(normalDown, 1, 1), Grey80);
}

// --- Rounded outline and window shape ----------------------------------------------

struct RoundedOutline : testing::TestWithParam<QSize> {};

} // namespace

// This PrintTo sits in Qt's namespace rather than the anonymous one, because googletest finds a
// printer for QSize by argument-dependent lookup in the namespace of QSize.
QT_BEGIN_NAMESPACE
void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << " x " << size.height();
}
QT_END_NAMESPACE

namespace {

using namespace buttontest;

// Each pixel inside the mask is classed by its four neighbours: a pixel with any neighbour outside
// the mask, including points beyond the widget, is edge and must be Outline, all others Ground.
// ASSERT stops at the first wrong pixel and prints where it is.
TEST_P(RoundedOutline, IsOnePixelExactlyOnTheEdgeOfTheWindowShape) {
    ShownForm shown;
    auto* button = new TplButton(&shown.form);
    button->SetGradation(false);
    button->SetColor(Ground);
    button->resize(GetParam());
    button->SetButtonStyle(bsRoundRect);
    const QImage p = shot(button);
    const QRegion shape = button->mask();
    const int w = button->width();
    const int h = button->height();
    // For 71 × 32 the total below is 2 × 67 + 2 × 28 + 4 = 194: two long and two short straight
    // runs plus one diagonal pixel per corner.
    int outline = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!shape.contains(QPoint(x, y)))
                continue;
            const bool edge =
                !shape.contains(QPoint(x - 1, y)) || !shape.contains(QPoint(x + 1, y)) ||
                !shape.contains(QPoint(x, y - 1)) || !shape.contains(QPoint(x, y + 1));
            ASSERT_EQ(rgb(p, x, y), edge ? rgb(Outline) : rgb(Ground)) << x << "," << y;
            outline += edge ? 1 : 0;
        }
    // Straight edges one pixel wide, each corner cut as diameter 7 cuts it:
    // 2 + 1 pixels left out, a step of one pixel on the diagonal.
    EXPECT_EQ(outline, 2 * (w - 4) + 2 * (h - 4) + 4);
    // sx and sy point from each corner into the button; the corner and its two edge neighbours lie
    // outside the mask, the next pixel along each edge and the diagonal one inside.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
        const int sx = corner.x() == 0 ? 1 : -1;
        const int sy = corner.y() == 0 ? 1 : -1;
        EXPECT_FALSE(shape.contains(corner));
        EXPECT_FALSE(shape.contains(corner + QPoint(sx, 0)));
        EXPECT_FALSE(shape.contains(corner + QPoint(0, sy)));
        EXPECT_TRUE(shape.contains(corner + QPoint(2 * sx, 0)));
        EXPECT_TRUE(shape.contains(corner + QPoint(sx, sy)));
        EXPECT_TRUE(shape.contains(corner + QPoint(0, 2 * sy)));
    }
}

// Names such as 146x32 use digits and x only, since googletest accepts only letters, digits and
// underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Button, RoundedOutline,
                         testing::Values(QSize(71, 32), QSize(146, 32), QSize(75, 26)),
                         [](const auto& test) {
                             return std::to_string(test.param.width()) + "x" +
                                    std::to_string(test.param.height());
                         });

// The form is filled with 0xF0F0F0 and the button sits at (20, 30), so form pixel (x, y) is button
// pixel (x − 20, y − 30). (20, 30) and (21, 30) are cut away and show the form; at the far corner
// (90, 61) is button pixel (70, 31), also outside the mask.
TEST(RoundedWindow, TheParentShowsOutsideTheCorners) {
    ShownForm shown;
    QPalette palette = shown.form.palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    shown.form.setPalette(palette);
    shown.form.setAutoFillBackground(true);
    auto* button = new TplButton(&shown.form);
    button->SetGradation(false);
    button->SetColor(Ground);
    button->setGeometry(20, 30, 71, 32);
    button->SetButtonStyle(bsRoundRect);
    button->show();
    const QImage p = shot(&shown.form);
    EXPECT_EQ(rgb(p, 20, 30), 0xF0F0F0u);
    EXPECT_EQ(rgb(p, 21, 30), 0xF0F0F0u);
    EXPECT_EQ(rgb(p, 22, 30), rgb(Outline));
    EXPECT_EQ(rgb(p, 21, 31), rgb(Outline));
    EXPECT_EQ(rgb(p, 22, 31), rgb(Ground));
    EXPECT_EQ(rgb(p, 90, 61), 0xF0F0F0u);
    EXPECT_EQ(rgb(p, 89, 60), rgb(Outline));
    EXPECT_EQ(rgb(p, 88, 60), rgb(Ground));
}

// bsRoundRectNoFrame still sets the rounded mask but paints Ground where bsRoundRect draws the
// outline, including (35, 31) on the bottom edge.
TEST(RoundedWindow, NoFrameKeepsTheShapeAndDrawsNoOutline) {
    ShownForm shown;
    auto* button = new TplButton(&shown.form);
    button->SetGradation(false);
    button->SetColor(Ground);
    button->resize(71, 32);
    button->SetButtonStyle(bsRoundRectNoFrame);
    const QImage p = shot(button);
    EXPECT_FALSE(button->mask().contains(QPoint(0, 0)));
    EXPECT_EQ(rgb(p, 2, 0), rgb(Ground));
    EXPECT_EQ(rgb(p, 1, 1), rgb(Ground));
    EXPECT_EQ(rgb(p, 35, 31), rgb(Ground));
}

} // namespace
