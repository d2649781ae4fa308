/*
 * Tests thickenInk on red strokes drawn into a 40 by 40 white picture. It checks growth by the
 * radius on every side, stroke ends included, and that fractional radii leave pixels partly
 * covered. It also checks that a partly covered pixel counts as an edge inside it, that growth
 * stays within the given area, and that blank paper is left unchanged. Cover is written and read
 * through the green channel, as red over white leaves it.
 */
#include "seal/InkThickening.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

namespace {

// Red ink of `cover` (0 to 1) at a pixel, as red drawn over white leaves it.
QRgb red(double cover) {
    // E.g. cover 0.5 gives green and blue of 128, and cover 1 gives pure red.
    const int paper = int(std::lround(255 * (1 - cover)));
    return qRgb(255, paper, paper);
}

double coverAt(const QImage& image, int x, int y) {
    return (255 - qGreen(image.pixel(x, y))) / 255.0;
}

QImage paper() {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(InkThickening, GrowsAStrokeByTheRadiusOnEitherSide) {
    QImage image = paper();
    for (int y = 5; y < 35; ++y) {
        image.setPixel(19, y, red(1)); // a stroke two pixels wide
        image.setPixel(20, y, red(1));
    }
    // A radius of 1 widens columns 19 and 20 to columns 18 through 21.
    thickenInk(image, QRect(10, 0, 20, 40), 1.0);
    for (int x : {18, 19, 20, 21})
        EXPECT_GT(coverAt(image, x, 20), 0.9) << x;
    EXPECT_LT(coverAt(image, 17, 20), 0.1);
    EXPECT_LT(coverAt(image, 22, 20), 0.1);
    // Its ends grow too.
    EXPECT_GT(coverAt(image, 19, 4), 0.9);
    // The stroke starts at row 5, so growing it by 1 reaches row 4 but not row 3.
    EXPECT_LT(coverAt(image, 19, 3), 0.1);
}

TEST(InkThickening, AHalfPixelHalfCoversTheNextPixel) {
    QImage image = paper();
    for (int x = 5; x < 35; ++x)
        image.setPixel(x, 20, red(1));
    // A half-pixel radius leaves the rows above and below the line about half covered, and the
    // rows two away untouched.
    thickenInk(image, image.rect(), 0.5);
    EXPECT_NEAR(coverAt(image, 20, 19), 0.5, 0.1);
    EXPECT_NEAR(coverAt(image, 20, 21), 0.5, 0.1);
    EXPECT_LT(coverAt(image, 20, 18), 0.05);
}

TEST(InkThickening, ASmoothedEdgeMovesAsAHardOne) {
    QImage image = paper();
    for (int y = 5; y < 35; ++y) {
        image.setPixel(19, y, red(1));
        image.setPixel(20, y, red(0.5)); // the stroke ends halfway into this pixel
    }
    // Half cover in column 20 puts the edge at x = 20.5; growing by 0.5 moves it to 21, filling
    // column 20 and leaving column 21 bare.
    thickenInk(image, image.rect(), 0.5);
    EXPECT_GT(coverAt(image, 20, 20), 0.9);
    EXPECT_LT(coverAt(image, 21, 20), 0.1);
}

TEST(InkThickening, InkOutsideTheAreaDoesNotGrow) {
    QImage image = paper();
    image.setPixel(5, 5, red(1));
    image.setPixel(30, 30, red(1));
    // Only (30, 30) lies in the area, so only it grows; (5, 5) keeps its exact colour.
    thickenInk(image, QRect(20, 20, 20, 20), 1.0);
    EXPECT_EQ(image.pixel(6, 5), qRgb(255, 255, 255));
    EXPECT_GT(coverAt(image, 31, 30), 0.9);
    EXPECT_EQ(image.pixel(5, 5), red(1));
}

TEST(InkThickening, NothingToGrowLeavesThePaper) {
    QImage image = paper();
    const QImage before = image;
    thickenInk(image, image.rect(), 1.5);
    EXPECT_EQ(image, before);
}

} // namespace
