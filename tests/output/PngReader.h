#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

// A PNG reader for the tests, written apart from the writer: its own CRC, zlib's inflate and
// its own undoing of the None and Sub filters. It reads only what the writer is meant to
// write (8-bit truecolour, with or without alpha) and records what it finds; it fails a check
// instead of guessing.
namespace pngreader {

struct Chunk {
    std::string type;
    QByteArray data;
    std::uint32_t storedCrc = 0;
    std::uint32_t computedCrc = 0;
};

struct Png {
    bool signatureOk = false;
    bool trailingBytes = false;
    std::vector<Chunk> chunks;
    QByteArray stream;           // the IDAT data joined
    QByteArray filteredRows;     // the inflated stream
    std::vector<int> rowFilters; // the filter type of each row
    QImage image;                // RGB32 (ARGB32 with alpha), null when the rows could not be read
};

std::uint32_t crc32Of(const QByteArray& bytes);

Png read(const QByteArray& file);

} // namespace pngreader
