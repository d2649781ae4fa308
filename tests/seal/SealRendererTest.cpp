/*
 * Checks the renderer's name seals at 90 rows: their size against the oval measured back from the
 * working image, their colours, their repeatability and how names of different lengths are laid
 * out. Blank names must throw, a date must lengthen the oval downward without leaving anything for
 * the next drawing, and the date text must take the locale's separator. The fixed day and locale
 * keep every picture the same from run to run.
 */
#include "seal/SealRenderer.h"
#include "platform/NameText.h"
#include "platform/Rounding.h"
#include "seal/SealGeometry.h"
#include "tests/seal/WorkingImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QDate Today(2026, 12, 17);
const QLocale Japan(QLocale::Japanese, QLocale::Japan);

// dateFlg asks for the date under the name; the day and locale never change between calls.
QImage render(SealRenderer& renderer, const QString& name, bool dateFlg = false) {
    return renderer.render(name, dateFlg, Today, Japan);
}

bool rowHasInk(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
            return true;
    return false;
}

bool columnHasInk(const QImage& image, int x) {
    for (int y = 0; y < image.height(); ++y)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
            return true;
    return false;
}

struct NameCase {
    const char* name;
    // The expected lastCellHeight: 90 for one character, 70 for two, 50 for three and 34 for the
    // rows of four to seven.
    int cellHeight; // by the number of characters
};

class SealOfName : public testing::TestWithParam<NameCase> {};

TEST_P(SealOfName, IsNinetyHighAndAsWideAsTheOvalBoxScaled) {
    const QString name = QString::fromUtf8(GetParam().name);
    SealRenderer renderer;
    const QImage seal = render(renderer, name);

    // The oval measured from the ink the name left on the working image.
    const SealBox box =
        sealBoxFor(nameLength(name), nameInk(renderer.workingImage(), renderer.lastBox()));
    EXPECT_EQ(renderer.lastCellHeight(), GetParam().cellHeight);
    EXPECT_EQ(renderer.lastBox(), box);
    EXPECT_EQ(seal.height(), 90);
    // The width follows the box's aspect at 90 rows: a box 120 wide and 150 high gives 120 × 90 /
    // 150 = 72, with ties rounded to even.
    EXPECT_EQ(seal.width(), roundHalfEven(box.width() * 90.0 / box.height()));
    EXPECT_EQ(seal.format(), QImage::Format_RGB32);
}

TEST_P(SealOfName, OvalTouchesAllFourEdges) {
    SealRenderer renderer;
    const QImage seal = render(renderer, QString::fromUtf8(GetParam().name));
    // Ink in the first and last row and column means the drawing reaches every edge of the
    // picture.
    EXPECT_TRUE(rowHasInk(seal, 0));
    EXPECT_TRUE(rowHasInk(seal, seal.height() - 1));
    EXPECT_TRUE(columnHasInk(seal, 0));
    EXPECT_TRUE(columnHasInk(seal, seal.width() - 1));
}

TEST_P(SealOfName, HoldsOnlyWhiteRedAndTheShadesBetween) {
    SealRenderer renderer;
    const QImage seal = render(renderer, QString::fromUtf8(GetParam().name));
    int redPixels = 0;
    for (int y = 0; y < seal.height(); ++y) {
        for (int x = 0; x < seal.width(); ++x) {
            const QRgb p = seal.pixel(x, y);
            // Red stays full and green tracks blue within 1, so every pixel lies between white and
            // red; green below 64 counts as deep red.
            ASSERT_EQ(qRed(p), 255) << x << "," << y;
            ASSERT_LE(std::abs(qGreen(p) - qBlue(p)), 1) << x << "," << y;
            if (qGreen(p) < 64)
                ++redPixels;
        }
    }
    EXPECT_GT(redPixels, 30); // the oval and the name are really there, in red
}

TEST_P(SealOfName, SameNameTwiceGivesTheSamePicture) {
    SealRenderer renderer;
    const QString name = QString::fromUtf8(GetParam().name);
    const QImage first = render(renderer, name);
    // Rendering twice on one renderer must give the same picture, so nothing from the first
    // drawing may leak into the second.
    const QImage second = render(renderer, name);
    EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(Names, SealOfName,
                         testing::Values(NameCase{"森", 90}, NameCase{"山田", 70},
                                         NameCase{"佐々木", 50}, NameCase{"勅使河原", 34},
                                         NameCase{"五十嵐二郎", 34}, NameCase{"髙橋", 70},
                                         NameCase{"𠮷田", 70}, NameCase{"ABC", 50},
                                         NameCase{"長谷川小鳥遊家", 34}));

TEST(SealRenderer, SurrogatePairIsOneCharacter) {
    SealRenderer renderer;
    // 𠮷 takes two UTF-16 code units, yet the name must count as two characters like this one.
    render(renderer, QStringLiteral("吉田"));
    const SealBox plain = renderer.lastBox();
    render(renderer, QString::fromUtf8("𠮷田"));
    const SealBox pair = renderer.lastBox();
    // Laid out like the two-character name: 70-pixel cells, factors 0.85 and 1.1.
    // (The column starts a few rows higher or lower with the shapes of its
    // characters, which come from different faces here.)
    EXPECT_EQ(renderer.lastCellHeight(), 70);
    EXPECT_NEAR(pair.height(), plain.height(), 10);
    const InkRows ink = nameInk(renderer.workingImage(), pair);
    // The box is the ink's rows scaled by 0.85 and 1.1: ink from row 100 to row 300 gives a box
    // from 85 to 330.
    EXPECT_EQ(pair.top, roundHalfEven(ink.top * 0.85));
    EXPECT_EQ(pair.bottom, roundHalfEven(ink.bottom * 1.1));
}

TEST(SealRenderer, LongNameIsDrawnSmallerAndStillGivesNinetyRows) {
    SealRenderer renderer;
    const QImage seal = render(renderer, QStringLiteral("一二三四五六七八九十壱弐参"));
    EXPECT_EQ(seal.height(), 90);
    // Thirteen characters must get cells smaller than the 34 of four to seven, and the box must
    // still fit the working image.
    EXPECT_LT(renderer.lastCellHeight(), 34);
    EXPECT_TRUE(boxInside(renderer.lastBox(), SealRenderer::WorkingSize));
}

struct NothingCase {
    const char* name;
};

class SealOfNothing : public testing::TestWithParam<NothingCase> {};

TEST_P(SealOfNothing, FailsWithTheDivisionByZeroError) {
    SealRenderer renderer;
    try {
        render(renderer, QString::fromUtf8(GetParam().name));
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "0 による浮動小数点数除算");
    }
}

INSTANTIATE_TEST_SUITE_P(Blank, SealOfNothing,
                         testing::Values(NothingCase{""}, NothingCase{" "}, NothingCase{"   "},
                                         NothingCase{"　　"}, NothingCase{"\t"},
                                         NothingCase{"\u200B"}, NothingCase{"\u3000\u200B "},
                                         NothingCase{"\u2060"}, NothingCase{"\uFEFF"},
                                         NothingCase{"\U000E0102"}));

TEST(SealRenderer, EveryBlankNameFails) {
    // Each must first count as blank by isBlankName, and only then is drawing it expected to throw
    // std::domain_error.
    const QString blanks[] = {QString(QChar(0xD842)), QStringLiteral(" \u00A0\u2003\u205F")};
    for (const QString& name : blanks) {
        ASSERT_TRUE(isBlankName(name));
        SealRenderer renderer;
        EXPECT_THROW(render(renderer, name), std::domain_error);
    }
}

TEST(SealRenderer, EmptyNameWithTheDateSucceeds) {
    SealRenderer renderer;
    // An empty name is not refused when the date is drawn.
    const QImage seal = render(renderer, QString(), true);
    EXPECT_EQ(seal.height(), 90);
}

TEST(SealRenderer, DateMakesTheSealTallerInProportionAndLeavesNoTrace) {
    SealRenderer renderer;
    const QImage plain = render(renderer, QStringLiteral("山田"));
    const SealBox plainBox = renderer.lastBox();

    const QImage dated = render(renderer, QStringLiteral("山田"), true);
    const SealBox datedBox = renderer.lastBox();
    EXPECT_EQ(dated.height(), 90);
    // The date adds rows only below, with the same top and a lower bottom, so at 90 rows the
    // taller box gives a narrower picture.
    EXPECT_GT(datedBox.bottom, plainBox.bottom);
    EXPECT_EQ(datedBox.top, plainBox.top);
    EXPECT_LT(dated.width(), plain.width());
    EXPECT_NE(dated, plain);

    // The date's ink lies below the oval's bottom in the working image.
    bool dateInk = false;
    const QImage& working = renderer.workingImage();
    for (int y = plainBox.bottom + 1; y < datedBox.bottom && !dateInk; ++y)
        dateInk = rowHasInk(working, y);
    EXPECT_TRUE(dateInk);

    // Drawing the name again without the date must give back the plain picture and box.
    const QImage after = render(renderer, QStringLiteral("山田"));
    EXPECT_EQ(after, plain);
    EXPECT_EQ(renderer.lastBox(), plainBox);
}

TEST(SealRenderer, WorkingImageHoldsOnlyTheLastDrawing) {
    SealRenderer used;
    render(used, QStringLiteral("寿限無寿限無五劫の擦り切れ"), true);
    render(used, QStringLiteral("一"), true);
    render(used, QStringLiteral("山田"));
    SealRenderer fresh;
    render(fresh, QStringLiteral("山田"));
    // After a long dated name, a one-character dated one and a plain one, the working image must
    // equal a fresh renderer's, so no earlier drawing may leave ink behind.
    EXPECT_TRUE(used.workingImage() == fresh.workingImage());
}

TEST(SealRenderer, DateIsMonthAndDayWithTheLocaleSeparator) {
    // Month and day are zero-padded to two digits; the separator between them comes from the
    // locale.
    EXPECT_EQ(sealDateText(QDate(2026, 3, 7), Japan), QStringLiteral("03/07"));
    EXPECT_EQ(sealDateText(QDate(2026, 12, 17), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("12.17"));
    EXPECT_EQ(dateSeparator(QLocale(QLocale::Dutch, QLocale::Netherlands)), QStringLiteral("-"));
}

} // namespace
