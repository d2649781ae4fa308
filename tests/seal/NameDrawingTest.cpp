// Names drawn as written: normal form, one cell per user-perceived character,
// variation sequences, and names too long for the working image.
#include "platform/NameText.h"
#include "seal/SealFace.h"
#include "seal/SealGeometry.h"
#include "seal/SealRenderer.h"
#include "seal/SealText.h"
#include "tests/seal/SealPicture.h"
#include "tests/seal/WorkingImage.h"

#include <gtest/gtest.h>

namespace {

// Every render in this file gets the same date and locale, so two renders differ only by the name.
const QDate Today(2026, 12, 17);
const QLocale Japan(QLocale::Japanese, QLocale::Japan);

// The name is built from code points with fromUcs4, so the cases can spell out combining marks,
// selectors and invisible characters; points above U+FFFF become surrogate pairs in the QString.
QString codes(std::initializer_list<char32_t> points) {
    return QString::fromUcs4(std::data(points), qsizetype(points.size()));
}

// One renderer is reused across calls, and lastBox and lastCellHeight describe only the latest
// render, so they must be read before the next call.
QImage render(SealRenderer& renderer, const QString& name) {
    return renderer.render(name, false, Today, Japan);
}

// `what` labels the failure message, `written` is the name as typed, and `plain` is the form it
// must draw exactly like.
struct SameCase {
    const char* what;
    QString written;
    QString plain;
};

class SameSeal : public testing::TestWithParam<SameCase> {};

TEST_P(SameSeal, AsTheNameInItsUsualForm) {
    SealRenderer renderer;
    const QImage written = render(renderer, GetParam().written);
    // The box is copied before the second render replaces it.
    const SealBox writtenBox = renderer.lastBox();
    const QImage plain = render(renderer, GetParam().plain);
    EXPECT_EQ(writtenBox, renderer.lastBox()) << GetParam().what;
    EXPECT_TRUE(written == plain) << GetParam().what;
}

// Each written name differs from its plain form only by code points that the renderer drops,
// composes or replaces. The lone-surrogate case inserts one high surrogate with no low surrogate
// after it.
INSTANTIATE_TEST_SUITE_P(
    Names, SameSeal,
    testing::Values(SameCase{"decomposed ga", codes({0x304B, 0x3099}), codes({0x304C})},
                    SameCase{"decomposed inside a name", codes({0x5C71, 0x304B, 0x3099, 0x307F}),
                             QStringLiteral("山がみ")},
                    SameCase{"decomposed Latin", codes({'A', 'n', 'd', 'r', 'e', 0x0301}),
                             QStringLiteral("André")},
                    SameCase{"zero-width space and byte-order mark",
                             codes({0x200B, 0x5C71, 0x7530, 0xFEFF}), QStringLiteral("山田")},
                    SameCase{"lone surrogate", QStringLiteral("山") + QChar(0xD842) + u'田',
                             QStringLiteral("山田")},
                    SameCase{"compatibility ideograph", codes({0xFA19, 0x7530}),
                             codes({0x795E, 0xFE00, 0x7530})},
                    SameCase{"sequence no face has: the base as the brush draws it",
                             codes({0x845B, 0xE0101}), QStringLiteral("葛")}));

// cellHeight is the expected lastCellHeight, and it reflects the character count through
// cellHeightFor: 1 gives 90, 2 gives 70, 3 gives 50.
struct CellCase {
    const char* what;
    QString name;
    int cellHeight;
};

class CellOfName : public testing::TestWithParam<CellCase> {};

TEST_P(CellOfName, CountsCharactersAsAUserSeesThem) {
    SealRenderer renderer;
    render(renderer, GetParam().name);
    EXPECT_EQ(renderer.lastCellHeight(), GetParam().cellHeight) << GetParam().what;
}

// A selector sequence alone counts as one character (90), and an emoji ZWJ sequence with one
// ideograph counts as two (70). Invisible characters around one ideograph count for nothing, which
// leaves 90.
INSTANTIATE_TEST_SUITE_P(
    Names, CellOfName,
    testing::Values(CellCase{"variation sequence", codes({0x845B, 0xE0102}), 90},
                    CellCase{"variation sequence in a name", codes({0x845B, 0xE0102, 0x57CE}), 70},
                    CellCase{"surrogate pair", QStringLiteral("𠮷田"), 70},
                    CellCase{"decomposed", codes({0x304B, 0x3099, 0x305F}), 70},
                    CellCase{"mark with no composed form", codes({0x304B, 0x309A, 0x305F}), 70},
                    CellCase{"emoji ZWJ sequence",
                             codes({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467, 0x7530}), 70},
                    CellCase{"compatibility ideograph", codes({0xFA19, 0x7530, 0x4E00}), 50},
                    CellCase{"invisible characters", codes({0x200B, 0x68EE, 0x2060}), 90}));

// The renderer must draw the selected variant. Then, checked on the face directly, the sequence
// maps to a glyph that differs from the one shaping gives the base character alone.
TEST(VariationSequence, DrawsItsVariantNotThePlainCharacter) {
    SealRenderer renderer;
    const QImage plain = render(renderer, QStringLiteral("葛城"));
    const QImage variant = render(renderer, codes({0x845B, 0xE0102, 0x57CE}));
    EXPECT_FALSE(plain == variant);
    // The face that has the sequence gives a glyph of its own for it.
    const SealFace face({QStringLiteral("IPAmj明朝")}, false);
    const auto glyph = face.variantGlyph(0x845B, 0xE0102);
    // The test stops here if the face lacks the sequence, since the glyph is dereferenced below.
    ASSERT_TRUE(glyph.has_value());
    const CharacterGlyphs base = face.shape(QStringLiteral("葛"));
    // A single run is required so that first() and its first glyph index are the base character's
    // glyph.
    ASSERT_EQ(base.runs.size(), 1);
    EXPECT_NE(*glyph, base.runs.first().glyphIndexes().value(0));
}

// The compatibility ideograph draws unlike the unified character, matching the SameSeal case where
// it equals that character with a variation selector.
TEST(VariationSequence, CompatibilityIdeographKeepsItsForm) {
    SealRenderer renderer;
    const QImage unified = render(renderer, QStringLiteral("神田"));
    const QImage compatibility = render(renderer, codes({0xFA19, 0x7530}));
    EXPECT_FALSE(unified == compatibility);
}

struct LongCase {
    const char* name;
};

class LongName : public testing::TestWithParam<LongCase> {};

// A long name keeps the usual 90-pixel picture. Its cells shrink below the table height for its
// length until the oval that sealBoxFor computes from the working image's ink fits inside that
// image.
TEST_P(LongName, FitsWithItsWholeOvalInSmallerCells) {
    const QString name = QString::fromUtf8(GetParam().name);
    SealRenderer renderer;
    const QImage seal = render(renderer, name);
    const SealBox box = renderer.lastBox();
    EXPECT_EQ(seal.height(), 90);
    EXPECT_TRUE(boxInside(box, SealRenderer::WorkingSize))
        << box.left << "," << box.top << " " << box.right << "," << box.bottom;
    // The box is recomputed from the rendered ink, so the renderer's box must agree with the
    // geometry functions.
    EXPECT_EQ(box, sealBoxFor(nameLength(name), nameInk(renderer.workingImage(), box)));
    EXPECT_LT(renderer.lastCellHeight(), cellHeightFor(nameLength(name)));
    // No ink on the working image's last rows: nothing of the name is cut.
    EXPECT_LT(measureInk(renderer.workingImage()).bottom, SealRenderer::WorkingSize - 1);
    // And none of it touches the oval.
    EXPECT_LE(sealpicture::SealPicture(seal).ringDepth(), 4.0);
}

// The cases include names of ten to thirty characters, a spaced list of surnames including a
// surrogate pair, and 52 Latin letters.
INSTANTIATE_TEST_SUITE_P(
    Names, LongName,
    testing::Values(LongCase{"一二三四五六七八九十"}, LongCase{"一二三四五六七八九十壱"},
                    LongCase{"一二三四五六七八九十壱弐参四五"},
                    LongCase{"寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末"},
                    LongCase{"長谷川 小鳥遊 勅使河原 五十嵐 𠮷田"},
                    LongCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"}));

} // namespace
