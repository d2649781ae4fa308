#include "seal/AreaReduction.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The byte `channel` (0 blue, 1 green, 2 red, 3 the fourth) of a 32-bit pixel.
int byteOf(QRgb pixel, int channel) {
    return int(pixel >> (8 * channel)) & 0xFF;
}

// The pixel of `source` at (x, y), white off the picture.
QRgb sourcePixel(const QImage& source, int x, int y) {
    return source.rect().contains(x, y) ? source.pixel(x, y) : 0xFFFFFFFFu;
}

// The plain definition: every source pixel of the box weighs the area it shares with the target
// pixel, in floating point.
double referenceValue(const QImage& source, const QRect& box, const QSize& target, int tx, int ty,
                      int channel) {
    const double sx = double(box.width()) / target.width();
    const double sy = double(box.height()) / target.height();
    double sum = 0;
    // The source pixels that can share area with the target pixel, and one more each way.
    const int top = std::max(0, int(ty * sy) - 1);
    const int bottom = std::min(box.height(), int((ty + 1) * sy) + 2);
    const int left = std::max(0, int(tx * sx) - 1);
    const int right = std::min(box.width(), int((tx + 1) * sx) + 2);
    for (int y = top; y < bottom; ++y) {
        const double wy = std::min(y + 1.0, (ty + 1) * sy) - std::max(double(y), ty * sy);
        if (wy <= 0)
            continue;
        for (int x = left; x < right; ++x) {
            const double wx = std::min(x + 1.0, (tx + 1) * sx) - std::max(double(x), tx * sx);
            if (wx <= 0)
                continue;
            sum += wx * wy * byteOf(sourcePixel(source, box.left() + x, box.top() + y), channel);
        }
    }
    return sum / (sx * sy);
}

QImage randomPicture(QRandomGenerator& random, int width, int height, QImage::Format format) {
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = random.generate();
    }
    return picture;
}

class AreaReduction : public testing::TestWithParam<AreaSums> {};

TEST_P(AreaReduction, MatchesThePlainDefinitionOnRandomPicturesAndSizes) {
    QRandomGenerator random(17);
    for (int round = 0; round < 300; ++round) {
        const QImage source = randomPicture(random, random.bounded(1, 40), random.bounded(1, 40),
                                            QImage::Format_ARGB32);
        // Boxes that reach past the picture on any side, shrunk or now and then enlarged.
        const QRect box(random.bounded(-8, source.width()), random.bounded(-8, source.height()),
                        random.bounded(1, 50), random.bounded(1, 50));
        const QSize target(random.bounded(1, round % 5 == 0 ? 70 : box.width() + 1),
                           random.bounded(1, round % 5 == 0 ? 70 : box.height() + 1));
        const QImage reduced = reduceArea(source, box, target, GetParam());
        ASSERT_EQ(reduced.size(), target);
        ASSERT_EQ(reduced.format(), source.format());
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                for (int channel = 0; channel < 4; ++channel) {
                    const double expected = referenceValue(source, box, target, x, y, channel);
                    // Rounded to the nearest value; a tie may go either way.
                    ASSERT_LE(std::abs(byteOf(reduced.pixel(x, y), channel) - expected), 0.5 + 1e-9)
                        << "round " << round << " box " << box.width() << "×" << box.height()
                        << " to " << target.width() << "×" << target.height() << " at (" << x
                        << ", " << y << ") byte " << channel;
                }
            }
        }
    }
}

TEST_P(AreaReduction, MatchesThePlainDefinitionAtTheSizesOfSeals) {
    // Working pictures of red strokes, and boxes as seals cut out of them, one reaching past the
    // picture's bottom and sides as a long name's does.
    QImage working(400, 400, QImage::Format_RGB32);
    working.fill(Qt::white);
    QRandomGenerator random(11);
    for (int i = 0; i < 6000; ++i) {
        const int paper = random.bounded(256);
        working.setPixel(random.bounded(400), random.bounded(400), qRgb(255, paper, paper));
    }
    for (const QRect box : {QRect(54, 23, 302, 297), QRect(138, 22, 125, 110),
                            QRect(-20, 100, 440, 339), QRect(100, 20, 180, 180)}) {
        const QSize target(int(std::lround(box.width() * 90.0 / box.height())), 90);
        const QImage reduced = reduceArea(working, box, target, GetParam());
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                for (int channel = 0; channel < 4; ++channel)
                    ASSERT_LE(std::abs(byteOf(reduced.pixel(x, y), channel) -
                                       referenceValue(working, box, target, x, y, channel)),
                              0.5 + 1e-9)
                        << box.width() << "×" << box.height() << " at (" << x << ", " << y
                        << ") byte " << channel;
    }
}

TEST_P(AreaReduction, AveragesWhatFallsOnEachTargetPixelByItsShare) {
    // Three pixels onto two: the middle one is split between them.
    QImage source(3, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(90, 90, 90));
    source.setPixel(2, 0, qRgb(255, 255, 255));
    const QImage reduced = reduceArea(source, source.rect(), QSize(2, 1), GetParam());
    EXPECT_EQ(reduced.pixel(0, 0), qRgb(30, 30, 30));    // (0 + 90 / 2) / 1.5
    EXPECT_EQ(reduced.pixel(1, 0), qRgb(200, 200, 200)); // (90 / 2 + 255) / 1.5
}

TEST_P(AreaReduction, AFlatPictureStaysFlat) {
    QRandomGenerator random(3);
    for (int round = 0; round < 50; ++round) {
        const QRgb colour = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
        QImage source(random.bounded(1, 300), random.bounded(1, 300), QImage::Format_RGB32);
        source.fill(colour);
        const QSize target(random.bounded(1, 100), random.bounded(1, 100));
        const QImage reduced = reduceArea(source, source.rect(), target, GetParam());
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(reduced.pixel(x, y), colour) << round << " at " << x << ", " << y;
    }
}

TEST_P(AreaReduction, KeepsTheTotalInkWithinRounding) {
    QRandomGenerator random(5);
    for (int round = 0; round < 40; ++round) {
        // Red strokes on white, as a seal's working picture holds them.
        QImage source(random.bounded(90, 400), random.bounded(90, 400), QImage::Format_RGB32);
        source.fill(Qt::white);
        for (int stroke = 0; stroke < 30; ++stroke) {
            const int x = random.bounded(source.width());
            const int y = random.bounded(source.height());
            const int paper = random.bounded(256);
            for (int i = 0; i < 40 && y + i < source.height(); ++i)
                source.setPixel(x, y + i, qRgb(255, paper, paper));
        }
        const QSize target(std::max(1, int(std::lround(source.width() * 90.0 / source.height()))),
                           90);
        const QImage reduced = reduceArea(source, source.rect(), target, GetParam());
        double inkBefore = 0;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                inkBefore += 255 - qGreen(source.pixel(x, y));
        // Each target pixel stands for this many source pixels.
        const double share =
            double(source.width()) * source.height() / (double(target.width()) * target.height());
        double inkAfter = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                inkAfter += (255 - qGreen(reduced.pixel(x, y))) * share;
        EXPECT_GT(inkBefore, 0);
        // Every target pixel is off by half a step at most.
        EXPECT_LE(std::abs(inkAfter - inkBefore), 0.5 * target.width() * target.height() * share)
            << round;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(qRed(reduced.pixel(x, y)), 255) << "red stays full";
    }
}

TEST_P(AreaReduction, TheBoxOutsideThePictureIsWhite) {
    QImage source(10, 10, QImage::Format_RGB32);
    source.fill(qRgb(255, 0, 0));
    // The box's left half lies left of the picture.
    const QImage reduced = reduceArea(source, QRect(-10, 0, 20, 10), QSize(2, 1), GetParam());
    EXPECT_EQ(reduced.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(reduced.pixel(1, 0), qRgb(255, 0, 0));
    // A box wholly below it.
    const QImage below = reduceArea(source, QRect(0, 20, 10, 10), QSize(3, 3), GetParam());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(below.pixel(x, y), 0xFFFFFFFFu);
}

TEST_P(AreaReduction, AnEmptyBoxOrTargetGivesNoPicture) {
    QImage source(10, 10, QImage::Format_RGB32);
    source.fill(Qt::white);
    EXPECT_TRUE(reduceArea(source, QRect(0, 0, 0, 10), QSize(5, 5)).isNull());
    EXPECT_TRUE(reduceArea(source, source.rect(), QSize(0, 5)).isNull());
}

// The fastest sums on this machine and the plain ones, which every machine has.
INSTANTIATE_TEST_SUITE_P(Sums, AreaReduction, testing::Values(AreaSums::Fastest, AreaSums::Plain));

} // namespace
