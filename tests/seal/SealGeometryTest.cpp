/*
 * Checks the geometry that places a seal on the 400-pixel working image. cellHeightFor picks a
 * cell height from the number of characters. measureInk finds the first and last inked rows, and
 * sealBoxFor widens that band into the oval's box. boxInside tells whether the box fits the image,
 * and dateColumnFor places a date under the oval. The cases carry their worked numbers in
 * comments.
 */
#include "seal/SealGeometry.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct CellCase {
    qsizetype length;
    int cellHeight;
};

class CellHeight : public testing::TestWithParam<CellCase> {};

TEST_P(CellHeight, DependsOnTheNumberOfCharacters) {
    EXPECT_EQ(cellHeightFor(GetParam().length), GetParam().cellHeight);
}

// One character gets 90, two get 70 and three get 50; four or more, and zero, get 34.
INSTANTIATE_TEST_SUITE_P(Lengths, CellHeight,
                         testing::Values(CellCase{0, 34}, CellCase{1, 90}, CellCase{2, 70},
                                         CellCase{3, 50}, CellCase{4, 34}, CellCase{5, 34},
                                         CellCase{6, 34}, CellCase{40, 34}));

struct BoxCase {
    qsizetype length;
    InkRows ink;
    SealBox box; // left, top, right, bottom
};

class OvalBox : public testing::TestWithParam<BoxCase> {};

TEST_P(OvalBox, WidensTheBandAndPlacesTheOval) {
    EXPECT_EQ(sealBoxFor(GetParam().length, GetParam().ink), GetParam().box);
}

// For three or more characters the ink band is scaled by 0.9 at the top and 1.1 at the bottom:
// rows 21 and 190 give 18.9 → 19 and 209. Likewise a bottom row of 399 gives 439, past the image.
INSTANTIATE_TEST_SUITE_P(MeasuredInk, OvalBox,
                         testing::Values(
                             // One character, ink rows 30..110: top 22.5 -> 22 (tie to even),
                             // bottom 132, half 55, left Round(137.7), right 263.
                             BoxCase{1, {30, 110}, {138, 22, 263, 132}},
                             // Two characters, ink rows 27..291: half Round(148.5) = 148.
                             BoxCase{2, {27, 291}, {54, 23, 356, 320}},
                             // Three and more: factors 0.9 and 1.1; half Round(73.5) = 74.
                             BoxCase{3, {20, 150}, {121, 18, 282, 165}},
                             BoxCase{5, {21, 190}, {102, 19, 303, 209}},
                             BoxCase{9, {21, 330}, {32, 19, 380, 363}},
                             // Nothing measured, nothing to widen.
                             BoxCase{0, {0, 0}, {187, 0, 208, 0}},
                             BoxCase{0, {25, 75}, {165, 25, 233, 75}},
                             // A band past the bottom of the working image.
                             BoxCase{12, {20, 399}, {-2, 18, 418, 439}}));

struct InsideCase {
    SealBox box; // left, top, right, bottom
    bool inside;
};

class BoxInside : public testing::TestWithParam<InsideCase> {};

TEST_P(BoxInside, WhenEveryEdgeLiesOnTheWorkingImage) {
    EXPECT_EQ(boxInside(GetParam().box, 400), GetParam().inside);
}

// Edges from 0 to 400 inclusive count as inside, so the box {0, 0, 400, 400} passes, while -1, 401
// or 439 on any edge fails.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxInside,
    testing::Values(InsideCase{{138, 22, 263, 132}, true}, InsideCase{{0, 0, 400, 400}, true},
                    InsideCase{{-1, 22, 263, 132}, false}, InsideCase{{2, 27, 401, 380}, false},
                    InsideCase{{25, 27, 388, 401}, false}, InsideCase{{-2, 18, 418, 439}, false}));

TEST(OvalBox, ReachesFurtherLeftThanRightOfTheCentreColumn) {
    // These bottoms keep the box's half-height below 208.
    for (const int bottom : {60, 100, 200, 300, 370}) { // half below 208
        const SealBox box = sealBoxFor(2, {20, bottom});
        EXPECT_GT(SealCentreColumn - box.left, box.right - SealCentreColumn) << bottom;
    }
}

struct DateCase {
    SealBox box;
    int dateWidth;
    int column;
};

class DateColumn : public testing::TestWithParam<DateCase> {};

TEST_P(DateColumn, CentresTheDateUnderAWiderOvalElseStartsAtItsLeftEdge) {
    EXPECT_EQ(dateColumnFor(GetParam().box, GetParam().dateWidth), GetParam().column);
}

// The date is offset by half the spare width, rounded half to even. For a box from 54 to 356 and a
// date 30 wide, (302 − 30) / 2 = 136 gives 190, while 47.5 and 48.5 both round to 48. When the
// date is as wide as or wider than the box, it starts at the box's left edge.
INSTANTIATE_TEST_SUITE_P(Widths, DateColumn,
                         testing::Values(DateCase{{54, 23, 356, 320}, 30, 190},  // 54 + 136
                                         DateCase{{138, 22, 263, 132}, 30, 186}, // 47.5 -> 48
                                         DateCase{{138, 22, 263, 132}, 28, 186}, // 48.5 -> 48
                                         DateCase{{187, 0, 208, 0}, 18, 189},    // 1.5 -> 2
                                         DateCase{{187, 0, 208, 0}, 20, 187},    // 0.5 -> 0
                                         DateCase{{187, 0, 208, 0}, 21, 187},    // as wide
                                         DateCase{{187, 0, 208, 0}, 40, 187}));  // wider

// Same size as the working image, so rows up to 399 can be inked.
QImage whiteImage() {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// An image with no ink reports top and bottom 0, the same values as ink confined to row 0.
TEST(Ink, NoInkGivesZeroRows) {
    const InkRows ink = measureInk(whiteImage());
    EXPECT_EQ(ink.top, 0);
    EXPECT_EQ(ink.bottom, 0);
}

// Any channel below 255 counts as ink, in any column from 0 to 399.
TEST(Ink, AnyNonWhiteChannelIsInk) {
    QImage image = whiteImage();
    image.setPixel(399, 17, qRgb(255, 255, 254)); // nearly white still counts
    image.setPixel(0, 233, qRgb(254, 255, 255));
    const InkRows ink = measureInk(image);
    EXPECT_EQ(ink.top, 17);
    EXPECT_EQ(ink.bottom, 233);
}

// The first and last rows count, so top and bottom range over 0 to 399 inclusive.
TEST(Ink, RowZeroCounts) {
    QImage image = whiteImage();
    image.setPixel(200, 0, qRgb(255, 0, 0));
    image.setPixel(5, 399, qRgb(255, 0, 0));
    const InkRows ink = measureInk(image);
    EXPECT_EQ(ink.top, 0);
    EXPECT_EQ(ink.bottom, 399);
}

} // namespace
