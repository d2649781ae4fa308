/*
 * Measures the ink a name leaves on the working image and turns it into the box of the oval drawn
 * round it and the column of the date under it. measureInk finds the first and last rows with any
 * non-white pixel; flatBand stretches a band that is too short, and sealBoxFor widens the band by
 * factors chosen by name length and sets left and right from its height about SealCentreColumn.
 * boxInside and dateColumnFor then check and place against that box.
 */
#include "seal/SealGeometry.h"

#include "platform/Rounding.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

// Zero characters, and four or more, all take 34.
int cellHeightFor(qsizetype length) {
    switch (length) {
    case 1:
        return 90;
    case 2:
        return 70;
    case 3:
        return 50;
    default:
        return 34;
    }
}

namespace {

// True when any pixel of row `y` from column `left` to `right` is not pure
// white. The row is folded with AND, which the compiler turns into wide
// vector operations.
bool rowHasInk(const QImage& image, int y, int left, int right) {
    // Pixels are read as 32-bit words, so the image must be RGB32 or ARGB32; the AND keeps all 24
    // colour bits set only when every pixel is pure white, whatever its alpha.
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QRgb all = 0xFFFFFFFFu;
    for (int x = left; x <= right; ++x)
        all &= row[x];
    return (all & 0x00FFFFFFu) != 0x00FFFFFFu;
}

} // namespace

InkRows measureInk(const QImage& image) {
    return measureInk(image, image.rect());
}

InkRows measureInk(const QImage& image, const QRect& area) {
    const bool direct =
        image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32;
    // Other formats are converted to RGB32 so rowHasInk can read words.
    const QImage rgb = direct ? image : image.convertToFormat(QImage::Format_RGB32);
    const QRect scan = area & rgb.rect();
    if (scan.isEmpty())
        return {};
    const auto inked = [&](int y) { return rowHasInk(rgb, y, scan.left(), scan.right()); };
    int top = scan.top();
    while (top <= scan.bottom() && !inked(top))
        ++top;
    if (top > scan.bottom())
        return {};
    int bottom = scan.bottom();
    // Needs no bound: row `top` is known to hold ink, so this stops there at the latest.
    while (!inked(bottom))
        --bottom;
    return {top, bottom};
}

InkRows unite(InkRows a, InkRows b) {
    return {std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

namespace {

// The factors that widen the ink band of a name of `length` characters.
struct BandFactors {
    double top = 1;
    double bottom = 1;
};

BandFactors bandFactorsFor(qsizetype length) {
    if (length >= 3)
        return {0.9, 1.1};
    if (length == 2)
        return {0.85, 1.1};
    if (length == 1)
        return {0.75, 1.2};
    return {};
}

} // namespace

// Solves (t·f.top + (t + height)·f.bottom)/2 = (ink.top + ink.bottom)/2 for t, rounding down.
// Example: one character, ink 100..120, height 60: t = floor((220 − 72)/1.95) = 75, so the band is
// 75..135.
InkRows flatBand(qsizetype length, InkRows ink, int height) {
    // The widened band's middle, (top × f + bottom × g) / 2, on the ink's.
    const BandFactors f = bandFactorsFor(length);
    const int top =
        int(std::floor((ink.top + ink.bottom - f.bottom * height) / (f.top + f.bottom)));
    return unite(ink, {top, top + height});
}

// Row numbers are scaled, not the band's length. Example: three characters, ink 100..300: top 90,
// bottom 330, half 120, left round(88 × 0.9) = 79, right 328; zero length keeps the ink rows.
SealBox sealBoxFor(qsizetype length, InkRows ink) {
    const BandFactors f = bandFactorsFor(length);
    SealBox box;
    box.top = ink.top;
    box.bottom = ink.bottom;
    if (length > 0) {
        box.top = roundHalfEven(box.top * f.top);
        box.bottom = roundHalfEven(box.bottom * f.bottom);
    }
    const int half = roundHalfEven((box.bottom - box.top) / 2.0);
    box.left = roundHalfEven((SealCentreColumn - half) * 0.9);
    box.right = SealCentreColumn + half;
    return box;
}

bool boxInside(const SealBox& box, int size) {
    return box.left >= 0 && box.top >= 0 && box.right <= size && box.bottom <= size;
}

int dateColumnFor(const SealBox& box, int dateWidth) {
    if (box.width() > dateWidth)
        return box.left + roundHalfEven((box.width() - dateWidth) / 2.0);
    return box.left;
}
