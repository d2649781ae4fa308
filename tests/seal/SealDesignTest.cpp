/*
 * Checks the seal design tables and how a design choice reaches the drawing. It parses kind,
 * typeface, rim and date-style names from Latin and Japanese text and confirms that every name
 * produced by nameOf or japaneseNameOf reads back. It draws each kind of the sealKinds table with
 * its row's face, rim and size. SealRenderer::drawing gives glyph outlines, rims and a box, while
 * render gives the finished image. The tests compare those drawings to show that a rim or face
 * choice changes only its own part and that layout-drawn kinds look alike at small and large
 * sizes.
 */
#include "seal/SealDesign.h"
#include "platform/Rounding.h"
#include "seal/SealKinds.h"
#include "seal/SealRenderer.h"

#include <gtest/gtest.h>

namespace {

const QDate Today(2026, 12, 17);
const QLocale Japan(QLocale::Japanese, QLocale::Japan);

struct KindName {
    const char* text;
    // nullopt marks text that must name no kind.
    std::optional<SealKind> kind;
};

class KindNamed : public testing::TestWithParam<KindName> {};

TEST_P(KindNamed, AnswersToItsLatinAndJapaneseNames) {
    EXPECT_EQ(sealKindNamed(QString::fromUtf8(GetParam().text)), GetParam().kind);
}

// The Latin cases are in lower, upper and mixed case. "stamp", the empty string and "丸", which is
// only the start of "丸印", must all give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Names, KindNamed,
    testing::Values(KindName{"mitome", SealKind::Mitome}, KindName{"認印", SealKind::Mitome},
                    KindName{"DATE", SealKind::Date}, KindName{"日付印", SealKind::Date},
                    KindName{"square", SealKind::Square}, KindName{"角印", SealKind::Square},
                    KindName{"Round", SealKind::Round}, KindName{"丸印", SealKind::Round},
                    KindName{"stamp", std::nullopt}, KindName{"", std::nullopt},
                    KindName{"丸", std::nullopt}));

// Kinds and typefaces read back from both their names, rims and date styles from their Latin name
// alone. "楷書" and "明朝" name typefaces on their own, but "ゴシック" names none.
TEST(SealDesign, EveryNameReadsBack) {
    for (const SealKindRow& row : sealKinds()) {
        EXPECT_EQ(sealKindNamed(nameOf(row.kind)), row.kind);
        EXPECT_EQ(sealKindNamed(japaneseNameOf(row.kind)), row.kind);
    }
    for (const TypefaceRow& row : sealTypefaces()) {
        EXPECT_EQ(typefaceNamed(nameOf(row.face)), row.face);
        EXPECT_EQ(typefaceNamed(japaneseNameOf(row.face)), row.face);
    }
    for (const RimRow& row : rimWeights())
        EXPECT_EQ(rimWeightNamed(nameOf(row.rim)), row.rim);
    for (const DateStyle style :
         {DateStyle::Western, DateStyle::Short, DateStyle::Era, DateStyle::EraKanji})
        EXPECT_EQ(dateStyleNamed(nameOf(style)), style);
    EXPECT_EQ(typefaceNamed(QStringLiteral("楷書")), SealTypeface::Kaisho);
    EXPECT_EQ(typefaceNamed(QStringLiteral("明朝")), SealTypeface::Mincho);
    EXPECT_EQ(typefaceNamed(QStringLiteral("ゴシック")), std::nullopt);
}

// Every kind of the table draws a seal of its usual size in its own face and rim, and takes what
// its row says it takes; the names of the files, the command line and the dialog are the row's.
TEST(SealKinds, EveryKindOfTheTableIsDrawnNamedAndSized) {
    SealRenderer renderer;
    // A default-constructed SealDesign takes the table's first kind.
    EXPECT_EQ(sealKinds().front().kind, SealDesign().kind) << "the first kind is the default";
    for (const SealKindRow& row : sealKinds()) {
        SCOPED_TRACE(row.latin);
        SealDesign design;
        design.kind = row.kind;
        EXPECT_EQ(design.faceOrDefault(), row.face);
        EXPECT_EQ(design.rimOrDefault(), row.rim);
        EXPECT_EQ(namesCompany(row.kind), row.namesCompany);
        SealStyle style;
        style.design = design;
        // The vector size comes from the row's usual millimetres, not from a separate setting.
        EXPECT_EQ(style.vectorMillimetres(), row.usualMillimetres);
        // Kinds whose row names a company get a company name, so each is drawn with the kind of
        // text it is made for.
        const QString name =
            row.namesCompany ? QStringLiteral("株式会社山田商事") : QStringLiteral("山田");
        const SealDrawing drawing = renderer.drawing(name, design, Today, Japan);
        EXPECT_FALSE(drawing.glyphs.empty());
        EXPECT_FALSE(drawing.rims.empty());
        EXPECT_GT(drawing.box.height(), 0);
    }
}

// rimShare is a share of the seal's height: a share s gives s × 18 mm on an 18 mm seal.
TEST(SealDesign, RimsAreHeavierInTurnAndRealRims) {
    EXPECT_LT(rimShare(RimWeight::Thin), rimShare(RimWeight::Normal));
    EXPECT_LT(rimShare(RimWeight::Normal), rimShare(RimWeight::Bold));
    // A real rim is 0.4 to 0.8 mm on a seal of 12 to 18 mm.
    EXPECT_GE(rimShare(RimWeight::Normal) * 18, 0.4);
    EXPECT_LE(rimShare(RimWeight::Bold) * 18, 0.85);
}

// The Mitome default face is Gyosho and its default rim is Thin, so naming them explicitly must
// give the same pixels at heights 90 and 283.
TEST(MitomeDesign, TheKindsOwnFaceAndRimNamedAreTheDefaultSealByteForByte) {
    SealRenderer renderer;
    for (const int height : {90, 283}) {
        SealStyle plain;
        plain.height = height;
        SealStyle named = plain;
        named.design.face = SealTypeface::Gyosho;
        named.design.rim = RimWeight::Thin;
        for (const char* name : {"山田", "佐々木", "一"}) {
            const QImage expected = renderer.render(QString::fromUtf8(name), plain, Today, Japan);
            EXPECT_EQ(renderer.render(QString::fromUtf8(name), named, Today, Japan), expected)
                << name << " at " << height;
        }
    }
}

TEST(MitomeDesign, ARimChangesTheRimAlone) {
    SealRenderer renderer;
    SealDesign bold;
    bold.rim = RimWeight::Bold;
    // These calls pass no locale.
    const SealDrawing thin = renderer.drawing(QStringLiteral("佐藤"), SealDesign(), Today);
    const SealDrawing heavy = renderer.drawing(QStringLiteral("佐藤"), bold, Today);
    ASSERT_EQ(thin.glyphs.size(), heavy.glyphs.size());
    for (qsizetype i = 0; i < thin.glyphs.size(); ++i) {
        EXPECT_EQ(thin.glyphs[i].outline, heavy.glyphs[i].outline);
        EXPECT_EQ(thin.glyphs[i].thickening, heavy.glyphs[i].thickening);
    }
    ASSERT_EQ(heavy.rims.size(), 1);
    // The width is measured against the thin drawing's box, because the heavy box grows with its
    // rim.
    EXPECT_NEAR(heavy.rims[0].width, rimShare(RimWeight::Bold) * thin.box.height(), 0.01);
    // It grows outward: its inner edge stays where the thin one's is.
    EXPECT_NEAR(heavy.rims[0].bounds.width() - heavy.rims[0].width,
                thin.rims[0].bounds.width() - thin.rims[0].width, 0.01);
    // An outward-growing rim widens the whole seal box.
    EXPECT_GT(heavy.box.width(), thin.box.width());
}

TEST(MitomeDesign, AFaceChangesTheCharactersAlone) {
    SealRenderer renderer;
    SealDesign kaisho;
    kaisho.face = SealTypeface::Kaisho;
    const SealDrawing brush = renderer.drawing(QStringLiteral("佐藤"), SealDesign(), Today);
    const SealDrawing regular = renderer.drawing(QStringLiteral("佐藤"), kaisho, Today);
    ASSERT_EQ(regular.glyphs.size(), 2);
    EXPECT_NE(brush.glyphs[0].outline, regular.glyphs[0].outline);
    ASSERT_EQ(regular.rims.size(), 1);
    // Only the glyph outlines change; the rim width does not.
    EXPECT_EQ(regular.rims[0].width, brush.rims[0].width);
}

// Each kind except Mitome is rendered at 90 and at 360 pixels tall, and the large one is reduced
// with smooth scaling for comparison.
TEST(KindDrawing, EveryKindIsOutlinesAndDrawsTheSameAtEverySize) {
    SealRenderer renderer;
    // The kinds drawn from their layouts: every one but the 認印.
    for (const SealKindRow& row : sealKinds()) {
        if (row.kind == SealKind::Mitome)
            continue;
        SCOPED_TRACE(row.latin);
        SealStyle small;
        small.design.kind = row.kind;
        SealStyle large = small;
        large.height = 360;
        const QImage a = renderer.render(QStringLiteral("山田商事"), small, Today);
        const QImage b = renderer.render(QStringLiteral("山田商事"), large, Today);
        EXPECT_EQ(a.height(), 90);
        EXPECT_EQ(b.height(), 360);
        // Drawn at each size from the outlines: the large one reduced is close to the small one,
        // but no pixel of the small one is a block of the large one.
        const QImage reduced = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                difference += std::abs(qGreen(a.pixel(x, y)) - qGreen(reduced.pixel(x, y)));
        // The green differences are divided by pixels × 255, giving the mean difference in
        // coverage, which must stay below 3%.
        EXPECT_LT(difference / (a.width() * a.height() * 255.0), 0.03)
            << nameOf(row.kind).toStdString();
    }
}

// A Round seal whose single character leaves no ink throws ZeroDivide instead of returning a
// drawing.
TEST(KindDrawing, ANameThatDrawsNothingGivesNoSeal) {
    SealRenderer renderer;
    SealDesign design;
    design.kind = SealKind::Round;
    EXPECT_THROW(renderer.drawing(QStringLiteral("\u2800"), design, Today), ZeroDivide);
}

} // namespace
