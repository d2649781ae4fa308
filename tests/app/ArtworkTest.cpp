#include "app/Artwork.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

// Where two pictures differ in size or in any of the four bytes of a pixel, as a readable
// line; empty when they are the same.
std::string pixelDifference(const QImage& expected, const QImage& actual) {
    if (expected.size() != actual.size())
        return "sizes differ";
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    const QImage got = actual.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    std::string first;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            if (want.pixel(x, y) == got.pixel(x, y))
                continue;
            if (differing++ == 0)
                first = QStringLiteral("first at (%1, %2): %3 instead of %4")
                            .arg(x)
                            .arg(y)
                            .arg(got.pixel(x, y), 8, 16, QLatin1Char('0'))
                            .arg(want.pixel(x, y), 8, 16, QLatin1Char('0'))
                            .toStdString();
        }
    }
    return differing ? std::to_string(differing) + " pixels differ, " + first : std::string();
}

bool isOpaque(QRgb pixel) {
    return qAlpha(pixel) >= 192;
}

bool isInk(QRgb pixel) {
    return isOpaque(pixel) && qRed(pixel) >= 150 && qGreen(pixel) <= 110 && qBlue(pixel) <= 110;
}

bool isPaper(QRgb pixel) {
    return isOpaque(pixel) && qRed(pixel) >= 220 && qGreen(pixel) >= 220 && qBlue(pixel) >= 220;
}

TEST(Banner, TheLogoCarriesNoSecondNameOnlyTheHeadersGround) {
    // The header names the program, 印鑑画像作成; the logo in its corner is the header's ground
    // where it lies, with no letters.
    const QImage header = Artwork::headerPicture().convertToFormat(QImage::Format_RGB32);
    const QImage logo = Artwork::logoPicture();
    ASSERT_EQ(logo.size(), QSize(98, 16));
    EXPECT_EQ(pixelDifference(header.copy(267, 5, 98, 16), logo), "");
}

TEST(WindowIcon, IsThePictureTheWindowHasAlwaysShown) {
    const QImage expected(QStringLiteral(INKAN_TEST_DATA "/window-icon-48.png"));
    ASSERT_FALSE(expected.isNull());
    const QImage icon = Artwork::iconPicture();
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(pixelDifference(expected, icon), "");
    EXPECT_EQ(pixelDifference(expected, Artwork::iconPicture(48)), "");
}

// The sizes of the desktop's icon theme.
class IconSize : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(ThemeSizes, IconSize, testing::Values(16, 22, 24, 32, 48, 64, 128, 256));

TEST_P(IconSize, IsASquareRedSealOnAClearGround) {
    const int size = GetParam();
    const QImage icon = Artwork::iconPicture(size).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon.size(), QSize(size, size));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << "corner " << corner.x() << ", " << corner.y();

    // Across the middle row the seal's ring comes first and last, in ink.
    const int middle = size / 2;
    int leftInk = -1;
    int rightInk = -1;
    for (int x = 0; x < size / 5; ++x) {
        if (leftInk < 0 && isInk(icon.pixel(x, middle)))
            leftInk = x;
        if (rightInk < 0 && isInk(icon.pixel(size - 1 - x, middle)))
            rightInk = x;
    }
    EXPECT_GE(leftInk, 0) << "no ring on the left";
    EXPECT_GE(rightInk, 0) << "no ring on the right";

    // Inside, the mark must stay clear red on paper: neither a pale smudge nor a red blot.
    const int from = size * 3 / 10;
    const int to = size - from;
    int ink = 0;
    int paper = 0;
    for (int y = from; y < to; ++y) {
        for (int x = from; x < to; ++x) {
            ink += isInk(icon.pixel(x, y));
            paper += isPaper(icon.pixel(x, y));
        }
    }
    const double area = double(to - from) * (to - from);
    EXPECT_GE(ink / area, 0.18) << "the mark is too faint";
    EXPECT_GE(paper / area, 0.20) << "the mark fills the seal";
}

} // namespace
