#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The kinds of seal an office stamps.
enum class SealKind {
    Mitome, // 認印: the surname in a column inside an oval
    Date,   // 日付印: a ring with two lines across, a top text, the date and the surname
    Square, // 角印: the company's name in columns inside a square frame
    Round,  // 丸印: the company's name round a double ring, a title in the middle
};

// The typeface the characters are written in.
enum class SealTypeface {
    Gyosho, // 行書: the brush face
    Kaisho, // 楷書: a regular hand
    Mincho, // 明朝
};

// How heavy the rim is, as a share of the seal's height.
enum class RimWeight { Thin, Normal, Bold };

// How a date seal writes its date.
enum class DateStyle {
    Western,  // 2026.12.17
    Short,    // 26.12.17
    Era,      // R8.12.17
    EraKanji, // 令和8.12.17, 令和元.5.1
};

// What a seal says beyond its name, and how it looks: its kind, face and rim, and the texts of
// each kind. The default is today's 認印.
struct SealDesign {
    static inline const QString DefaultTitle = QStringLiteral("代表取締役印");

    SealKind kind = SealKind::Mitome;
    std::optional<SealTypeface> face; // none: the kind's own
    std::optional<RimWeight> rim;     // none: the kind's own
    QString top;                      // the date seal's top tier; may be empty
    QDate day;                        // the date seal's date; none: the day it is drawn
    DateStyle dateStyle = DateStyle::Western;
    QString title;      // the round seal's middle; empty: DefaultTitle
    bool filler = true; // the square seal's 印 or 之印 where the name leaves its grid short
    bool dated = false; // the 認印's date under the seal: the day it is drawn, in the locale's form

    SealTypeface faceOrDefault() const;
    RimWeight rimOrDefault() const;
    QString titleOrDefault() const { return title.isEmpty() ? DefaultTitle : title; }
    // The 認印 as it has always been drawn: in the brush face with its thin oval.
    bool isPlainMitome() const;

    bool operator==(const SealDesign&) const = default;
};

// Whether a kind's name is a company's (角印, 丸印) rather than a surname (認印, 日付印).
bool namesCompany(SealKind kind);

// The kind's own face: the brush for 認印; 楷書 for the others, whose even strokes read best at
// their sizes (a date seal's digits among them).
SealTypeface defaultFaceOf(SealKind kind);
// The kind's own rim: thin for 認印, normal for 日付印 and 丸印, bold for 角印's frame.
RimWeight defaultRimOf(SealKind kind);

// The kind's usual height in millimetres, that of its SVG, PDF and stamp when no size is given:
// 12 for 認印, 18 for 日付印 and 丸印, 21 for 角印.
double usualMillimetresOf(SealKind kind);

// The rim's pen as a share of the seal's height.
double rimShare(RimWeight weight);

// The names the command line and the settings use, from the tables of seal/SealKinds: "mitome",
// "date", "square", "round" (also 認印, 日付印, 角印, 丸印); "gyosho", "kaisho", "mincho" (also
// 行書, 楷書, 明朝); "thin", "normal", "bold"; "western", "short", "era", "era-kanji". Latin names
// in either case; nothing for any other text.
std::optional<SealKind> sealKindNamed(const QString& text);
std::optional<SealTypeface> typefaceNamed(const QString& text);
std::optional<RimWeight> rimWeightNamed(const QString& text);
std::optional<DateStyle> dateStyleNamed(const QString& text);

// The first of the names above, as the settings keep it.
QString nameOf(SealKind kind);
QString nameOf(SealTypeface face);
QString nameOf(RimWeight weight);
QString nameOf(DateStyle style);

// The names as a user reads them: the kind's as its files begin (認印, 日付印, 角印, 丸印), the
// face's (行書, 楷書, 明朝) and the rim's (細い, 標準, 太い).
QString japaneseNameOf(SealKind kind);
QString japaneseNameOf(SealTypeface face);
QString japaneseNameOf(RimWeight weight);
