/*
 * Checks strokeEllipse, which draws an anti-aliased ellipse outline of a given pen width in one
 * colour onto a QImage and returns the rectangle of pixels it touched. Each test strokes onto
 * white or blue paper and reads each pixel's coverage back from its green channel. The results are
 * checked four ways: total ink against pen width times perimeter, each pixel against an
 * eight-times-larger QPainter drawing averaged down, the exact reach of the stroke, and how the
 * colour mixes with what was already there. The last test covers ellipses that run past the image
 * or lie wholly off it.
 */
#include "seal/OvalStroke.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pure red keeps the red channel at 255 and lowers green and blue by the covered share, so green
// alone gives the coverage.
const QRgb Red = qRgb(255, 0, 0);

QImage paper(int width = 400, int height = 400) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// How much of pixel (x, y) red covers, 0 to 1, read from its green.
double coverAt(const QImage& image, int x, int y) {
    // Green 255 (white) gives 0 and green 0 gives 1; green 191 gives 64/255, about a quarter.
    return (255 - qGreen(image.pixel(x, y))) / 255.0;
}

// The summed coverage is the inked area in pixels, which the length tests compare with pen width
// times perimeter.
double inkOf(const QImage& image) {
    double ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += coverAt(image, x, y);
    return ink;
}

// Ramanujan's length of the ellipse with half-axes a and b.
double perimeter(double a, double b) {
    // When a equals b, h is 0 and this gives π·2a, the circle's exact circumference.
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    return M_PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

// All of these lie on the 400 × 400 paper; the tall one starts at x 100.5, so its edges fall
// between pixels.
const QRectF Ellipses[] = {
    QRectF(55, 24, 300, 295),    // two characters
    QRectF(139, 23, 123, 108),   // one character
    QRectF(100.5, 40, 150, 300), // tall
    QRectF(180, 180, 30, 20),    // small
};

// For the 300 × 295 ellipse the perimeter is about 934.6, so about 1869 pixels of ink are
// expected, within 1%.
TEST(OvalStroke, APenTwoWideCoversTwiceTheOutlinesLength) {
    for (const QRectF& bounds : Ellipses) {
        QImage image = paper();
        strokeEllipse(image, bounds, 2, Red);
        EXPECT_NEAR(inkOf(image), 2 * perimeter(bounds.width() / 2, bounds.height() / 2),
                    0.01 * 2 * perimeter(bounds.width() / 2, bounds.height() / 2))
            << bounds.width() << "×" << bounds.height();
    }
}

// The fine drawing also scales the pen by Fine, so each averaged 8 × 8 block is the exact coverage
// to be matched.
TEST(OvalStroke, EachPixelIsCoveredAsFinelyDrawnStrokeCoversIt) {
    // The same stroke drawn eight times larger, each 8 × 8 block averaged into one pixel.
    constexpr int Fine = 8;
    for (const QRectF& bounds : Ellipses) {
        QImage image = paper();
        strokeEllipse(image, bounds, 2, Red);
        QImage fine = paper(400 * Fine, 400 * Fine);
        {
            QPainter painter(&fine);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(Red), 2 * Fine));
            painter.drawEllipse(QRectF(bounds.topLeft() * Fine, bounds.size() * Fine));
        }
        double worst = 0;
        double total = 0;
        // The ellipse's pixel rectangle is padded by 3 on each side, enough for the half-pen reach
        // and a pixel of smoothing; pixels outside it are not checked.
        const QRect near = bounds.toAlignedRect().adjusted(-3, -3, 3, 3);
        for (int y = near.top(); y <= near.bottom(); ++y) {
            for (int x = near.left(); x <= near.right(); ++x) {
                double expected = 0;
                for (int v = 0; v < Fine; ++v)
                    for (int u = 0; u < Fine; ++u)
                        expected += coverAt(fine, x * Fine + u, y * Fine + v);
                expected /= Fine * Fine;
                const double error = std::abs(coverAt(image, x, y) - expected);
                worst = std::max(worst, error);
                total += error;
            }
        }
        EXPECT_LT(worst, 0.2) << bounds.width() << "×" << bounds.height();
        // One pixel may be off by up to 0.2, but the errors added up must stay under 5% of all the
        // ink.
        EXPECT_LT(total, 0.05 * inkOf(image)) << bounds.width() << "×" << bounds.height();
    }
}

// The ellipse spans x 55 to 355 and the pen reaches 1 beyond it, from 54 to 356, so pixels 54 to
// 355 are inked: left 54, width 302.
TEST(OvalStroke, ReachesHalfThePenBeyondTheBoundsAndNoFurther) {
    const QRect box(54, 23, 302, 297);
    QImage image = paper();
    // The pen one pixel inside the box on every side.
    const QRect touched = strokeEllipse(image, QRectF(box).adjusted(1, 1, -1, -1), 2, Red);
    EXPECT_EQ(touched, box);
    QRect inked;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                inked |= QRect(x, y, 1, 1);
    // Every non-white pixel lies in the returned rectangle and it has no spare edge, so the return
    // value is tight.
    EXPECT_EQ(inked, box);
    // Full red where the pen lies across the middle of each side.
    const QPoint centre = box.center();
    // At the middle of the left side the pen covers x 54 to 56, so pixel 55 lies wholly under it
    // and must be full red.
    EXPECT_EQ(image.pixel(box.left() + 1, centre.y()), Red);
    EXPECT_EQ(image.pixel(box.right() - 1, centre.y()), Red);
    EXPECT_EQ(image.pixel(centre.x(), box.top() + 1), Red);
    EXPECT_EQ(image.pixel(centre.x(), box.bottom() - 1), Red);
    EXPECT_EQ(image.pixel(centre), qRgb(255, 255, 255)) << "not filled";
}

// With coverage c over white, green and blue both become 255(1 − c); over blue, red becomes 255c
// and blue 255(1 − c), so c = 0.4 gives red 102 and blue 153, which add to 255.
TEST(OvalStroke, BlendsTheColourOverWhatIsThere) {
    QImage image = paper();
    strokeEllipse(image, Ellipses[0], 2, Red);
    int partial = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_EQ(qRed(pixel), 255);
            ASSERT_EQ(qGreen(pixel), qBlue(pixel));
            partial += qGreen(pixel) > 0 && qGreen(pixel) < 255;
        }
    }
    EXPECT_GT(partial, 500) << "the edges are smoothed";
    // Over blue, the covered part of a pixel is red and the rest stays blue.
    QImage blue = paper();
    blue.fill(qRgb(0, 0, 255));
    strokeEllipse(blue, Ellipses[0], 2, Red);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(qRed(blue.pixel(x, y)) + qBlue(blue.pixel(x, y)), 255);
}

// The returned rectangle stays within the picture even though the ellipse does not, and an ellipse
// wholly off the picture gives a null rectangle.
TEST(OvalStroke, AnEllipsePastThePicturesEdgesIsCut) {
    QImage image = paper(100, 100);
    const QRect touched = strokeEllipse(image, QRectF(-50, -30, 300, 120), 2, Red);
    EXPECT_EQ(touched & image.rect(), touched);
    EXPECT_GT(inkOf(image), 50);
    EXPECT_TRUE(strokeEllipse(image, QRectF(500, 500, 100, 100), 2, Red).isNull());
}

} // namespace
