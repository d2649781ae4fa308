#include "seal/SealDesign.h"

#include <array>
#include <utility>

namespace {

// Each value with its Latin name first, then the other names it answers to.
template <typename T> struct Named {
    T value;
    std::array<const char*, 2> names;
};

constexpr std::array<Named<SealKind>, 4> Kinds{{
    {SealKind::Mitome, {"mitome", "認印"}},
    {SealKind::Date, {"date", "日付印"}},
    {SealKind::Square, {"square", "角印"}},
    {SealKind::Round, {"round", "丸印"}},
}};
constexpr std::array<Named<SealTypeface>, 3> Faces{{
    {SealTypeface::Gyosho, {"gyosho", "行書"}},
    {SealTypeface::Kaisho, {"kaisho", "楷書"}},
    {SealTypeface::Mincho, {"mincho", "明朝"}},
}};
constexpr std::array<Named<RimWeight>, 3> Rims{{
    {RimWeight::Thin, {"thin", nullptr}},
    {RimWeight::Normal, {"normal", nullptr}},
    {RimWeight::Bold, {"bold", nullptr}},
}};
constexpr std::array<Named<DateStyle>, 4> DateStyles{{
    {DateStyle::Western, {"western", nullptr}},
    {DateStyle::Short, {"short", nullptr}},
    {DateStyle::Era, {"era", nullptr}},
    {DateStyle::EraKanji, {"era-kanji", nullptr}},
}};

template <typename T, std::size_t N>
std::optional<T> named(const std::array<Named<T>, N>& table, const QString& text) {
    for (const Named<T>& row : table) {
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
    return {};
}

} // namespace

bool namesCompany(SealKind kind) {
    return kind == SealKind::Square || kind == SealKind::Round;
}

SealTypeface defaultFaceOf(SealKind kind) {
    switch (kind) {
    case SealKind::Mitome:
        return SealTypeface::Gyosho;
    case SealKind::Date:
    case SealKind::Square:
    case SealKind::Round:
        break;
    }
    return SealTypeface::Kaisho;
}

double usualMillimetresOf(SealKind kind) {
    switch (kind) {
    case SealKind::Mitome:
        return 12;
    case SealKind::Date:
    case SealKind::Round:
        return 18;
    case SealKind::Square:
        break;
    }
    return 21;
}

RimWeight defaultRimOf(SealKind kind) {
    switch (kind) {
    case SealKind::Mitome:
        return RimWeight::Thin;
    case SealKind::Date:
    case SealKind::Round:
        return RimWeight::Normal;
    case SealKind::Square:
        break;
    }
    return RimWeight::Bold;
}

double rimShare(RimWeight weight) {
    switch (weight) {
    case RimWeight::Thin:
        return 0.015;
    case RimWeight::Normal:
        return 0.03;
    case RimWeight::Bold:
        break;
    }
    return 0.045;
}

SealTypeface SealDesign::faceOrDefault() const {
    return face.value_or(defaultFaceOf(kind));
}

RimWeight SealDesign::rimOrDefault() const {
    return rim.value_or(defaultRimOf(kind));
}

bool SealDesign::isPlainMitome() const {
    return kind == SealKind::Mitome && faceOrDefault() == SealTypeface::Gyosho &&
           rimOrDefault() == RimWeight::Thin;
}

std::optional<SealKind> sealKindNamed(const QString& text) {
    return named(Kinds, text);
}

std::optional<SealTypeface> typefaceNamed(const QString& text) {
    return named(Faces, text);
}

std::optional<RimWeight> rimWeightNamed(const QString& text) {
    return named(Rims, text);
}

std::optional<DateStyle> dateStyleNamed(const QString& text) {
    return named(DateStyles, text);
}

QString nameOf(SealKind kind) {
    return nameIn(Kinds, kind);
}

QString nameOf(SealTypeface face) {
    return nameIn(Faces, face);
}

QString nameOf(RimWeight weight) {
    return nameIn(Rims, weight);
}

QString nameOf(DateStyle style) {
    return nameIn(DateStyles, style);
}

QString japaneseNameOf(SealKind kind) {
    for (const Named<SealKind>& row : Kinds) {
        if (row.value == kind)
            return QString::fromUtf8(row.names[1]);
    }
    return {};
}
