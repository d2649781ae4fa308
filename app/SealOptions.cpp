#include "app/SealOptions.h"

#include <QCommandLineParser>

#include <cmath>

namespace commandline {

namespace {

constexpr double MostMillimetres = 1000;
constexpr int MostDotsPerInch = 9600;

QString refusedValue(const QString& option, const QString& value, const QString& wanted) {
    return QStringLiteral("%1 の値「%2」は使えません。%3を指定してください。")
        .arg(option, value, wanted);
}

} // namespace

SealOptions::SealOptions()
    : date_(QStringLiteral("date")), height_(QStringLiteral("height"), {}, QStringLiteral("px")),
      size_(QStringLiteral("size"), {}, QStringLiteral("mm")),
      dpi_(QStringLiteral("dpi"), {}, QStringLiteral("n")),
      color_(QStringLiteral("color"), {}, QStringLiteral("colour")),
      alpha_(QStringLiteral("alpha")) {}

QList<QCommandLineOption> SealOptions::options() const {
    return {date_, height_, size_, dpi_, color_, alpha_};
}

QList<QCommandLineOption> SealOptions::valued() const {
    return {height_, size_, dpi_, color_};
}

QString SealOptions::read(const QCommandLineParser& parser, output::ImageFormat format,
                          SealStyle& style, bool& date) const {
    const QCommandLineOption& height = height_;
    const QCommandLineOption& size = size_;
    const QCommandLineOption& dpi = dpi_;
    const QCommandLineOption& color = color_;
    const QCommandLineOption& alpha = alpha_;
    date = parser.isSet(date_);
    const bool vector = output::isVectorFormat(format);
    if (parser.isSet(height)) {
        bool ok = false;
        style.height = parser.value(height).toInt(&ok);
        if (!ok || style.height < SealStyle::LeastHeight || style.height > SealStyle::MostHeight)
            return refusedValue(QStringLiteral("--height"), parser.value(height),
                                QStringLiteral("%1 から %2 までの整数 (画素)")
                                    .arg(SealStyle::LeastHeight)
                                    .arg(SealStyle::MostHeight));
    }
    if (parser.isSet(size)) {
        bool ok = false;
        style.millimetres = parser.value(size).toDouble(&ok);
        if (!ok || !std::isfinite(style.millimetres) || style.millimetres <= 0 ||
            style.millimetres > MostMillimetres)
            return refusedValue(
                QStringLiteral("--size"), parser.value(size),
                QStringLiteral("0 より大きく %1 以下の数 (ミリメートル)").arg(MostMillimetres));
    }
    if (parser.isSet(dpi)) {
        bool ok = false;
        style.dotsPerInch = parser.value(dpi).toInt(&ok);
        if (!ok || style.dotsPerInch < 1 || style.dotsPerInch > MostDotsPerInch)
            return refusedValue(QStringLiteral("--dpi"), parser.value(dpi),
                                QStringLiteral("1 から %1 までの整数").arg(MostDotsPerInch));
    }
    if (parser.isSet(height) && parser.isSet(size))
        return QStringLiteral("--height と --size は一緒に指定できません。");
    if (vector && (parser.isSet(height) || parser.isSet(dpi)))
        return QStringLiteral("--height と --dpi は画素の画像 (png、jpg、bmp) のためのものです。"
                              "svg と pdf の大きさは --size で指定してください。");
    if (parser.isSet(size) && !vector) {
        if (style.dotsPerInch == 0)
            style.dotsPerInch = SealStyle::DefaultDotsPerInch;
        style.height = pixelHeightFor(style.millimetres, style.dotsPerInch);
        if (style.height < SealStyle::LeastHeight || style.height > SealStyle::MostHeight)
            return QStringLiteral(
                       "--size %1 mm を %2 dpi で描くと高さが %3 画素になります。"
                       "%4 から %5 画素になるように --size か --dpi を指定してください。")
                .arg(parser.value(size))
                .arg(style.dotsPerInch)
                .arg(style.height)
                .arg(SealStyle::LeastHeight)
                .arg(SealStyle::MostHeight);
    }
    if (parser.isSet(color)) {
        const std::optional<QRgb> ink = inkNamed(parser.value(color));
        if (!ink)
            return refusedValue(QStringLiteral("--color"), parser.value(color),
                                QStringLiteral("#RRGGBB、red (赤)、vermilion (朱) のどれか"));
        style.ink = *ink;
    }
    style.alpha = parser.isSet(alpha);
    if (style.alpha && (format == output::ImageFormat::Jpeg || format == output::ImageFormat::Bmp))
        return QStringLiteral("--alpha は png、svg、pdf でだけ使えます (jpg と bmp には透明な"
                              "地がありません)。");
    return {};
}

} // namespace commandline
