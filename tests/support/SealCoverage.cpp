/*
 * Measures seal ink per pixel, and compares two seal pictures by total ink and by mean per-pixel
 * difference over their shared area.
 */
#include "tests/support/SealCoverage.h"

#include <cstdlib>

namespace sealcoverage {

int coverage(const QImage& picture, int x, int y) {
    const QRgb pixel = picture.pixel(x, y);
    // A pure red pixel (255, 0, 0) without alpha gives 255, and white gives 0.
    return picture.hasAlphaChannel() ? qAlpha(pixel) : 255 - qGreen(pixel);
}

InkMatch compare(const QImage& expected, const QImage& actual) {
    double expectedInk = 0;
    double actualInk = 0;
    double difference = 0;
    int inked = 0;
    for (int y = 0; y < expected.height() && y < actual.height(); ++y) {
        for (int x = 0; x < expected.width() && x < actual.width(); ++x) {
            const int a = coverage(expected, x, y);
            const int b = coverage(actual, x, y);
            expectedInk += a;
            actualInk += b;
            // Pixels that neither picture inks are left out, so blank margins don't dilute
            // meanDifference.
            if (a > 0 || b > 0) {
                difference += std::abs(a - b);
                ++inked;
            }
        }
    }
    InkMatch match;
    match.inkRatio = expectedInk > 0 ? actualInk / expectedInk : 0;
    match.meanDifference = inked > 0 ? difference / inked / 255.0 : 0;
    return match;
}

} // namespace sealcoverage
