// Seals of other heights, inks and clear paper.
#include "seal/SealStyle.h"
#include "platform/Rounding.h"
#include "seal/SealRenderer.h"
#include "tests/support/SealCoverage.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A fixed day, so that dated seals render the same on every run.
const QDate Today(2026, 12, 17);
const QLocale Japan(QLocale::Japanese, QLocale::Japan);

// Names of one to five characters, including a repeat mark and kana, so every test covers short
// and long columns.
const char* const Names[] = {"森", "山田", "佐々木", "さとう", "五十嵐二郎"};

// Builds a default style with only the height changed; every other field keeps its default.
SealStyle ofHeight(int height) {
    SealStyle style;
    style.height = height;
    return style;
}

using sealcoverage::coverage;

// True when any pixel of row y has some ink; used to check that the ring reaches a picture edge.
bool rowInked(const QImage& picture, int y) {
    for (int x = 0; x < picture.width(); ++x)
        if (coverage(picture, x, y) > 0)
            return true;
    return false;
}

// The column counterpart of rowInked.
bool columnInked(const QImage& picture, int x) {
    for (int y = 0; y < picture.height(); ++y)
        if (coverage(picture, x, y) > 0)
            return true;
    return false;
}

// How wide the ink's edges are, in pixels: the mean length of the runs, along rows and down
// columns, of pixels the ink covers only in part (a tenth to nine tenths). A sharp edge is a
// pixel wide; an edge enlarged n times is about n pixels wide.
double edgeWidth(const QImage& picture) {
    long runs = 0;
    long pixels = 0;
    const auto partial = [&](int x, int y) {
        const int c = coverage(picture, x, y);
        // The limits 25 and 230 out of 255 are the tenth and nine tenths named above.
        return c > 25 && c < 230;
    };
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!partial(x, y))
                continue;
            ++pixels;
            // A run starts at a partial pixel whose left neighbour is not partial, so a run of
            // three partial pixels counts once.
            if (x == 0 || !partial(x - 1, y))
                ++runs;
        }
    }
    // The second pass walks down the columns, so that edges running across rows are measured too;
    // each partial pixel is counted once in each pass.
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (!partial(x, y))
                continue;
            ++pixels;
            if (y == 0 || !partial(x, y - 1))
                ++runs;
        }
    }
    // A picture with no partial pixels, such as a blank one, measures 0 instead of dividing by
    // zero.
    return runs > 0 ? double(pixels) / runs : 0;
}

// The style overload must give the same pixels as the bool overload, both undated and dated.
TEST(SealStyle, TheDefaultStyleDrawsThePictureAsBefore) {
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        SealRenderer before;
        SealRenderer styled;
        const QImage expected = before.render(QString::fromUtf8(name), false, Today, Japan);
        EXPECT_EQ(styled.render(QString::fromUtf8(name), SealStyle{}, Today, Japan), expected);
        SealStyle dated;
        dated.design.dated = true;
        EXPECT_EQ(styled.render(QString::fromUtf8(name), dated, Today, Japan),
                  before.render(QString::fromUtf8(name), true, Today, Japan));
    }
}

// Width follows the box's proportions, rounded half to even: a box 61 wide and 90 high drawn at
// height 45 gives 30.5, which rounds to 30.
TEST(SealStyle, APictureIsAsHighAsAskedAndAsWideAsTheOvalsBoxInProportion) {
    // Each name from the height at which its characters are five pixels or more.
    const std::pair<const char*, std::vector<int>> sizes[] = {
        {"森", {16, 45, 89, 91, 283, 360, 1000}}, {"五十嵐二郎", {45, 89, 91, 283, 360, 1000}}};
    for (const auto& [name, heights] : sizes) {
        for (const int height : heights) {
            SCOPED_TRACE(testing::Message() << name << " at " << height);
            SealRenderer renderer;
            const QImage seal =
                renderer.render(QString::fromUtf8(name), ofHeight(height), Today, Japan);
            // The box used by the render just made, read after it to compute the expected width.
            const SealBox box = renderer.lastBox();
            EXPECT_EQ(seal.height(), height);
            EXPECT_EQ(seal.width(), roundHalfEven(double(box.width()) * height / box.height()));
            EXPECT_EQ(seal.format(), QImage::Format_RGB32);
            // The ring touches all four edges.
            EXPECT_TRUE(rowInked(seal, 0));
            EXPECT_TRUE(rowInked(seal, seal.height() - 1));
            EXPECT_TRUE(columnInked(seal, 0));
            EXPECT_TRUE(columnInked(seal, seal.width() - 1));
        }
    }
}

// A seal drawn at 360 pixels must have edges clearly narrower than the default picture smoothly
// enlarged to the same size.
TEST(SealStyle, ALargeSealIsDrawnAtItsSizeWithSharpEdgesNotEnlarged) {
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        SealRenderer renderer;
        const QString text = QString::fromUtf8(name);
        const QImage large = renderer.render(text, ofHeight(360), Today, Japan);
        // false asks for the undated picture at the default size.
        const QImage small = renderer.render(text, false, Today, Japan);
        const QImage enlarged =
            small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double sharp = edgeWidth(large);
        const double soft = edgeWidth(enlarged);
        EXPECT_LT(sharp, 1.8);
        EXPECT_GT(soft, 2.5) << "the measure tells an enlarged picture";
        // The edge must also be relatively sharp: if the enlarged edge measures 3.0, the large one
        // must stay under 1.8.
        EXPECT_LT(sharp, 0.6 * soft);
    }
}

// Drawing large and then smoothly reducing must give about the same ink as drawing at the default
// size.
TEST(SealStyle, ALargeSealReducedIsTheNinetyPixelSeal) {
    for (const char* name : Names) {
        for (const int height : {360, 900}) {
            SCOPED_TRACE(testing::Message() << name << " at " << height);
            SealRenderer renderer;
            const QString text = QString::fromUtf8(name);
            const QImage small = renderer.render(text, false, Today, Japan);
            const QImage reduced =
                renderer.render(text, ofHeight(height), Today, Japan)
                    .scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const sealcoverage::InkMatch match = sealcoverage::compare(small, reduced);
            // The ink ratio must be within 0.08 of one and the mean difference below 0.1, at both
            // 360 and 900 pixels.
            EXPECT_NEAR(match.inkRatio, 1.0, 0.08);
            EXPECT_LT(match.meanDifference, 0.1);
        }
    }
}

TEST(SealStyle, InkMixesWithWhiteByTheCoverageOfRedInk) {
    // Includes a dark blue and a pure yellow, so that each channel is tested both above and below
    // the red ink.
    for (const QRgb ink : {SealStyle::Vermilion, qRgb(0x12, 0x34, 0x56), qRgb(255, 255, 0)}) {
        for (const int height : {90, 200}) {
            SCOPED_TRACE(testing::Message() << std::hex << ink << std::dec << " at " << height);
            SealRenderer renderer;
            const QImage red =
                renderer.render(QStringLiteral("山田"), ofHeight(height), Today, Japan);
            SealStyle style = ofHeight(height);
            style.ink = ink;
            const QImage inked = renderer.render(QStringLiteral("山田"), style, Today, Japan);
            // ASSERT stops the test here, since the pixel loop below reads both pictures at the
            // same coordinates.
            ASSERT_EQ(inked.size(), red.size());
            EXPECT_EQ(inked.format(), QImage::Format_RGB32);
            for (int y = 0; y < red.height(); ++y) {
                for (int x = 0; x < red.width(); ++x) {
                    // Coverage is taken from the default red render, so it depends only on the
                    // shape and not on the ink.
                    const double a = coverage(red, x, y) / 255.0;
                    const QRgb pixel = inked.pixel(x, y);
                    // Each channel is white mixed with the ink by coverage, within rounding. For
                    // example, at a = 0.5 with red 0x12 the expected value is 136.5, so 136 or 137
                    // passes.
                    ASSERT_NEAR(qRed(pixel), 255 * (1 - a) + qRed(ink) * a, 0.51) << x << "," << y;
                    ASSERT_NEAR(qGreen(pixel), 255 * (1 - a) + qGreen(ink) * a, 0.51);
                    ASSERT_NEAR(qBlue(pixel), 255 * (1 - a) + qBlue(ink) * a, 0.51);
                }
            }
        }
    }
}

// With alpha set, the colour of each pixel is the ink alone and coverage goes into the alpha byte,
// with no white paper.
TEST(SealStyle, OnClearPaperEveryPixelIsTheInkWithItsCoverageAsAlpha) {
    for (const QRgb ink : {SealStyle::Red, SealStyle::Vermilion}) {
        for (const int height : {90, 283}) {
            SCOPED_TRACE(testing::Message() << std::hex << ink << std::dec << " at " << height);
            SealRenderer renderer;
            const QImage red =
                renderer.render(QStringLiteral("佐々木"), ofHeight(height), Today, Japan);
            SealStyle style = ofHeight(height);
            style.ink = ink;
            style.alpha = true;
            const QImage clear = renderer.render(QStringLiteral("佐々木"), style, Today, Japan);
            ASSERT_EQ(clear.size(), red.size());
            EXPECT_EQ(clear.format(), QImage::Format_ARGB32);
            long paper = 0;
            for (int y = 0; y < red.height(); ++y) {
                for (int x = 0; x < red.width(); ++x) {
                    const QRgb pixel = clear.pixel(x, y);
                    ASSERT_EQ(qAlpha(pixel), coverage(red, x, y)) << x << "," << y;
                    // No pixel mixes the ink with white.
                    ASSERT_EQ(pixel & 0xFFFFFF, ink & 0xFFFFFF) << x << "," << y;
                    // Counts the fully transparent pixels, that is, the paper left clear.
                    paper += qAlpha(pixel) == 0;
                }
            }
            EXPECT_GT(paper, red.width() * red.height() / 3) << "most of the paper is clear";
        }
    }
}

// A name of spaces alone has no ink to scale; both render and drawing throw ZeroDivide, even at a
// large height.
TEST(SealStyle, ANameThatDrawsNothingFailsAtAnyHeight) {
    SealRenderer renderer;
    EXPECT_THROW(renderer.render(QStringLiteral("  "), ofHeight(500), Today, Japan), ZeroDivide);
    EXPECT_THROW(renderer.drawing(QStringLiteral("  "), SealDesign(), Today, Japan), ZeroDivide);
}

// Ink names are read case-insensitively in English and as single kanji. A hex colour needs '#' and
// exactly six hex digits. Anything else, including a leading space or empty text, gives no ink.
TEST(SealStyle, InkNames) {
    struct InkCase {
        const char* text;
        std::optional<QRgb> ink;
    };
    const InkCase cases[] = {
        {"red", SealStyle::Red},
        {"RED", SealStyle::Red},
        {"赤", SealStyle::Red},
        {"vermilion", SealStyle::Vermilion},
        {"Vermilion", SealStyle::Vermilion},
        {"朱", SealStyle::Vermilion},
        {"#E34234", qRgb(0xE3, 0x42, 0x34)},
        {"#00ff7f", qRgb(0, 0xFF, 0x7F)},
        {"#000000", qRgb(0, 0, 0)},
        {"blue", std::nullopt},
        {"#12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"E34234", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
        {" red", std::nullopt},
    };
    for (const InkCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(inkNamed(QString::fromUtf8(c.text)), c.ink);
    }
    // The stored vermilion's colour bytes match the "#E34234" case above.
    EXPECT_EQ(SealStyle::Vermilion & 0xFFFFFF, 0xE34234u);
}

// An ink counts as readable only from a contrast of 3:1 against white. Grey 0x94 (3.03) passes and
// 0x95 (2.99) fails, which pins down the threshold.
TEST(SealStyle, AnInkIsReadableFromAContrastOfThreeToOneAgainstWhite) {
    // Contrasts as WCAG's checkers give them.
    struct ContrastCase {
        QRgb ink;
        double contrast;
        bool readable;
    };
    for (const ContrastCase& c : {
             ContrastCase{qRgb(255, 255, 255), 1.0, false},
             ContrastCase{qRgb(0, 0, 0), 21.0, true},
             ContrastCase{SealStyle::Red, 4.0, true},
             ContrastCase{SealStyle::Vermilion, 4.12, true},
             ContrastCase{qRgb(0x76, 0x76, 0x76), 4.54, true},
             ContrastCase{qRgb(0x94, 0x94, 0x94), 3.03, true},  // the lightest grey that reads
             ContrastCase{qRgb(0x95, 0x95, 0x95), 2.99, false}, // the darkest that does not
             ContrastCase{qRgb(255, 255, 0), 1.07, false},      // yellow
             ContrastCase{qRgb(0xFF, 0xC0, 0xCB), 1.54, false}, // pink
             ContrastCase{qRgb(0, 0, 255), 8.59, true},
         }) {
        SCOPED_TRACE(QColor(c.ink).name().toStdString());
        // Contrasts must agree with the listed values to two decimals.
        EXPECT_NEAR(contrastWithWhite(c.ink), c.contrast, 0.01);
        EXPECT_EQ(readableInk(c.ink), c.readable);
    }
}

// The height in pixels is millimetres divided by 25.4, times dots per inch, rounded to nearest.
// For example, 12 mm at 600 dpi is 283.46, which becomes 283.
TEST(SealStyle, PixelsOfAPhysicalHeight) {
    EXPECT_EQ(pixelHeightFor(12, 600), 283); // 283.46
    EXPECT_EQ(pixelHeightFor(12, 300), 142); // 141.73
    EXPECT_EQ(pixelHeightFor(25.4, 90), 90);
    EXPECT_EQ(pixelHeightFor(50.8, 2000), 4000);
    EXPECT_EQ(pixelHeightFor(10, 72), 28);     // 28.35
    EXPECT_EQ(pixelHeightFor(10.5, 600), 248); // 248.03
}

} // namespace
