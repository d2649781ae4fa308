// Every kind draws a name only as large as it can be read: characters of five pixels at least in
// a picture (nine round a 丸印's ring), and cells of a twentieth of the seal at least at any size.
#include "seal/SealRenderer.h"
#include "seal/TextDoesNotFit.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Long names of each kind, cut to the length a row asks for.
const QString Surname =
    QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末食う寝る"
                   "処に住む処やぶら小路の藪柑子パイポパイポパイポのシューリンガン");
const QString Company =
    QStringLiteral("株式会社山田エンジニアリングサービス東京支社大阪営業所第一課製造部品質管理課");

struct Readable {
    SealKind kind;
    int length;
    int height; // of the picture; 0: outlines
    std::optional<TextDoesNotFit::Why> refused;
};

class SealOfLength : public testing::TestWithParam<Readable> {};

TEST_P(SealOfLength, IsDrawnOnlyWhereItsCharactersCanBeRead) {
    const Readable& row = GetParam();
    const QString name = (namesCompany(row.kind) ? Company : Surname.repeated(3)).left(row.length);
    SealStyle style;
    style.design.kind = row.kind;
    style.height = row.height;
    SealRenderer renderer;
    const auto draw = [&] {
        if (row.height > 0)
            renderer.render(name, style);
        else
            renderer.drawing(name, style.design);
    };
    if (!row.refused) {
        EXPECT_NO_THROW(draw());
        return;
    }
    try {
        draw();
        ADD_FAILURE() << "drawn";
    } catch (const TextDoesNotFit& error) {
        EXPECT_EQ(error.text(), TextDoesNotFit::Text::Name);
        EXPECT_EQ(error.why(), *row.refused);
    }
}

constexpr auto TooSmall = TextDoesNotFit::Why::TooSmall;
constexpr auto TooMany = TextDoesNotFit::Why::TooMany;

INSTANTIATE_TEST_SUITE_P(
    KindsAndSizes, SealOfLength,
    testing::Values(
        // 認印: at 90 pixels twelve characters; at 12 mm (283 pixels) and as outlines no more
        // than cells of a twentieth of the oval take, seventeen: not twenty, forty or eighty.
        Readable{SealKind::Mitome, 12, 90, {}}, Readable{SealKind::Mitome, 13, 90, TooSmall},
        Readable{SealKind::Mitome, 20, 90, TooMany}, Readable{SealKind::Mitome, 40, 90, TooMany},
        Readable{SealKind::Mitome, 80, 90, TooMany}, Readable{SealKind::Mitome, 5, 45, {}},
        Readable{SealKind::Mitome, 5, 16, TooSmall}, Readable{SealKind::Mitome, 17, 283, {}},
        Readable{SealKind::Mitome, 20, 283, TooMany}, Readable{SealKind::Mitome, 20, 0, TooMany},
        // 日付印: the surname under the date.
        Readable{SealKind::Date, 9, 90, {}}, Readable{SealKind::Date, 20, 90, TooSmall},
        Readable{SealKind::Date, 20, 425, {}},
        // 丸印: fifteen characters round the ring at 90 pixels, thirty-one at 18 mm.
        Readable{SealKind::Round, 15, 90, {}}, Readable{SealKind::Round, 16, 90, TooSmall},
        Readable{SealKind::Round, 30, 90, TooSmall}, Readable{SealKind::Round, 31, 425, {}},
        Readable{SealKind::Round, 33, 425, TooMany}, Readable{SealKind::Round, 33, 0, TooMany},
        // 角印: a grid of small cells still reads at 90 pixels, not at 16.
        Readable{SealKind::Square, 40, 90, {}}, Readable{SealKind::Square, 40, 16, TooSmall}));

} // namespace
