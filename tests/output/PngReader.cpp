/*
 * Decodes PNG bytes without using the writer. read walks the chunks after the signature, pairs
 * each stored CRC with one computed by crc32Of, and joins the IDAT data. Given a leading 13-byte
 * IHDR for 8-bit colour type 2 or 6, inflateAll decompresses that stream and unfilter rebuilds the
 * pixels. A step that fails leaves the later Png fields empty instead of throwing.
 */
#include "PngReader.h"

#include <zlib.h>

#include <array>

namespace pngreader {

namespace {

// The first byte is the most significant; the caller must keep at + 3 in range.
std::uint32_t bigEndian32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

QByteArray inflateAll(const QByteArray& stream, bool& ok) {
    z_stream z{};
    ok = false;
    if (inflateInit(&z) != Z_OK)
        return {};
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = static_cast<uInt>(stream.size());
    int result = Z_OK;
    // Each pass refills the 64 KiB buffer and appends what inflate produced. Any result but Z_OK
    // ends the loop, including Z_BUF_ERROR on truncated input.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer.data());
        z.avail_out = static_cast<uInt>(buffer.size());
        result = inflate(&z, Z_NO_FLUSH);
        out.append(buffer.constData(), buffer.size() - z.avail_out);
    }
    // Success needs the end of the stream and no input left after it; otherwise `out` still holds
    // what was inflated.
    ok = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return out;
}

// Rows of `channels` bytes a pixel: red, green, blue and, with 4, alpha.
QImage unfilter(const QByteArray& rows, int width, int height, int channels,
                std::vector<int>& filters) {
    const qsizetype rowBytes = qsizetype{channels} * width;
    // For example, width 60 with 3 channels gives 181-byte rows (filter byte first), so 90 rows
    // need exactly 16290 bytes.
    if (rows.size() != (rowBytes + 1) * height)
        return {};
    QImage image(width, height, channels == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
    for (int y = 0; y < height; ++y) {
        const qsizetype start = y * (rowBytes + 1);
        const int filter = static_cast<unsigned char>(rows[start]);
        // The filter is recorded before the check below, so a failing row's filter byte is kept
        // too.
        filters.push_back(filter);
        for (qsizetype i = 0; i < rowBytes; ++i) {
            const auto raw = static_cast<unsigned char>(rows[start + 1 + i]);
            // Sub adds the decoded byte one pixel to the left, modulo 256: raw 10 after 250 gives
            // 4. The first pixel of a row adds 0.
            if (filter == 0)
                row[i] = raw;
            else if (filter == 1)
                row[i] = static_cast<unsigned char>(raw + (i >= channels ? row[i - channels] : 0));
            else
                return {};
        }
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = &row[static_cast<std::size_t>(channels * x)];
            image.setPixel(x, y,
                           qRgba(pixel[0], pixel[1], pixel[2], channels == 4 ? pixel[3] : 255));
        }
    }
    return image;
}

} // namespace

std::uint32_t crc32Of(const QByteArray& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Bytes enter low bit first, with an all-ones start and a final inversion: the CRC-32 that PNG
    // chunks store.
    std::uint32_t crc = 0xffffffffu;
    for (char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

Png read(const QByteArray& file) {
    Png png;
    png.signatureOk = file.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
    qsizetype at = 8;
    // Each chunk takes 12 + length bytes: length, type, data and CRC. A chunk running past the end
    // stops the walk.
    while (at + 12 <= file.size()) {
        const std::uint32_t length = bigEndian32(file, at);
        if (at + 12 + qsizetype{length} > file.size())
            break;
        Chunk chunk;
        chunk.type = file.mid(at + 4, 4).toStdString();
        chunk.data = file.mid(at + 8, length);
        chunk.storedCrc = bigEndian32(file, at + 8 + length);
        chunk.computedCrc = crc32Of(file.mid(at + 4, 4 + length));
        if (chunk.type == "IDAT")
            png.stream += chunk.data;
        png.chunks.push_back(chunk);
        at += 12 + length;
        if (chunk.type == "IEND")
            break;
    }
    // This is set when bytes remain unread: after IEND, or because a chunk or a header was cut
    // short.
    png.trailingBytes = at != file.size();

    if (png.chunks.empty() || png.chunks.front().type != "IHDR" ||
        png.chunks.front().data.size() != 13)
        return png;
    const QByteArray& ihdr = png.chunks.front().data;
    const auto width = static_cast<int>(bigEndian32(ihdr, 0));
    const auto height = static_cast<int>(bigEndian32(ihdr, 4));
    const int colourType = ihdr[9];
    // Colour type 2 is RGB and 6 is RGB with alpha; anything else leaves image null.
    if (ihdr[8] != 8 || (colourType != 2 && colourType != 6))
        return png;
    bool inflated = false;
    png.filteredRows = inflateAll(png.stream, inflated);
    if (inflated)
        png.image =
            unfilter(png.filteredRows, width, height, colourType == 6 ? 4 : 3, png.rowFilters);
    return png;
}

} // namespace pngreader
