/*
 * These tests check how characters are set in vertical text. verticalStanceOf sorts characters
 * into turned, moved up and right, or upright. verticalPlacement turns each stance into a
 * transform, checked by mapping rectangles in cell coordinates where the cell's centre is (0,
 * 0.5). VerticalForms finds a face's own vertical glyphs; it is checked against a brush face and a
 * Latin face, which must be installed.
 */
#include "seal/VerticalForms.h"

#include <QFont>
#include <QRawFont>
#include <QRectF>

#include <gtest/gtest.h>

namespace {

struct StanceCase {
    char32_t code;
    VerticalStance stance;
};

class Stance : public testing::TestWithParam<StanceCase> {};

TEST_P(Stance, AsVerticalTextSetsTheCharacter) {
    EXPECT_EQ(verticalStanceOf(GetParam().code), GetParam().stance)
        << std::hex << uint32_t(GetParam().code);
}

// Long marks, wave dashes and brackets are turned; small kana and the comma move up and right;
// kanji, full-size kana, Latin and the repeat mark stay upright.
INSTANTIATE_TEST_SUITE_P(
    Characters, Stance,
    testing::Values(
        StanceCase{U'ー', VerticalStance::Turned}, StanceCase{U'〜', VerticalStance::Turned},
        StanceCase{U'～', VerticalStance::Turned}, StanceCase{U'（', VerticalStance::Turned},
        StanceCase{U'「', VerticalStance::Turned}, StanceCase{U'ャ', VerticalStance::UpperRight},
        StanceCase{U'ッ', VerticalStance::UpperRight},
        StanceCase{U'ょ', VerticalStance::UpperRight},
        StanceCase{U'ぁ', VerticalStance::UpperRight},
        StanceCase{U'、', VerticalStance::UpperRight}, StanceCase{U'山', VerticalStance::Upright},
        StanceCase{U'あ', VerticalStance::Upright}, StanceCase{U'ヤ', VerticalStance::Upright},
        StanceCase{U'A', VerticalStance::Upright}, StanceCase{U'々', VerticalStance::Upright}));

// Without a vertical form of its own a long mark turns to stand in its cell,
// and a small kana moves up and to the right.
TEST(VerticalPlacement, TurnsALongMarkUprightInItsCell) {
    const QRectF mark(-0.4, 0.45, 0.8, 0.1); // a bar across the middle of the cell
    const QRectF turned = verticalPlacement(VerticalStance::Turned).mapRect(mark);
    // A 0.8 by 0.1 bar turned becomes 0.1 by 0.8, eight times as tall as it is wide.
    EXPECT_GT(turned.height(), 4 * turned.width());
    EXPECT_NEAR(turned.center().x(), 0, 1e-9);
    EXPECT_NEAR(turned.center().y(), 0.5, 1e-9);
}

TEST(VerticalPlacement, MovesASmallKanaUpAndRight) {
    const QRectF kana(-0.25, 0.35, 0.5, 0.5);
    const QRectF moved = verticalPlacement(VerticalStance::UpperRight).mapRect(kana);
    EXPECT_GT(moved.center().x(), kana.center().x());
    EXPECT_LT(moved.center().y(), kana.center().y());
    // Upright characters are drawn without any transform.
    EXPECT_EQ(verticalPlacement(VerticalStance::Upright), QTransform());
}

QRawFont rawFont(const char* family) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(64);
    // With font merging off, a character missing from this face gets no glyph from another font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(font);
}

TEST(VerticalForms, TheBrushFaceHasThemForMarksAndSmallKana) {
    const QRawFont brush = rawFont("衡山毛筆フォント行書");
    // The test needs the brush face installed; without it, it stops here.
    ASSERT_TRUE(brush.isValid());
    const VerticalForms forms(brush);
    for (const char32_t code : {U'ー', U'ャ', U'ッ', U'ょ', U'「', U'～'}) {
        const auto vertical = forms.glyphFor(code);
        ASSERT_TRUE(vertical.has_value()) << std::hex << uint32_t(code);
        const QList<quint32> horizontal = brush.glyphIndexesForString(QString::fromUcs4(&code, 1));
        // The vertical glyph must differ from the glyph used in horizontal text.
        EXPECT_NE(*vertical, horizontal.value(0));
    }
    EXPECT_FALSE(forms.glyphFor(U'山').has_value());
    EXPECT_FALSE(forms.glyphFor(U'𠮷').has_value()); // not in the face at all
}

TEST(VerticalForms, AFaceWithoutThemHasNone) {
    // A Latin face with no vertical forms at all.
    const QRawFont latin = rawFont("DejaVu Sans");
    ASSERT_TRUE(latin.isValid());
    const VerticalForms forms(latin);
    EXPECT_FALSE(forms.glyphFor(U'(').has_value());
    EXPECT_FALSE(forms.glyphFor(U'ー').has_value());
}

} // namespace
