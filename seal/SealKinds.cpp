/*
 * Holds the constant tables of seal kinds, typefaces and rim weights and the lookups over them.
 * The span functions hand out whole tables in listed order; each rowOf overload finds the row for
 * an enum value by a linear search keyed by a member pointer.
 */
#include "seal/SealKinds.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Each enum value needs a row of its own: rowOf throws for a value without one, and with
// duplicates it finds only the first.
constexpr std::array<SealKindRow, 4> Kinds{{
    {SealKind::Mitome, "mitome", u"認印", u"印鑑", SealTypeface::Gyosho, RimWeight::Thin, 12, false,
     KindText::DateUnder},
    {SealKind::Date, "date", u"日付印", u"日付印", SealTypeface::Kaisho, RimWeight::Normal, 18,
     false, KindText::Top | KindText::Day | KindText::DateStyle},
    {SealKind::Square, "square", u"角印", u"角印", SealTypeface::Kaisho, RimWeight::Bold, 21, true,
     KindText::Filler},
    {SealKind::Round, "round", u"丸印", u"丸印", SealTypeface::Kaisho, RimWeight::Normal, 18, true,
     KindText::Title},
}};

constexpr std::array<TypefaceRow, 3> Typefaces{{
    {SealTypeface::Gyosho, "gyosho", u"行書"},
    {SealTypeface::Kaisho, "kaisho", u"楷書"},
    {SealTypeface::Mincho, "mincho", u"明朝"},
}};

// Example: on a seal 100 pixels high the pens are 1.5, 3 and 4.5 pixels wide.
constexpr std::array<RimRow, 3> Rims{{
    {RimWeight::Thin, "thin", u"細い", 0.015},
    {RimWeight::Normal, "normal", u"標準", 0.03},
    {RimWeight::Bold, "bold", u"太い", 0.045},
}};

// Throws std::logic_error for a value with no row rather than returning a default row.
template <typename Row, std::size_t N, typename T>
const Row& rowIn(const std::array<Row, N>& rows, T value, T Row::*key) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.*key == value; });
    if (found == rows.end())
        throw std::logic_error("a value without its row in the table");
    return *found;
}

} // namespace

std::span<const SealKindRow> sealKinds() {
    return Kinds;
}

std::span<const TypefaceRow> sealTypefaces() {
    return Typefaces;
}

std::span<const RimRow> rimWeights() {
    return Rims;
}

const SealKindRow& rowOf(SealKind kind) {
    return rowIn(Kinds, kind, &SealKindRow::kind);
}

const TypefaceRow& rowOf(SealTypeface face) {
    return rowIn(Typefaces, face, &TypefaceRow::face);
}

const RimRow& rowOf(RimWeight rim) {
    return rowIn(Rims, rim, &RimRow::rim);
}
