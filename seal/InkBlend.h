#pragma once

#include <QRgb>

// `colour` (premultiplied) laid over `pixel` at `cover` (0 to 255), as a painter lays a
// smoothed edge: every byte is the colour's times the cover plus the pixel's times what the
// colour leaves of it, rounded.
inline QRgb blendInk(QRgb pixel, QRgb colour, int cover) {
    const int keep = 255 - (qAlpha(colour) * cover + 127) / 255;
    const auto mix = [&](int shift) {
        const int over = int((colour >> shift) & 0xFF) * cover;
        const int under = int((pixel >> shift) & 0xFF) * keep;
        return QRgb((over + under + 127) / 255) << shift;
    };
    return mix(24) | mix(16) | mix(8) | mix(0);
}
