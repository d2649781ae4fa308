/*
 * Links the seal's enums to their names and to each kind's defaults. Kinds, faces and rims are
 * read from the rows of seal/SealKinds through rowOf and the row lists, while date styles use a
 * small table of their own. Each lookup by name returns nullopt when nothing matches, and nameOf
 * returns the first Latin name. SealDesign's OrDefault members fall back on the kind's row when a
 * face or rim is left unset.
 */
#include "seal/SealDesign.h"

#include "seal/SealKinds.h"

#include <array>
#include <utility>

namespace {

// Each value with its Latin name first, then the other names it answers to.
template <typename T> struct Named {
    // The value the names stand for.
    T value;
    // names[0] is the Latin name and must be set; names[1] may be null when there is no other
    // name.
    std::array<const char*, 2> names;
};

// Every second name is null, so date styles answer to their Latin names only.
constexpr std::array<Named<DateStyle>, 4> DateStyles{{
    {DateStyle::Western, {"western", nullptr}},
    {DateStyle::Short, {"short", nullptr}},
    {DateStyle::Era, {"era", nullptr}},
    {DateStyle::EraKanji, {"era-kanji", nullptr}},
}};

// The row of a table of the program's kinds, faces and rims whose Latin name (in either case) or
// Japanese name is `text`.
template <typename Row, typename T>
std::optional<T> namedRow(std::span<const Row> rows, const QString& text, T Row::*value) {
    // The first matching row wins. Latin names are compared case-insensitively and Japanese names
    // exactly. The member pointer `value` picks which field to return, so one loop serves both
    // kinds and faces.
    for (const Row& row : rows) {
        if (text.compare(QLatin1String(row.latin), Qt::CaseInsensitive) == 0 ||
            text == QString::fromUtf16(row.japanese))
            return row.*value;
    }
    return std::nullopt;
}

template <typename T, std::size_t N>
std::optional<T> named(const std::array<Named<T>, N>& table, const QString& text) {
    for (const Named<T>& row : table) {
        // names[1] is tested for null before it is read.
        if (text.compare(QLatin1String(row.names[0]), Qt::CaseInsensitive) == 0 ||
            (row.names[1] && text == QString::fromUtf8(row.names[1])))
            return row.value;
    }
    return std::nullopt;
}

template <typename T, std::size_t N> QString nameIn(const std::array<Named<T>, N>& table, T value) {
    for (const Named<T>& row : table) {
        if (row.value == value)
            return QString::fromUtf8(row.names[0]);
    }
    // A value missing from the table gives an empty string.
    return {};
}

} // namespace

// Each of these reads one field from the row that seal/SealKinds keeps for the kind or rim.
bool namesCompany(SealKind kind) {
    return rowOf(kind).namesCompany;
}

SealTypeface defaultFaceOf(SealKind kind) {
    return rowOf(kind).face;
}

double usualMillimetresOf(SealKind kind) {
    return rowOf(kind).usualMillimetres;
}

RimWeight defaultRimOf(SealKind kind) {
    return rowOf(kind).rim;
}

double rimShare(RimWeight weight) {
    return rowOf(weight).share;
}

SealTypeface SealDesign::faceOrDefault() const {
    return face.value_or(defaultFaceOf(kind));
}

RimWeight SealDesign::rimOrDefault() const {
    return rim.value_or(defaultRimOf(kind));
}

// The face and rim are resolved first, so an unset one counts as the kind's default.
bool SealDesign::isPlainMitome() const {
    return kind == SealKind::Mitome && faceOrDefault() == SealTypeface::Gyosho &&
           rimOrDefault() == RimWeight::Thin;
}

std::optional<SealKind> sealKindNamed(const QString& text) {
    return namedRow(sealKinds(), text, &SealKindRow::kind);
}

std::optional<SealTypeface> typefaceNamed(const QString& text) {
    return namedRow(sealTypefaces(), text, &TypefaceRow::face);
}

std::optional<RimWeight> rimWeightNamed(const QString& text) {
    // The rims answer to their Latin names only.
    for (const RimRow& row : rimWeights()) {
        if (text.compare(QLatin1String(row.latin), Qt::CaseInsensitive) == 0)
            return row.rim;
    }
    return std::nullopt;
}

// Goes through the local DateStyles table rather than the tables of seal/SealKinds.
std::optional<DateStyle> dateStyleNamed(const QString& text) {
    return named(DateStyles, text);
}

QString nameOf(SealKind kind) {
    return QString::fromLatin1(rowOf(kind).latin);
}

QString nameOf(SealTypeface face) {
    return QString::fromLatin1(rowOf(face).latin);
}

QString nameOf(RimWeight weight) {
    return QString::fromLatin1(rowOf(weight).latin);
}

QString nameOf(DateStyle style) {
    return nameIn(DateStyles, style);
}

QString japaneseNameOf(SealKind kind) {
    return QString::fromUtf16(rowOf(kind).japanese);
}

QString japaneseNameOf(SealTypeface face) {
    return QString::fromUtf16(rowOf(face).japanese);
}

QString japaneseNameOf(RimWeight weight) {
    return QString::fromUtf16(rowOf(weight).japanese);
}
