#include "output/PngWriter.h"

#include "output/Resolution.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace output {

namespace {

constexpr qsizetype idatChunkSize = 65535;
constexpr int compressionLevel = 7;
constexpr int windowBits = 15;          // zlib's default, a 32 KiB window
constexpr int memoryLevel = 8;          // zlib's default
constexpr qsizetype chunkOverhead = 12; // length, type and CRC

enum class RowFilter : unsigned char { None = 0, Sub = 1 };

void appendUint32(QByteArray& out, std::uint32_t value) {
    out.append(static_cast<char>(value >> 24));
    out.append(static_cast<char>(value >> 16));
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value));
}

// Length, type, data, and the CRC over type and data.
void appendChunk(QByteArray& png, const char (&type)[5], const char* data, qsizetype size) {
    appendUint32(png, static_cast<std::uint32_t>(size));
    const qsizetype typeStart = png.size();
    png.append(type, 4);
    png.append(data, size);
    const auto* crcStart = reinterpret_cast<const Bytef*>(png.constData() + typeStart);
    appendUint32(png, static_cast<std::uint32_t>(
                          crc32(crc32(0, nullptr, 0), crcStart, static_cast<uInt>(4 + size))));
}

void appendChunk(QByteArray& png, const char (&type)[5], const QByteArray& data) {
    appendChunk(png, type, data.constData(), data.size());
}

void appendSignature(QByteArray& png) {
    static constexpr char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    png.append(signature, sizeof signature);
}

void appendIhdr(QByteArray& png, int width, int height, bool alpha) {
    QByteArray data;
    appendUint32(data, static_cast<std::uint32_t>(width));  // 0-3: width
    appendUint32(data, static_cast<std::uint32_t>(height)); // 4-7: height
    data.append('\x08');                                    // 8: bit depth
    data.append(alpha ? '\x06' : '\x02');                   // 9: colour type, RGB or RGBA
    data.append('\x00');                                    // 10: compression, deflate
    data.append('\x00');                                    // 11: filter method, adaptive
    data.append('\x00');                                    // 12: interlace, none
    appendChunk(png, "IHDR", data);
}

// The transparent colour as three 16-bit big-endian samples whose high bytes are 0.
void appendTrns(QByteArray& png, QRgb colour) {
    const char data[6] = {0, static_cast<char>(qRed(colour)), 0, static_cast<char>(qGreen(colour)),
                          0, static_cast<char>(qBlue(colour))};
    appendChunk(png, "tRNS", data, sizeof data);
}

// The physical pixel size: the same number of pixels per metre across and down.
void appendPhys(QByteArray& png, int dotsPerInch) {
    QByteArray data;
    appendUint32(data, pixelsPerMetre(dotsPerInch)); // 0-3: pixels per unit, across
    appendUint32(data, pixelsPerMetre(dotsPerInch)); // 4-7: pixels per unit, down
    data.append('\x01');                             // 8: the unit is the metre
    appendChunk(png, "pHYs", data);
}

void appendIdats(QByteArray& png, const QByteArray& stream) {
    for (qsizetype offset = 0; offset < stream.size(); offset += idatChunkSize) {
        const qsizetype size = std::min(idatChunkSize, stream.size() - offset);
        appendChunk(png, "IDAT", stream.constData() + offset, size);
    }
}

void appendIend(QByteArray& png) {
    appendChunk(png, "IEND", nullptr, 0);
}

// |b| of a byte read as a signed number, as an unsigned byte: the smaller of b and -b.
inline unsigned char magnitude(unsigned char b) {
    return std::min(b, static_cast<unsigned char>(-b));
}

// How many times smaller Sub must make a row's sum of magnitudes to be chosen over None.
constexpr unsigned long SubAdvantage = 4;

// Each row as its filter type byte followed by the red, green and blue bytes of its pixels (and
// alpha, with `channels` 4), filtered with None or Sub by the sums of the magnitudes of their
// bytes read as signed numbers (the smaller, the better the row tends to compress). The
// unfiltered bytes go straight into place; both sums and the Sub bytes come from one plain pass
// over them that the compiler widens, and the Sub bytes are copied over them when they win.
QByteArray filteredRows(const QImage& rgb32, int channels) {
    const int width = rgb32.width();
    const qsizetype rowBytes = qsizetype{channels} * width;
    QByteArray sub(rowBytes, Qt::Uninitialized);
    auto* subBytes = reinterpret_cast<unsigned char*>(sub.data());

    QByteArray rows((1 + rowBytes) * rgb32.height(), Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(rows.data());
    for (int y = 0; y < rgb32.height(); ++y, out += 1 + rowBytes) {
        unsigned char* plainBytes = out + 1;
        const auto* pixels = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = plainBytes + channels * x;
            pixel[0] = static_cast<unsigned char>(qRed(pixels[x]));
            pixel[1] = static_cast<unsigned char>(qGreen(pixels[x]));
            pixel[2] = static_cast<unsigned char>(qBlue(pixels[x]));
            if (channels == 4)
                pixel[3] = static_cast<unsigned char>(qAlpha(pixels[x]));
        }
        unsigned long plainCost = 0;
        unsigned long subCost = 0;
        const qsizetype first = std::min<qsizetype>(channels, rowBytes);
        for (qsizetype i = 0; i < first; ++i) {
            subBytes[i] = plainBytes[i];
            plainCost += magnitude(plainBytes[i]);
        }
        subCost = plainCost;
        for (qsizetype i = first; i < rowBytes; ++i) {
            subBytes[i] = static_cast<unsigned char>(plainBytes[i] - plainBytes[i - channels]);
            plainCost += magnitude(plainBytes[i]);
            subCost += magnitude(subBytes[i]);
        }
        // Sub only where it makes the bytes much smaller, as on a gradient. A seal's rows are
        // runs of paper and ink with sharp edges: unfiltered, they stay like the rows above them,
        // which deflate finds again, and the stream comes out smaller and sooner.
        const bool useSub = SubAdvantage * subCost < plainCost;
        out[0] = static_cast<unsigned char>(useSub ? RowFilter::Sub : RowFilter::None);
        if (useSub)
            std::copy_n(subBytes, rowBytes, plainBytes);
    }
    return rows;
}

class Deflater {
public:
    Deflater() {
        if (deflateInit2(&stream_, compressionLevel, Z_DEFLATED, windowBits, memoryLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("PNG の圧縮を開始できません");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // One stream of `data`. The compressor starts afresh each time, with the settings it was
    // made with.
    QByteArray compress(const QByteArray& data) {
        if (deflateReset(&stream_) != Z_OK)
            throw std::runtime_error("PNG の圧縮を開始できません");
        if (static_cast<unsigned long long>(data.size()) > UINT_MAX)
            throw std::runtime_error("PNG にするには画像が大きすぎます");
        QByteArray out(
            static_cast<qsizetype>(deflateBound(&stream_, static_cast<uLong>(data.size()))),
            Qt::Uninitialized);
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        stream_.avail_in = static_cast<uInt>(data.size());
        stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        stream_.avail_out = static_cast<uInt>(out.size());
        const int result = deflate(&stream_, Z_FINISH);
        if (result != Z_STREAM_END) {
            throw std::runtime_error("PNG の圧縮に失敗しました (zlib " + std::to_string(result) +
                                     ")");
        }
        out.truncate(static_cast<qsizetype>(stream_.total_out));
        return out;
    }

private:
    z_stream stream_{};
};

// The compressor of the calling thread, kept from one picture to the next: its buffers of some
// hundred kilobytes are not made again for every picture, and stay in the processor's cache.
Deflater& threadDeflater() {
    thread_local Deflater deflater;
    return deflater;
}

qsizetype expectedPngSize(qsizetype streamSize, const PngOptions& options) {
    const qsizetype idatCount = (streamSize + idatChunkSize - 1) / idatChunkSize;
    const qsizetype phys = options.dotsPerInch > 0 ? chunkOverhead + 9 : 0;
    const qsizetype trns = options.alpha ? 0 : chunkOverhead + 6;
    return 8 + (chunkOverhead + 13) + phys + trns + idatCount * chunkOverhead + streamSize +
           chunkOverhead;
}

} // namespace

QByteArray encodePng(const QImage& picture, const PngOptions& options) {
    if (picture.isNull())
        throw std::runtime_error("PNG にする画像がありません");
    const QImage rgb32 =
        picture.convertToFormat(options.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QByteArray stream = threadDeflater().compress(filteredRows(rgb32, options.alpha ? 4 : 3));

    QByteArray png;
    png.reserve(expectedPngSize(stream.size(), options));
    appendSignature(png);
    appendIhdr(png, rgb32.width(), rgb32.height(), options.alpha);
    if (options.dotsPerInch > 0)
        appendPhys(png, options.dotsPerInch);
    if (!options.alpha)
        appendTrns(png, rgb32.pixel(0, rgb32.height() - 1));
    appendIdats(png, stream);
    appendIend(png);

    if (png.size() != expectedPngSize(stream.size(), options))
        throw std::runtime_error("PNG の大きさが計算と合いません");
    return png;
}

} // namespace output
