#pragma once

#include "seal/SealDesign.h"

#include <QString>
#include <QStringList>

#include <span>

// The kinds of seal, their faces and their rims as one table each, which every list, dialog,
// option and help of the program reads: a new kind is a row here and a layout of its own.

// What a kind of seal takes besides its name, as options of the command line and fields of
// 印影の設定.
enum class KindText : unsigned {
    None = 0,
    Top = 1,       // 日付印: the text above the date
    Day = 2,       // 日付印: the date
    DateStyle = 4, // 日付印: how the date is written
    Title = 8,     // 丸印: the text in the middle
    Filler = 16,   // 角印: 印 or 之印 where the name leaves the grid short
    DateUnder = 32 // 認印: the date under the seal
};

constexpr KindText operator|(KindText a, KindText b) {
    return KindText(unsigned(a) | unsigned(b));
}

struct SealKindRow {
    SealKind kind;
    const char* latin;          // as the command line and the settings name it
    const char16_t* japanese;   // as a user reads it
    const char16_t* filePrefix; // what its files' names begin with, before "_" and the name
    SealTypeface face;          // its own face
    RimWeight rim;              // its own rim
    double usualMillimetres;    // its height when no size is given
    bool namesCompany;          // a company's name rather than a surname
    KindText texts;             // what it takes besides its name

    bool takes(KindText text) const { return (unsigned(texts) & unsigned(text)) != 0; }
};

struct TypefaceRow {
    SealTypeface face;
    const char* latin;
    const char16_t* japanese;
};

struct RimRow {
    RimWeight rim;
    const char* latin;
    const char16_t* japanese;
    double share; // the rim's pen as a share of the seal's height
};

// Every kind, face and rim, in the order the program lists them: the first kind is the default.
std::span<const SealKindRow> sealKinds();
std::span<const TypefaceRow> sealTypefaces();
std::span<const RimRow> rimWeights();

const SealKindRow& rowOf(SealKind kind);
const TypefaceRow& rowOf(SealTypeface face);
const RimRow& rowOf(RimWeight rim);

// Every row's Latin name joined with `separator` ("thin、normal、bold"), or with its Japanese one
// in brackets after it ("mitome (認印)、date (日付印)、…"), as the command line's refusals list
// them.
template <typename Row> QString latinNames(std::span<const Row> rows, const QString& separator) {
    QStringList names;
    for (const Row& row : rows)
        names.push_back(QString::fromLatin1(row.latin));
    return names.join(separator);
}
template <typename Row>
QString latinAndJapaneseNames(std::span<const Row> rows, const QString& separator) {
    QStringList names;
    for (const Row& row : rows)
        names.push_back(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(row.latin),
                                                      QString::fromUtf16(row.japanese)));
    return names.join(separator);
}
