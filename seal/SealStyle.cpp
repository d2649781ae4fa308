/*
 * Converts a seal's physical height to pixels, checks sizes and resolutions, reads ink names,
 * measures an ink's contrast with white, and recolours a red-on-white seal picture. The contrast
 * goes through the sRGB channels in linear light, and the recolouring reads each pixel's ink
 * coverage from its green channel.
 */
#include "seal/SealStyle.h"

#include "platform/Rounding.h"
#include "seal/InkBlend.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

int pixelHeightFor(double millimetres, int dotsPerInch) {
    // For example, 21 mm at 600 dpi is 21 ÷ 25.4 × 600 = 496.06, so 496 pixels.
    return roundHalfEven(millimetres / 25.4 * dotsPerInch);
}

bool millimetresAllowed(double millimetres, bool vector) {
    // Written so that NaN fails every comparison and is refused.
    return millimetres > 0 && millimetres <= SealStyle::MostMillimetres &&
           (!vector || millimetres >= SealStyle::LeastVectorMillimetres);
}

bool dotsPerInchAllowed(int dotsPerInch) {
    return dotsPerInch >= 1 && dotsPerInch <= SealStyle::MostDotsPerInch;
}

std::optional<QRgb> inkNamed(const QString& text) {
    const QString lower = text.toLower();
    if (lower == QLatin1String("red") || text == QStringLiteral("赤"))
        return SealStyle::Red;
    if (lower == QLatin1String("vermilion") || text == QStringLiteral("朱"))
        return SealStyle::Vermilion;
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (hex.match(text).hasMatch())
        return qRgb(text.mid(1, 2).toInt(nullptr, 16), text.mid(3, 2).toInt(nullptr, 16),
                    text.mid(5, 2).toInt(nullptr, 16));
    return std::nullopt;
}

namespace {

// One sRGB channel in linear light, 0 to 1.
double linearLight(int channel) {
    const double c = channel / 255.0;
    // Below 0.04045 the sRGB curve is a straight line; above it, a power curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double contrastWithWhite(QRgb ink) {
    const double luminance = 0.2126 * linearLight(qRed(ink)) + 0.7152 * linearLight(qGreen(ink)) +
                             0.0722 * linearLight(qBlue(ink));
    // White has a luminance of 1, giving 1.05 ÷ 1.05 = 1. Black has 0, giving 21.
    return 1.05 / (luminance + 0.05);
}

bool readableInk(QRgb ink) {
    return contrastWithWhite(ink) >= SealStyle::LeastInkContrast;
}

QImage inkedSeal(QImage redOnWhite, QRgb ink, bool alpha) {
    // The ink is made opaque so the check against Red, and the blend, ignore whatever alpha the
    // caller gave.
    ink |= 0xFF000000u;
    if (ink == SealStyle::Red && !alpha)
        return redOnWhite;
    QImage picture = redOnWhite.convertToFormat(QImage::Format_RGB32);
    redOnWhite = QImage(); // the picture is changed in place, without a second copy
    const QRgb clearInk = ink & 0x00FFFFFFu;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // On red over white, green runs from 255 on paper to 0 under full ink: a green of 64
            // means a coverage of 191.
            const int cover = 255 - qGreen(row[x]);
            row[x] = alpha ? clearInk | (QRgb(cover) << 24) : blendInk(0xFFFFFFFFu, ink, cover);
        }
    }
    if (alpha)
        picture.reinterpretAsFormat(QImage::Format_ARGB32);
    return picture;
}
