#pragma once

#include <QByteArray>
#include <QImage>

namespace output {

// Encodes picture as an 8-bit truecolour PNG: IHDR, tRNS naming the colour of the bottom-left
// pixel, the deflated rows (level 7) in IDAT chunks of 65,535 bytes and the rest, IEND. The
// fourth byte of each pixel is dropped. Throws std::runtime_error for an empty picture or a
// failure of the compressor.
QByteArray encodePng(const QImage& picture);

} // namespace output
