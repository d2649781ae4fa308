#pragma once

#include <QByteArray>
#include <QImage>

namespace output {

struct PngOptions {
    // Recorded in a pHYs chunk (pixels per metre) after IHDR; 0 writes none.
    int dotsPerInch = 0;
    // Truecolour with alpha (colour type 6) from the picture's own alpha, not premultiplied, and
    // no tRNS chunk.
    bool alpha = false;
};

// Encodes picture as an 8-bit truecolour PNG: IHDR, tRNS naming the colour of the bottom-left
// pixel, the deflated rows (level 7) in IDAT chunks of 65,535 bytes and the rest, IEND. The
// fourth byte of each pixel is dropped. `options` add a pHYs chunk or keep the alpha channel.
// Throws std::runtime_error for an empty picture or a failure of the compressor.
QByteArray encodePng(const QImage& picture, const PngOptions& options = {});

} // namespace output
