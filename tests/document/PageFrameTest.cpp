/*
 * Tests how pageFrame, shownPoint and placeSeal turn a PDF page's boxes, /Rotate and /UserUnit
 * into a frame that is measured in millimetres as the page is shown. pageFrame gives the visible
 * box, a rotation folded into 0, 90, 180 or 270, the shown size, and a transform from shown
 * millimetres (origin at the top-left, y down) to user space. shownPoint measures a point inwards
 * from one of the shown corners. placeSeal centres a seal of a given millimetre size on a shown
 * point. It returns the seal's user-space rectangle and the mapping into its appearance, or
 * nothing when the seal would leave the page.
 */
#include "document/PageFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using document::Corner;
using document::PageFrame;

namespace {

// Points in one millimetre: a shown length of n millimetres is n * k user units when the unit is
// 1.
constexpr double k = document::PointsPerMillimetre;

// Each page's shown top-left and bottom-right corners, where they are in user space.
struct FrameCase {
    // Case label, turned into the test's name with spaces made underscores.
    const char* what;
    QRectF media;
    std::optional<QRectF> crop;
    // The raw /Rotate value, which may be negative, past a full turn or not a multiple of 90.
    long long rotate;
    QRectF box; // expected shown part, user space
    // The rotation the frame is expected to fold rotate into.
    int rotation;
    QPointF topLeft;     // user-space point shown at the top-left
    QPointF bottomRight; // and at the bottom-right
};

class Frames : public testing::TestWithParam<FrameCase> {};

// Checks the visible box, the folded rotation, where the two shown corners land in user space, and
// that the transform has no stretch.
TEST_P(Frames, ShownCornersLieOnThePagesOwnCorners) {
    const FrameCase& c = GetParam();
    const PageFrame frame = document::pageFrame(c.media, c.crop, c.rotate);
    EXPECT_EQ(frame.box, c.box);
    EXPECT_EQ(frame.rotation, c.rotation);
    const QSizeF shown = frame.shownSize();
    const QTransform toUser = frame.shownToUser();
    // The shown origin is the top-left as seen, and (width, height) in shown millimetres is the
    // bottom-right.
    const QPointF topLeft = toUser.map(QPointF(0, 0));
    const QPointF bottomRight = toUser.map(QPointF(shown.width(), shown.height()));
    EXPECT_NEAR(topLeft.x(), c.topLeft.x(), 1e-9);
    EXPECT_NEAR(topLeft.y(), c.topLeft.y(), 1e-9);
    EXPECT_NEAR(bottomRight.x(), c.bottomRight.x(), 1e-9);
    EXPECT_NEAR(bottomRight.y(), c.bottomRight.y(), 1e-9);
    // A millimetre as shown is a millimetre on the page, in either direction.
    const QPointF right = toUser.map(QPointF(1, 0)) - topLeft;
    const QPointF down = toUser.map(QPointF(0, 1)) - topLeft;
    EXPECT_NEAR(std::hypot(right.x(), right.y()), k, 1e-9);
    EXPECT_NEAR(std::hypot(down.x(), down.y()), k, 1e-9);
}

// In the upright cases user y grows upwards, so the shown top-left is the box's top-left, for
// example (0, 842). The crop box is clipped to the media box: media x 10..310, y 20..420 and crop
// x 0..200, y 0..1000 meet in x 10..200, y 20..420, giving {10, 20, 190, 400}. Corners given with
// negative sizes are normalised. -90 folds to 270 and 450 to 90. A turn of 45 is expected to count
// as no turn.
INSTANTIATE_TEST_SUITE_P(
    PageFrame, Frames,
    testing::Values(
        FrameCase{
            "upright", {0, 0, 595, 842}, std::nullopt, 0, {0, 0, 595, 842}, 0, {0, 842}, {595, 0}},
        // Turned clockwise: the page's lower-left corner is shown at the top left.
        FrameCase{"quarter",
                  {0, 0, 595, 842},
                  std::nullopt,
                  90,
                  {0, 0, 595, 842},
                  90,
                  {0, 0},
                  {595, 842}},
        FrameCase{
            "half", {0, 0, 595, 842}, std::nullopt, 180, {0, 0, 595, 842}, 180, {595, 0}, {0, 842}},
        FrameCase{"three quarters",
                  {0, 0, 595, 842},
                  std::nullopt,
                  270,
                  {0, 0, 595, 842},
                  270,
                  {595, 842},
                  {0, 0}},
        FrameCase{"negative turn",
                  {0, 0, 100, 200},
                  std::nullopt,
                  -90,
                  {0, 0, 100, 200},
                  270,
                  {100, 200},
                  {0, 0}},
        FrameCase{"crop box",
                  {0, 0, 612, 792},
                  QRectF(50, 100, 400, 500),
                  0,
                  {50, 100, 400, 500},
                  0,
                  {50, 600},
                  {450, 100}},
        FrameCase{"crop box turned",
                  {0, 0, 612, 792},
                  QRectF(50, 100, 400, 500),
                  90,
                  {50, 100, 400, 500},
                  90,
                  {50, 100},
                  {450, 600}},
        FrameCase{"crop box past the media box",
                  {10, 20, 300, 400},
                  QRectF(0, 0, 200, 1000),
                  0,
                  {10, 20, 190, 400},
                  0,
                  {10, 420},
                  {200, 20}},
        FrameCase{"corners given the other way",
                  {595, 842, -595, -842},
                  std::nullopt,
                  0,
                  {0, 0, 595, 842},
                  0,
                  {0, 842},
                  {595, 0}},
        FrameCase{"turn not a quarter",
                  {0, 0, 595, 842},
                  std::nullopt,
                  45,
                  {0, 0, 595, 842},
                  0,
                  {0, 842},
                  {595, 0}},
        FrameCase{"full turns",
                  {0, 0, 595, 842},
                  std::nullopt,
                  450,
                  {0, 0, 595, 842},
                  90,
                  {0, 0},
                  {595, 842}}),
    [](const testing::TestParamInfo<FrameCase>& param) {
        // Spaces become underscores so each case label can serve as a test name.
        std::string name = param.param.what;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(PageFrame, ATurnedPageShowsItsWidthAsItsHeight) {
    const PageFrame upright = document::pageFrame({0, 0, 595, 842}, std::nullopt, 0);
    const PageFrame turned = document::pageFrame({0, 0, 595, 842}, std::nullopt, 270);
    // Shown sizes are in millimetres: a 595-point width shows as 595 / k, about 210 mm.
    EXPECT_NEAR(upright.shownSize().width(), 595 / k, 1e-9);
    // At 270 the page lies on its side, so the 842-point height becomes the shown width and the
    // 595-point width the shown height.
    EXPECT_NEAR(turned.shownSize().width(), 842 / k, 1e-9);
    EXPECT_NEAR(turned.shownSize().height(), 595 / k, 1e-9);
}

TEST(PageFrame, PointsAreMeasuredInwardsFromEachCorner) {
    // A page of exactly 100 by 200 mm, so the expected points are plain millimetre sums.
    const PageFrame frame = document::pageFrame({0, 0, 100 * k, 200 * k}, std::nullopt, 0);
    // Each offset is taken inwards from its corner. From TopRight, x is 100 - 20 = 80, and from
    // BottomLeft, y is 200 - 30 = 170.
    const QPointF offset(20, 30);
    const struct {
        Corner corner;
        QPointF expected;
    } cases[] = {{Corner::TopLeft, {20, 30}},
                 {Corner::TopRight, {80, 30}},
                 {Corner::BottomLeft, {20, 170}},
                 {Corner::BottomRight, {80, 170}}};
    for (const auto& c : cases) {
        const QPointF point = document::shownPoint(frame, c.corner, offset);
        EXPECT_NEAR(point.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(point.y(), c.expected.y(), 1e-9);
    }
}

// The media box starts at (30, 40), so a frame that ignored the box's origin would put the centre
// in the wrong place.
TEST(PageFrame, TheSealsRectangleIsItsShownBoxInUserSpace) {
    const QSizeF seal(10, 14);
    for (const int rotate : {0, 90, 180, 270}) {
        const PageFrame frame = document::pageFrame({30, 40, 595, 842}, std::nullopt, rotate);
        const std::optional<document::SealPlacement> placed =
            document::placeSeal(frame, QPointF(50, 60), seal);
        ASSERT_TRUE(placed) << rotate;
        // At a quarter turn the seal's shown width runs along user y, so the user-space width and
        // height swap.
        const bool turned = rotate == 90 || rotate == 270;
        EXPECT_NEAR(placed->rect.width(), (turned ? 14 : 10) * k, 1e-9) << rotate;
        EXPECT_NEAR(placed->rect.height(), (turned ? 10 : 14) * k, 1e-9) << rotate;
        // The centre as shown maps onto the rectangle's centre.
        const QPointF centre = frame.shownToUser().map(QPointF(50, 60));
        EXPECT_NEAR(placed->rect.center().x(), centre.x(), 1e-9) << rotate;
        EXPECT_NEAR(placed->rect.center().y(), centre.y(), 1e-9) << rotate;
        // The seal's own box fills the appearance exactly, and its top stays at the top as shown.
        const QRectF inAppearance = placed->sealToAppearance.mapRect(QRectF(QPointF(0, 0), seal));
        EXPECT_NEAR(inAppearance.left(), 0, 1e-9);
        EXPECT_NEAR(inAppearance.top(), 0, 1e-9);
        EXPECT_NEAR(inAppearance.width(), placed->rect.width(), 1e-9);
        // The seal's top middle (5, 0) plus the rectangle's corner must be the shown point half
        // the seal's height (7 mm) above the centre, (50, 60 - 7). The seal then stands upright as
        // the page is shown.
        const QPointF sealTop =
            placed->sealToAppearance.map(QPointF(5, 0)) + placed->rect.topLeft();
        const QPointF shownTop = frame.shownToUser().map(QPointF(50, 53));
        EXPECT_NEAR(sealTop.x(), shownTop.x(), 1e-9) << rotate;
        EXPECT_NEAR(sealTop.y(), shownTop.y(), 1e-9) << rotate;
    }
}

// A unit of user space /UserUnit points long: the page, the seal and its place measure the same
// millimetres in fewer units.
TEST(PageFrame, AUserUnitMakesEachUnitOfThePageLonger) {
    // A missing, zero, negative, infinite or NaN /UserUnit is expected to fall back to 1. Only
    // finite positive values, here 2 and 0.5, are kept.
    const struct {
        std::optional<double> given;
        double unit;
    } cases[] = {{std::nullopt, 1},
                 {2.0, 2},
                 {0.5, 0.5},
                 {0.0, 1},
                 {-3.0, 1},
                 {std::numeric_limits<double>::infinity(), 1},
                 {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        for (const int rotate : {0, 90}) {
            // The media box is 400 by 300 mm in points at unit 1. With unit 2 each unit is twice
            // as long, so it shows as 800 by 600 mm.
            const PageFrame frame =
                document::pageFrame({0, 0, 400 * k, 300 * k}, std::nullopt, rotate, c.given);
            EXPECT_EQ(frame.userUnit, c.unit);
            const QSizeF shown = frame.shownSize();
            const bool turned = rotate == 90;
            EXPECT_NEAR(shown.width(), (turned ? 300 : 400) * c.unit, 1e-9);
            EXPECT_NEAR(shown.height(), (turned ? 400 : 300) * c.unit, 1e-9);
            const QPointF origin = frame.shownToUser().map(QPointF(0, 0));
            const QPointF right = frame.shownToUser().map(QPointF(1, 0)) - origin;
            // One shown millimetre takes k / unit user units: k / 2 when the unit is 2.
            EXPECT_NEAR(std::hypot(right.x(), right.y()), k / c.unit, 1e-9);
            // A 12-mm seal 20 mm from the bottom-right corner takes 12 mm of the page.
            const QPointF centre =
                document::shownPoint(frame, Corner::BottomRight, QPointF(20, 20));
            const std::optional<document::SealPlacement> placed =
                document::placeSeal(frame, centre, QSizeF(10, 12));
            ASSERT_TRUE(placed);
            // The seal's 12-mm side lies along user y when upright and along user x at a quarter
            // turn. Multiplying by the unit turns user units back into points.
            EXPECT_NEAR((turned ? placed->rect.width() : placed->rect.height()) * c.unit, 12 * k,
                        1e-9);
            const QPointF corner = frame.shownToUser().map(QPointF(shown.width(), shown.height()));
            const QPointF away = placed->rect.center() - corner;
            // The centre is 20 mm from the shown bottom-right corner in both directions, whatever
            // the unit.
            EXPECT_NEAR(std::abs(away.x()) * c.unit, 20 * k, 1e-9);
            EXPECT_NEAR(std::abs(away.y()) * c.unit, 20 * k, 1e-9);
        }
    }
}

// The page is square and turned, and the seal is 10 by 12 mm as shown, so half-sizes 5 and 6 set
// how near an edge its centre may come.
TEST(PageFrame, ASealReachingOffThePageIsNotPlaced) {
    const PageFrame frame = document::pageFrame({0, 0, 100 * k, 100 * k}, std::nullopt, 90);
    const QSizeF seal(10, 12);
    // Centre (5, 6) puts the seal's left and top edges exactly on the page's, which still counts
    // as on the page.
    EXPECT_TRUE(document::placeSeal(frame, {5, 6}, seal));   // touching two edges
    // Centre (95, 94) touches the right and bottom edges: 95 + 5 = 100 and 94 + 6 = 100.
    EXPECT_TRUE(document::placeSeal(frame, {95, 94}, seal)); // and the other two
    // A tenth of a millimetre past any edge, a centre far off the page, or a seal with no size
    // gives no placement.
    EXPECT_FALSE(document::placeSeal(frame, {4.9, 50}, seal));
    EXPECT_FALSE(document::placeSeal(frame, {50, 5.9}, seal));
    EXPECT_FALSE(document::placeSeal(frame, {95.1, 50}, seal));
    EXPECT_FALSE(document::placeSeal(frame, {50, 94.1}, seal));
    EXPECT_FALSE(document::placeSeal(frame, {500, 500}, seal));
    EXPECT_FALSE(document::placeSeal(frame, {50, 50}, QSizeF()));
}

} // namespace
