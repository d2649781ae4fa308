#pragma once

#include <QByteArray>
#include <QImage>

namespace output {

// Encodes picture as a Windows bitmap file: the 14-byte file header and the 40-byte
// information header, then 32-bit pixels (blue, green, red and the fourth byte as the picture
// holds it), bottom row first. A `dotsPerInch` above 0 is recorded as the resolution in pixels
// per metre, across and down; 0 records none. Throws std::runtime_error for an empty or too
// large picture.
QByteArray encodeBmp(const QImage& picture, int dotsPerInch = 0);

} // namespace output
