/*
 * Turns the seal options parsed from a command line into a SealStyle, or into a one-line Japanese
 * reason naming the first option that cannot be used; an empty string means the options were read.
 * read() runs readKind (kind, face, rim, the kind's own texts, day and date style), then readSize
 * (height, size, resolution, ink, paper), then readTexts (control characters in --top and
 * --title), and stops at the first reason. measureTexts is a separate later call, because it
 * measures with the seal's fonts while read needs none. Every option object is built once, in the
 * constructor, from the Files command's table.
 */
#include "app/SealOptions.h"

#include "app/CommandOptions.h"
#include "output/OutputNames.h"
#include "seal/DesignTextCheck.h"
#include "seal/SealDate.h"
#include "seal/SealKinds.h"
#include "seal/SealRenderer.h"

#include <QCommandLineParser>
#include <QDate>
#include <QRegularExpression>

#include <optional>

namespace {

// Builds the common refusal: the option, the value as given, and what it should have been. Every
// value check below uses it.
QString refusedValue(const QString& option, const QString& value, const QString& wanted) {
    return QStringLiteral("%1 の値「%2」は使えません。%3を指定してください。")
        .arg(option, value, wanted);
}

// The seal's options are the same in both commands; the table holds their names and values.
QCommandLineOption option(const char* name) {
    // Both commands share these options, so each one is taken from the Files command's entry.
    return commandline::optionFor(commandline::Command::Files, QString::fromLatin1(name));
}

// The day `text` names: YYYY-MM-DD, or YYYY/MM/DD as Japanese papers write it.
QDate dayNamed(const QString& text) {
    // The backreference \2 makes the second separator repeat the first, so "2026-12/17" is
    // refused. The expression is static and so is compiled once.
    static const QRegularExpression day(QStringLiteral("^(\\d{4})([-/])(\\d{2})\\2(\\d{2})$"));
    const QRegularExpressionMatch match = day.match(text);
    if (!match.hasMatch())
        return {};
    // The expression lets through only digits, but a day such as 2026-02-30 still gives an invalid
    // QDate. The caller refuses it by checking isValid.
    return QDate(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
}

} // namespace

// Each member is looked up by its long name in the shared table.
SealOptions::SealOptions()
    : m_kind(option("kind")), m_face(option("face")), m_rim(option("rim")), m_top(option("top")),
      m_day(option("day")), m_dateStyle(option("date-style")), m_title(option("title")),
      m_noFiller(option("no-filler")), m_date(option("date")), m_height(option("height")),
      m_size(option("size")), m_dpi(option("dpi")), m_color(option("color")),
      m_alpha(option("alpha")) {}

// All fourteen options are added, flags and valued options alike.
void SealOptions::addTo(QCommandLineParser& parser) const {
    parser.addOptions({m_kind, m_face, m_rim, m_top, m_day, m_dateStyle, m_title, m_noFiller,
                       m_date, m_height, m_size, m_dpi, m_color, m_alpha});
}

// Leaves out --no-filler, --date and --alpha, the three flags that take no value.
QList<QCommandLineOption> SealOptions::valueOptions() const {
    return {m_kind,  m_face,   m_rim,  m_top, m_day,  m_dateStyle,
            m_title, m_height, m_size, m_dpi, m_color};
}

// Order matters. readKind sets design.kind before the owned-option checks use it, and the first
// non-empty reason is returned at once. On a refusal, `style` may already hold some of the values
// read.
QString SealOptions::read(const QCommandLineParser& parser, output::ImageFormat format,
                          SealStyle& style) const {
    if (const QString refused = readKind(parser, style.design); !refused.isEmpty())
        return refused;
    if (const QString refused = readSize(parser, format, style); !refused.isEmpty())
        return refused;
    return readTexts(parser);
}

// --top is checked before --title, and only the first refused text is reported. The value is shown
// through shownFileName rather than raw.
QString SealOptions::readTexts(const QCommandLineParser& parser) const {
    // The texts a kind adds to the name are checked as names are.
    for (const QCommandLineOption* option : {&m_top, &m_title}) {
        if (!parser.isSet(*option))
            continue;
        const QString value = parser.value(*option);
        const QString name = QStringLiteral("--") + option->names().front();
        // The option's first name, with "--" put in front, names it in the message.
        if (const QString reason = output::refusedSealTextReason(value); !reason.isEmpty())
            return QStringLiteral("%1 の値「%2」には%3。")
                .arg(name, output::shownFileName(value), reason);
    }
    return {};
}

// Meant to follow read(), since it measures the design that read() has filled in.
QString SealOptions::measureTexts(const QCommandLineParser& parser, output::ImageFormat format,
                                  const SealStyle& style) const {
    // A text too long for the seal it stands on would fail every name.
    if (!parser.isSet(m_top) && !parser.isSet(m_title))
        return {};
    // Builds a renderer of its own. It is reached only when the user gave one of the two texts, so
    // that fonts are loaded only then.
    SealRenderer renderer;
    const std::optional<TextDoesNotFit> unfitted =
        unfittedDesignText(renderer, style, output::isVectorFormat(format));
    if (!unfitted)
        return {};
    // A Title text is blamed on --title; any other unfitted text is blamed on --top.
    const QCommandLineOption& option =
        unfitted->text() == TextDoesNotFit::Text::Title ? m_title : m_top;
    const QString value = parser.value(option);
    // TooMany means more characters than the seal holds. Any other reason means the characters
    // would be too small to read at style.height pixels, so the message also suggests --size or
    // --height.
    if (unfitted->why() == TextDoesNotFit::Why::TooMany)
        return QStringLiteral("--%1 の値「%2」は長すぎて%3に収まりません。短くしてください。")
            .arg(option.names().front(), value, japaneseNameOf(style.design.kind));
    return QStringLiteral("--%1 の値「%2」は、高さ %3 画素の%4では文字が小さすぎて読めません。"
                          "短くするか、--size か --height で大きくしてください。")
        .arg(option.names().front(), value)
        .arg(style.height)
        .arg(japaneseNameOf(style.design.kind));
}

// When --kind is not given, design.kind keeps the value it came in with. The face and rim checks
// work the same way.
QString SealOptions::readKind(const QCommandLineParser& parser, SealDesign& design) const {
    if (parser.isSet(m_kind)) {
        const std::optional<SealKind> kind = sealKindNamed(parser.value(m_kind));
        if (!kind)
            return refusedValue(QStringLiteral("--kind"), parser.value(m_kind),
                                latinAndJapaneseNames(sealKinds(), QStringLiteral("、")) +
                                    QStringLiteral(" のどれか"));
        design.kind = *kind;
    }
    if (parser.isSet(m_face)) {
        // An unknown name leaves design.face empty, which is both the test and the refusal.
        design.face = typefaceNamed(parser.value(m_face));
        if (!design.face)
            return refusedValue(QStringLiteral("--face"), parser.value(m_face),
                                latinAndJapaneseNames(sealTypefaces(), QStringLiteral("、")) +
                                    QStringLiteral(" のどれか"));
    }
    if (parser.isSet(m_rim)) {
        design.rim = rimWeightNamed(parser.value(m_rim));
        if (!design.rim)
            return refusedValue(QStringLiteral("--rim"), parser.value(m_rim),
                                latinNames(rimWeights(), QStringLiteral("、")) +
                                    QStringLiteral(" のどれか"));
    }
    // Each kind's own options belong to the kinds that take their texts alone.
    const struct {
        const QCommandLineOption& option;
        KindText text;
    } owned[] = {{m_top, KindText::Top},
                 {m_day, KindText::Day},
                 {m_dateStyle, KindText::DateStyle},
                 {m_title, KindText::Title},
                 {m_noFiller, KindText::Filler},
                 {m_date, KindText::DateUnder}};
    // Only the first option given that the kind does not take is reported. The message lists every
    // kind that takes it, for example "--title は --kind X (Y)、… のためのものです".
    for (const auto& [option, text] : owned) {
        if (!parser.isSet(option) || rowOf(design.kind).takes(text))
            continue;
        QStringList takers;
        for (const SealKindRow& row : sealKinds()) {
            if (row.takes(text))
                takers.push_back(
                    QStringLiteral("--kind %1 (%2)")
                        .arg(QString::fromLatin1(row.latin), QString::fromUtf16(row.japanese)));
        }
        return QStringLiteral("--%1 は %2 のためのものです。")
            .arg(option.names().front(), takers.join(QStringLiteral("、")));
    }
    // Set even when --top is absent; parser.value then gives an empty string.
    design.top = parser.value(m_top);
    if (parser.isSet(m_day)) {
        design.day = dayNamed(parser.value(m_day));
        if (!design.day.isValid())
            return refusedValue(
                QStringLiteral("--day"), parser.value(m_day),
                QStringLiteral("YYYY-MM-DD か YYYY/MM/DD の形の日付 (例 2026-12-17) "));
    }
    if (parser.isSet(m_dateStyle)) {
        const std::optional<DateStyle> style = dateStyleNamed(parser.value(m_dateStyle));
        if (!style)
            return refusedValue(QStringLiteral("--date-style"), parser.value(m_dateStyle),
                                QStringLiteral("western、short、era、era-kanji のどれか"));
        design.dateStyle = *style;
    }
    // Checked only after both the day and the date style are read, because either may be given
    // without the other. A day that is not given stays invalid and skips this check.
    if (design.day.isValid() && !writesDate(design.dateStyle, design.day))
        return QStringLiteral(
                   "--day の日付「%1」は和暦 (--date-style %2) で書けません。和暦の日付は"
                   "グレゴリオ暦に改めた %3 (明治6年1月1日) からです。")
            .arg(parser.value(m_day), nameOf(design.dateStyle),
                 firstEraDay().toString(Qt::ISODate));
    if (parser.isSet(m_title)) {
        // The title is trimmed, so a title of spaces alone is refused as empty.
        design.title = parser.value(m_title).trimmed();
        if (design.title.isEmpty())
            return QStringLiteral("--title が空です。丸印の中央の文字を指定してください。");
    }
    // The filler is on unless --no-filler is given; the date under the seal is drawn only with
    // --date.
    design.filler = !parser.isSet(m_noFiller);
    design.dated = parser.isSet(m_date);
    return {};
}

// Each value is checked against its own range first. The checks that need two options together,
// and the derived pixel height, come after all the values are read.
QString SealOptions::readSize(const QCommandLineParser& parser, output::ImageFormat format,
                              SealStyle& style) const {
    const bool vector = output::isVectorFormat(format);
    if (parser.isSet(m_height)) {
        bool ok = false;
        // A value that is not a number sets ok to false, and it is refused by the same test as an
        // out-of-range height.
        style.height = parser.value(m_height).toInt(&ok);
        if (!ok || style.height < SealStyle::LeastHeight || style.height > SealStyle::MostHeight)
            return refusedValue(QStringLiteral("--height"), parser.value(m_height),
                                QStringLiteral("%1 から %2 までの整数 (画素)")
                                    .arg(SealStyle::LeastHeight)
                                    .arg(SealStyle::MostHeight));
    }
    if (parser.isSet(m_size)) {
        bool ok = false;
        style.millimetres = parser.value(m_size).toDouble(&ok);
        // The allowed millimetres depend on whether the format is vector, and the message below
        // follows the same split.
        if (!ok || !millimetresAllowed(style.millimetres, vector))
            return refusedValue(QStringLiteral("--size"), parser.value(m_size),
                                vector ? QStringLiteral("%1 以上 %2 以下の数 (ミリメートル)")
                                             .arg(SealStyle::LeastVectorMillimetres)
                                             .arg(SealStyle::MostMillimetres)
                                       : QStringLiteral("0 より大きく %1 以下の数 (ミリメートル)")
                                             .arg(SealStyle::MostMillimetres));
    }
    if (parser.isSet(m_dpi)) {
        bool ok = false;
        style.dotsPerInch = parser.value(m_dpi).toInt(&ok);
        if (!ok || !dotsPerInchAllowed(style.dotsPerInch))
            return refusedValue(
                QStringLiteral("--dpi"), parser.value(m_dpi),
                QStringLiteral("1 から %1 までの整数").arg(SealStyle::MostDotsPerInch));
    }
    // The conflict is checked only after both values passed their own checks, so a bad value is
    // reported before the conflict.
    if (parser.isSet(m_height) && parser.isSet(m_size))
        return QStringLiteral("--height と --size は一緒に指定できません。");
    // A vector file has no pixels, so a height in pixels or a resolution is refused for it.
    if (vector && (parser.isSet(m_height) || parser.isSet(m_dpi)))
        return QStringLiteral("--height と --dpi は画素の画像 (png、jpg、bmp) のためのものです。"
                              "svg と pdf の大きさは --size で指定してください。");
    // For a raster file, --size becomes a pixel height at the given resolution, or at the default
    // one when --dpi left dotsPerInch at 0. The result must then fall within the same range as
    // --height.
    if (parser.isSet(m_size) && !vector) {
        if (style.dotsPerInch == 0)
            style.dotsPerInch = SealStyle::DefaultDotsPerInch;
        style.height = pixelHeightFor(style.millimetres, style.dotsPerInch);
        if (style.height < SealStyle::LeastHeight || style.height > SealStyle::MostHeight)
            return QStringLiteral(
                       "--size %1 mm を %2 dpi で描くと高さが %3 画素になります。"
                       "%4 から %5 画素になるように --size か --dpi を指定してください。")
                .arg(parser.value(m_size))
                .arg(style.dotsPerInch)
                .arg(style.height)
                .arg(SealStyle::LeastHeight)
                .arg(SealStyle::MostHeight);
    }
    if (parser.isSet(m_color)) {
        const std::optional<QRgb> ink = inkNamed(parser.value(m_color));
        if (!ink)
            return refusedValue(QStringLiteral("--color"), parser.value(m_color),
                                QStringLiteral("#RRGGBB、red (赤)、vermilion (朱) のどれか"));
        // A colour that parses may still be too light. The message shows its contrast with white
        // to two decimals and the least contrast allowed as a whole number.
        if (!readableInk(*ink))
            return QStringLiteral("--color の色「%1」は白い紙の上では薄すぎて読めません"
                                  " (白との明暗比 %2:1。%3:1 以上が要ります)。"
                                  "もっと濃い色を指定してください。")
                .arg(parser.value(m_color))
                .arg(contrastWithWhite(*ink), 0, 'f', 2)
                .arg(SealStyle::LeastInkContrast, 0, 'f', 0);
        style.ink = *ink;
    }
    // Read on every call, so a style reused from before does not keep a transparent paper.
    style.alpha = parser.isSet(m_alpha);
    if (style.alpha && (format == output::ImageFormat::Jpeg || format == output::ImageFormat::Bmp))
        return QStringLiteral("--alpha は png、svg、pdf でだけ使えます (jpg と bmp には透明な"
                              "地がありません)。");
    return {};
}
