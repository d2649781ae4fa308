/*
 * Builds a bottom-up 32-bit BMP in memory. encodeBmp converts the picture to RGB32 and checks that
 * the pixel bytes plus the 54 header bytes fit the 32-bit size fields. It then writes both headers
 * through the little-endian appenders and appends the rows from last to first. A final check
 * compares the array's length with the computed total.
 */
#include "output/BmpWriter.h"

#include "output/Resolution.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace output {

namespace {

// The 14-byte file header plus the 40-byte information header; it is also the offset at which the
// pixels begin.
constexpr std::uint32_t headerSize = 54;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint16_t bitsPerPixel = 32;

void appendLe16(QByteArray& out, std::uint16_t value) {
    out.append(static_cast<char>(value));
    out.append(static_cast<char>(value >> 8));
}

// Low byte first: 0x12345678 is appended as 78 56 34 12.
void appendLe32(QByteArray& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>(value >> shift));
}

void appendHeaders(QByteArray& bmp, int width, int height, std::uint32_t pixelBytes,
                   std::uint32_t pixelsPerMetre) {
    // File header.
    bmp.append("BM", 2);                      // 0: file type
    appendLe32(bmp, headerSize + pixelBytes); // 2: file size
    appendLe16(bmp, 0);                       // 6: reserved
    appendLe16(bmp, 0);                       // 8: reserved
    appendLe32(bmp, headerSize);              // 10: offset of the pixels
    // Information header.
    appendLe32(bmp, infoHeaderSize);                     // 14: header size
    appendLe32(bmp, static_cast<std::uint32_t>(width));  // 18: width
    appendLe32(bmp, static_cast<std::uint32_t>(height)); // 22: height, positive: bottom-up
    appendLe16(bmp, 1);                                  // 26: planes
    appendLe16(bmp, bitsPerPixel);                       // 28: bits per pixel
    appendLe32(bmp, 0);                                  // 30: compression, none
    appendLe32(bmp, pixelBytes);                         // 34: image size
    appendLe32(bmp, pixelsPerMetre);                     // 38: horizontal resolution
    appendLe32(bmp, pixelsPerMetre);                     // 42: vertical resolution
    appendLe32(bmp, 0);                                  // 46: colours used
    appendLe32(bmp, 0);                                  // 50: important colours
}

void appendPixels(QByteArray& bmp, const QImage& rgb32) {
    const qsizetype start = bmp.size();
    // The array is sized once and then filled through a pointer; qsizetype{4} makes the
    // multiplication happen in qsizetype rather than int.
    bmp.resize(start + qsizetype{4} * rgb32.width() * rgb32.height());
    auto* out = reinterpret_cast<unsigned char*>(bmp.data() + start);
    // Rows are stored from the bottom, matching the positive height written in the header.
    for (int y = rgb32.height() - 1; y >= 0; --y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < rgb32.width(); ++x) {
            const QRgb pixel = pixels[x];
            *out++ = static_cast<unsigned char>(qBlue(pixel));
            *out++ = static_cast<unsigned char>(qGreen(pixel));
            *out++ = static_cast<unsigned char>(qRed(pixel));
            *out++ = static_cast<unsigned char>(pixel >> 24);
        }
    }
}

} // namespace

QByteArray encodeBmp(const QImage& picture, int dotsPerInch) {
    if (picture.isNull())
        throw std::runtime_error("BMP にする画像がありません");
    const QImage rgb32 = picture.convertToFormat(QImage::Format_RGB32);
    // This is computed in 64 bits, so a 40000 × 40000 picture (6.4e9 bytes) is refused by the
    // check below rather than wrapping around.
    const auto pixelBytes = std::uint64_t{4} * static_cast<std::uint64_t>(rgb32.width()) *
                            static_cast<std::uint64_t>(rgb32.height());
    if (pixelBytes > std::numeric_limits<std::uint32_t>::max() - headerSize)
        throw std::runtime_error("BMP にするには画像が大きすぎます");

    QByteArray bmp;
    bmp.reserve(static_cast<qsizetype>(headerSize + pixelBytes));
    appendHeaders(bmp, rgb32.width(), rgb32.height(), static_cast<std::uint32_t>(pixelBytes),
                  dotsPerInch > 0 ? pixelsPerMetre(dotsPerInch) : 0);
    appendPixels(bmp, rgb32);

    if (static_cast<std::uint64_t>(bmp.size()) != headerSize + pixelBytes)
        throw std::runtime_error("BMP の大きさが計算と合いません");
    return bmp;
}

} // namespace output
