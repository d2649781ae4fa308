#pragma once

#include <QByteArray>
#include <QImage>

namespace output {

// Encodes picture as a JFIF file with libjpeg: the library's defaults for RGB input, quality
// 100 with baseline forced, and full chroma (4:4:4), so that thin red lines stay red. The fourth
// byte of each pixel is dropped. A `dotsPerInch` above 0 is recorded as the JFIF density, in dots
// per inch. Throws std::runtime_error for an empty picture or an error reported by libjpeg.
QByteArray encodeJpeg(const QImage& picture, int dotsPerInch = 0);

} // namespace output
