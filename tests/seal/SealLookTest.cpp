// How finished seals look, measured on their pixels: paper between the ring
// and the characters, a name that fills the seal, round seals for flat names,
// vertical forms, and strokes heavy enough to read as ink.
#include "seal/SealRenderer.h"
#include "tests/seal/SealPicture.h"

#include <gtest/gtest.h>

namespace {

using sealpicture::SealPicture;

const QDate Today(2026, 12, 17);
const QLocale Japan(QLocale::Japanese, QLocale::Japan);

QImage seal(const QString& name) {
    SealRenderer renderer;
    return renderer.render(name, false, Today, Japan);
}

QImage seal(const char* name) {
    return seal(QString::fromUtf8(name));
}

// Common surnames of one to five characters, in kanji, kana and katakana
// with long marks and small kana; old forms that the brush face lacks or
// draws thin; flat and wide characters.
const char* const EveryKind[] = {
    "森",       "林",       "一",       "二",       "口",         "田",         "髙",
    "鬱",       "山田",     "佐藤",     "鈴木",     "高橋",       "田中",       "渡辺",
    "村田",     "高田",     "市川",     "野口",     "岩崎",       "森田",       "加藤",
    "小林",     "一一",     "二宮",     "髙橋",     "𠮷田",       "齋藤",       "渡邊",
    "國分",     "邉見",     "佐々木",   "長谷川",   "東海林",     "五十嵐",     "一ノ瀬",
    "小鳥遊",   "さとう",   "やまだ",   "しょう",   "ルーカス",   "シュー",     "ジョン",
    "勅使河原", "いのうえ", "わたなべ", "キャシー", "マーティン", "五十嵐二郎", "チャップリン"};

class EveryName : public testing::TestWithParam<const char*> {};

TEST_P(EveryName, KeepsPaperBetweenTheRingAndTheCharacters) {
    const SealPicture picture(seal(GetParam()));
    // The ring is the pen's width of the finished picture and a pixel of
    // smoothing at either side; a character joined to it takes it far in.
    EXPECT_LE(picture.ringDepth(), 4.0);
    EXPECT_GT(picture.characterPixels(), 30);
}

INSTANTIATE_TEST_SUITE_P(Names, EveryName, testing::ValuesIn(EveryKind));

struct FillCase {
    const char* name;
    double share; // of the picture's height at least
};

class NameFillsTheSeal : public testing::TestWithParam<FillCase> {};

TEST_P(NameFillsTheSeal, FromTopToBottom) {
    const SealPicture picture(seal(GetParam().name));
    EXPECT_GE(picture.characterBox().height(), GetParam().share * picture.height());
}

// The oval's factors put a seventh of a one-character seal's height below
// its ink (1.2 × the ink's bottom row) and the paper at its top takes more:
// such a seal cannot reach four fifths.
INSTANTIATE_TEST_SUITE_P(
    Names, NameFillsTheSeal,
    testing::Values(FillCase{"森", 0.7}, FillCase{"林", 0.7}, FillCase{"鬱", 0.7},
                    FillCase{"山田", 0.8}, FillCase{"村田", 0.8}, FillCase{"野口", 0.8},
                    FillCase{"𠮷田", 0.8}, FillCase{"佐々木", 0.8}, FillCase{"一ノ瀬", 0.8},
                    FillCase{"さとう", 0.8}, FillCase{"ルーカス", 0.8}, FillCase{"勅使河原", 0.8},
                    FillCase{"五十嵐二郎", 0.8}, FillCase{"チャップリン", 0.8}));

class FlatName : public testing::TestWithParam<const char*> {};

TEST_P(FlatName, MakesARoundSealWithTheNameInItsMiddle) {
    const SealPicture picture(seal(GetParam()));
    EXPECT_LE(picture.width(), 1.2 * picture.height());
    const QRect ink = picture.characterBox();
    EXPECT_NEAR((ink.top() + ink.bottom() + 1) / 2.0, picture.height() / 2.0, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Names, FlatName,
                         testing::Values("一", "二", "三", "口", "一一", "二二", "ニ"));

class MarkAlone : public testing::TestWithParam<const char*> {};

TEST_P(MarkAlone, StandsUpright) {
    const QRect ink = SealPicture(seal(GetParam())).characterBox();
    EXPECT_GT(ink.height(), 2 * ink.width()) << ink.width() << " x " << ink.height();
}

INSTANTIATE_TEST_SUITE_P(LongMarksAndWaves, MarkAlone, testing::Values("ー", "〜", "～"));

TEST(VerticalForms, BracketsTurnAQuarter) {
    for (const char* bracket : {"（", "）", "［"}) {
        const QRect ink = SealPicture(seal(bracket)).characterBox();
        EXPECT_GT(ink.width(), ink.height()) << bracket;
    }
}

class LongMarkInAName : public testing::TestWithParam<const char*> {};

TEST_P(LongMarkInAName, IsTallerThanWide) {
    const SealPicture picture(seal(GetParam()));
    const auto rows = picture.characterRows();
    ASSERT_FALSE(rows.empty());
    const QRect mark = picture.characterBox(rows.back().first, rows.back().second);
    EXPECT_GT(mark.height(), 2 * mark.width()) << mark.width() << " x " << mark.height();
}

INSTANTIATE_TEST_SUITE_P(Names, LongMarkInAName,
                         testing::Values("ルー", "シュー", "キャシー", "マリー", "ショー"));

struct SmallKanaCase {
    const char* small; // a name with a small kana between two characters
    const char* full;  // the same name with the full-size kana
};

class SmallKana : public testing::TestWithParam<SmallKanaCase> {};

// The middle character of a three-character column.
QPointF middleCharacter(const SealPicture& picture) {
    const auto rows = picture.characterRows();
    if (rows.size() < 3)
        return {};
    return picture.characterCentre(rows.front().second + 1, rows.back().first - 1);
}

TEST_P(SmallKana, SitsRightOfTheColumnAndHigh) {
    // Names that begin and end alike get the same oval, give or take the row
    // of ink that a fraction of a pixel lower in the column can add, so the two
    // pictures are alike but for the middle character.
    const SealPicture small(seal(GetParam().small));
    const SealPicture full(seal(GetParam().full));
    ASSERT_NEAR(small.width(), full.width(), 1);
    ASSERT_GE(small.characterRows().size(), 3u);
    ASSERT_GE(full.characterRows().size(), 3u);
    const QPointF kana = middleCharacter(small);
    const QPointF plain = middleCharacter(full);
    EXPECT_GT(kana.x(), small.width() / 2.0 + 1);
    EXPECT_GT(kana.x(), plain.x() + 1);
    EXPECT_LT(kana.y(), plain.y() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SmallKana,
    testing::Values(SmallKanaCase{"キャン", "キヤン"}, SmallKanaCase{"シュン", "シユン"},
                    SmallKanaCase{"ジョン", "ジヨン"}, SmallKanaCase{"ミッキ", "ミツキ"},
                    SmallKanaCase{"ティナ", "テイナ"}, SmallKanaCase{"しゃち", "しやち"},
                    SmallKanaCase{"きょう", "きよう"}));

class Strokes : public testing::TestWithParam<const char*> {};

TEST_P(Strokes, ReadAsInkNotAsPinkHairlines) {
    EXPECT_LE(SealPicture(seal(GetParam())).faintShare(), 0.02);
}

INSTANTIATE_TEST_SUITE_P(KanaAndOtherFaces, Strokes,
                         testing::Values("さとう", "いのうえ", "わたなべ", "しょう", "マーティン",
                                         "ジョン", "五十嵐二郎", "勅使河原", "髙橋", "齋藤", "渡邊",
                                         "國分", "𠮷田", "髙齋", "國邊"));

struct WeightCase {
    const char* fallback; // characters the brush face lacks or draws thin
    const char* brush;    // their everyday forms in the brush face
};

class OneWeight : public testing::TestWithParam<WeightCase> {};

TEST_P(OneWeight, OtherFacesAsHeavyAsTheBrush) {
    const double fallback = SealPicture(seal(GetParam().fallback)).strokeWidth(0.5);
    const double brush = SealPicture(seal(GetParam().brush)).strokeWidth(0.5);
    EXPECT_GE(fallback, 0.9 * brush) << fallback << " against " << brush;
}

INSTANTIATE_TEST_SUITE_P(OldForms, OneWeight,
                         testing::Values(WeightCase{"髙齋", "高斎"}, WeightCase{"國邊", "国辺"},
                                         WeightCase{"髙", "高"}, WeightCase{"邊", "辺"}));

// The widest row of the characters from `from` to `to` (shares of the
// characters' height from their top).
int widestRow(const SealPicture& picture, double from, double to) {
    const QRect box = picture.characterBox();
    int widest = 0;
    for (int y = box.top() + int(from * box.height()); y < box.top() + int(to * box.height()); ++y)
        widest = std::max(widest, picture.characterWidth(y));
    return widest;
}

// 𠮷 (U+20BB7) is 土 over 口: its second stroke is the longer, where 吉 has
// 士 with the longer first.
TEST(OldForms, TsuchiYoshiIsNotYoshi) {
    const SealPicture tsuchi(seal("𠮷"));
    EXPECT_GT(widestRow(tsuchi, 0.25, 0.5), widestRow(tsuchi, 0, 0.25) + 2);
    const SealPicture yoshi(seal("吉"));
    EXPECT_LT(widestRow(yoshi, 0.25, 0.5), widestRow(yoshi, 0, 0.25) - 2);
}

} // namespace
