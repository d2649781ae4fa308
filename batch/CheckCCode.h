#pragma once

// Reading name lists whose character encoding is not declared: classifying the first bytes of a
// file as one of the encodings Japanese text comes in, and decoding the whole file with it.

#include <QString>

#include <cstdint>

namespace CheckCCode {

// The most bytes of a file that take part in detection.
constexpr int32_t DetectSampleSize = 512;

// The verdict of the last detection, set by DetectCodePage (unless it was handed no bytes) and
// by the loader (0 for an empty file).
extern int32_t LastCodePage;

// The line-break kind of the last successful load: 10 CR LF, 11 lone CR, 12 lone LF, -1 other.
// The loader always ends lines with CR LF, so a successful load records 10.
extern int32_t LastLineBreak;

constexpr int32_t LineBreakCrLf = 10;

// Names the encoding of `length` bytes at `buffer` by a Windows code page number:
//   0      not text (no bytes, or a byte 0x00-0x07 or 0xFF)
//   2      Japanese double-byte text, Shift_JIS and EUC-JP not told apart
//   932    Shift_JIS                 20932  EUC-JP
//   1200   UTF-16 little-endian      50220  ISO-2022-JP
//   1201   UTF-16 big-endian         65001  UTF-8 with a byte-order mark
//   1252   Windows-1252, also whenever nothing else was found
//   65002  UTF-8 without a byte-order mark (a number of this module, not of the platform)
// Reads only bytes 0 to length - 1, allocates nothing and cannot fail. Sets LastCodePage unless
// `length` is 0 or less.
int32_t DetectCodePage(const uint8_t* buffer, int32_t length);

// Decodes the bytes of a whole text file: detects the encoding on the first DetectSampleSize
// bytes, decodes all of them, and returns the text with every line ended by CR LF. A line ends at
// CR LF, a lone CR or a lone LF; a U+0000 ends the text. Empty or not-text bytes give an empty
// string. Sets LastCodePage, and LastLineBreak on success. Throws std::runtime_error when the
// bytes cannot be decoded (malformed UTF-8, a single byte after a UTF-16 mark, no decoder).
QString DecodeText(const uint8_t* data, qsizetype size);

// Reads the file `fileName` in one piece and decodes it as DecodeText does. Throws
// std::runtime_error naming the file when it cannot be opened, read or decoded.
QString LoadTextFile(const QString& fileName);

} // namespace CheckCCode
