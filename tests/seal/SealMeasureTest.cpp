// Seals measured on their pixels as an engraver looks at them: a date's numerals keep one shape
// whatever the date and stand in the middle of their tier, a 角印's characters keep their cells,
// the name round a 丸印 has one stroke weight.
#include "seal/SealDate.h"
#include "seal/SealRenderer.h"
#include "tests/seal/DateTiers.h"
#include "tests/seal/InkComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// 18 mm at 600 dpi.
constexpr int DateHeight = 425;
// 21 mm at 600 dpi.
constexpr int SquareHeight = 496;
// Large enough to measure a stroke of the ring's small characters.
constexpr int RingHeight = 1600;

QImage sealOf(SealKind kind, const QString& name, int height,
              const std::function<void(SealDesign&)>& choose = {}) {
    SealStyle style;
    style.height = height;
    style.design.kind = kind;
    if (choose)
        choose(style.design);
    SealRenderer renderer;
    return renderer.render(name, style, QDate(2026, 12, 17));
}

QImage dateSeal(SealTypeface face, DateStyle dateStyle, const QDate& day) {
    return sealOf(SealKind::Date, QStringLiteral("山田"), DateHeight, [&](SealDesign& design) {
        design.face = face;
        design.dateStyle = dateStyle;
        design.day = day;
        design.top = QStringLiteral("受付");
    });
}

// The box of the last numeral of a date seal's date: the piece of its middle tier that lies
// furthest right.
QRect lastNumeral(const QImage& seal) {
    const InkComponents ink(seal);
    const Tiers tiers = tiersOf(ink, seal);
    QRect last;
    for (const InkComponents::Component& piece : ink.components()) {
        if (!tiers.middle.isEmpty() && tiers.middle.contains(piece.box) &&
            piece.box.right() > last.right())
            last = piece.box;
    }
    return last;
}

// The same numeral in a date of one-digit month and day and in one of two: the larger of its
// widths over the smaller.
double numeralSpread(SealTypeface face, DateStyle style, const QDate& shortDay,
                     const QDate& longDay) {
    const QRect one = lastNumeral(dateSeal(face, style, shortDay));
    const QRect two = lastNumeral(dateSeal(face, style, longDay));
    if (one.isEmpty() || two.isEmpty())
        return INFINITY;
    return double(std::max(one.width(), two.width())) / std::min(one.width(), two.width());
}

// How far the date's ink stands from the middle of its tier and from the seal's middle line, in
// hundredths of the seal's height: the farther of the two.
double dateOffCentre(SealTypeface face, DateStyle style, const QDate& day) {
    const QImage seal = dateSeal(face, style, day);
    const Tiers tiers = tiersOf(InkComponents(seal), seal);
    if (tiers.middle.isEmpty() || tiers.crossesLine)
        return INFINITY;
    const QPointF centre = QRectF(tiers.middle).center();
    const double across = std::abs(centre.x() - seal.width() / 2.0);
    const double down = std::abs(centre.y() - (tiers.firstLine + tiers.secondLine + 1) / 2.0);
    return 100 * std::max(across, down) / seal.height();
}

// A 角印's tallest block of a character's ink (a run of rows of a column's ink between rows of
// paper) over the pitch of its columns.
double tallestCharacter(const QString& name, bool filler) {
    const QImage seal = sealOf(SealKind::Square, name, SquareHeight,
                               [&](SealDesign& design) { design.filler = filler; });
    const InkComponents ink(seal);
    const auto character = [&](int x, int y) {
        const int piece = ink.at(x, y);
        return piece >= 0 && !ink.components()[std::size_t(piece)].touchesEdge &&
               ink.components()[std::size_t(piece)].box.width() < seal.width() / 2;
    };
    // The columns: runs of picture columns that hold characters' ink.
    std::vector<std::pair<int, int>> columns;
    for (int x = 0; x < seal.width(); ++x) {
        bool inked = false;
        for (int y = 0; y < seal.height() && !inked; ++y)
            inked = character(x, y);
        if (!inked)
            continue;
        if (!columns.empty() && columns.back().second == x - 1)
            columns.back().second = x;
        else
            columns.push_back({x, x});
    }
    if (columns.size() < 2)
        return INFINITY;
    const double pitch = (columns.back().first + columns.back().second - columns.front().first -
                          columns.front().second) /
                         2.0 / double(columns.size() - 1);
    int tallest = 0;
    for (const auto& [left, right] : columns) {
        int run = 0;
        for (int y = 0; y < seal.height(); ++y) {
            bool inked = false;
            for (int x = left; x <= right && !inked; ++x)
                inked = character(x, y);
            run = inked ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
    }
    return tallest / pitch;
}

// The pieces of ink round a 丸印's ring, between its two rings: the width of the strokes of the
// thickest over that of the thinnest. Specks (a dakuten's dots) are left out.
double strokeSpread(const QString& name) {
    const QImage seal = sealOf(SealKind::Round, name, RingHeight);
    const InkComponents ink(seal);
    std::vector<int> pieces;
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        const InkComponents::Component& piece = ink.components()[i];
        if (!piece.touchesEdge && piece.nearest > 0.3 * seal.height() &&
            piece.farthest < 0.46 * seal.height())
            pieces.push_back(int(i));
    }
    if (pieces.empty())
        return INFINITY;
    std::vector<int> sizes;
    for (const int piece : pieces)
        sizes.push_back(ink.components()[std::size_t(piece)].pixels);
    std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
    const int speck = sizes[sizes.size() / 2] / 5;
    double thinnest = INFINITY;
    double thickest = 0;
    for (const int piece : pieces) {
        if (ink.components()[std::size_t(piece)].pixels < speck)
            continue;
        const double width = ink.strokeWidth(piece);
        thinnest = std::min(thinnest, width);
        thickest = std::max(thickest, width);
    }
    return thinnest > 0 ? thickest / thinnest : INFINITY;
}

struct Measured {
    std::string id;   // the row's name in the test's list
    std::string what; // the seal and its measure
    std::function<double()> measure;
    double most;
};

std::string faceId(SealTypeface face) {
    return nameOf(face).toStdString();
}

std::string styleId(DateStyle style) {
    std::string id = nameOf(style).toStdString();
    std::replace(id.begin(), id.end(), '-', '_');
    return id;
}

std::vector<Measured> measures() {
    std::vector<Measured> rows;
    const QDate oneDigit(2026, 1, 7);
    const QDate twoDigits(2026, 12, 17);
    for (const SealTypeface face :
         {SealTypeface::Kaisho, SealTypeface::Mincho, SealTypeface::Gyosho}) {
        for (const DateStyle style :
             {DateStyle::Western, DateStyle::Short, DateStyle::Era, DateStyle::EraKanji}) {
            const std::string dates = (dateSealText(oneDigit, style) + QStringLiteral(" / ") +
                                       dateSealText(twoDigits, style))
                                          .toStdString();
            rows.push_back({"DateNumerals_" + faceId(face) + "_" + styleId(style),
                            "日付印 " + faceId(face) + " " + dates +
                                ": the last numeral's widths, larger over smaller",
                            [=] { return numeralSpread(face, style, oneDigit, twoDigits); }, 1.1});
            rows.push_back({"DateCentred_" + faceId(face) + "_" + styleId(style),
                            "日付印 " + faceId(face) + " " +
                                dateSealText(oneDigit, style).toStdString() +
                                ": the date off the middle of its tier, in hundredths",
                            [=] { return dateOffCentre(face, style, oneDigit); }, 1});
        }
        rows.push_back({"DateNumerals_" + faceId(face) + "_short_1989",
                        "日付印 " + faceId(face) +
                            " 89.1.7 / 89.12.27: the last numeral's widths, larger over smaller",
                        [=] {
                            return numeralSpread(face, DateStyle::Short, QDate(1989, 1, 7),
                                                 QDate(1989, 12, 27));
                        },
                        1.1});
    }
    const struct {
        const char* id;
        const char* name;
        bool filler;
    } squares[] = {
        {"TwoCharacters", "山田", true},
        {"TwoCharactersNoFiller", "山田", false},
        {"ThreeCharactersNoFiller", "山田商", false},
        {"SevenNoFiller", "株式会社山田商", false},
        {"KatakanaAloneNoFiller", "有限会社ラクス", false},
        {"LatinAloneNoFiller", "株式会社ABC", false},
        {"FullGridNoFiller", "株式会社山田", false},
        {"GridOneShort", "株式会社日本印鑑製作所本店", true},
        {"WithASpace", "山田 商事", true},
    };
    for (const auto& square : squares) {
        const QString name = QString::fromUtf8(square.name);
        const bool filler = square.filler;
        rows.push_back({std::string("Square_") + square.id,
                        std::string("角印 ") + square.name + (filler ? "" : " --no-filler") +
                            ": the tallest character over its column's width",
                        [=] { return tallestCharacter(name, filler); }, 1.25});
    }
    const struct {
        const char* id;
        const char* name;
    } rings[] = {
        {"Thirty", "日本印章工業株式会社東京支社大阪営業所第一製造部品質管理課長"},
        {"Twenty", "株式会社山田エンジニアリングサービス東京"},
        {"Fifteen", "株式会社日本印鑑製作所東京支社"},
    };
    for (const auto& ring : rings) {
        const QString name = QString::fromUtf8(ring.name);
        rows.push_back({std::string("RingStrokes_") + ring.id,
                        std::string("丸印 ") + ring.name + " at " + std::to_string(RingHeight) +
                            " px: the ring's thickest stroke over its thinnest",
                        [=] { return strokeSpread(name); }, 1.5});
    }
    return rows;
}

class SealMeasured : public testing::TestWithParam<Measured> {};

TEST_P(SealMeasured, StaysWithinWhatAnEngraverAccepts) {
    const double value = GetParam().measure();
    RecordProperty("measured", std::to_string(value));
    EXPECT_LE(value, GetParam().most) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Seals, SealMeasured, testing::ValuesIn(measures()),
                         [](const testing::TestParamInfo<Measured>& row) { return row.param.id; });

} // namespace
