#pragma once

// Whole-file tests on raw bytes that tell encodings apart where strict decoding alone cannot.

#include "batch/ReadError.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace CheckCCode {

// The number of bytes before the first one beyond ASCII (0x80 or more).
qsizetype asciiPrefixLength(Bytes bytes);

// Whether the bytes hold the ISO-2022-JP escape into JIS X 0208 (ESC $ B or ESC $ @).
bool holdsJisEscape(Bytes bytes);

// Whether the bytes, read as Windows-1252, look like Western text rather than text in a Japanese
// encoding: every word (between blanks and line breaks) that holds a byte beyond ASCII also holds
// an ASCII letter, and holds only letters, digits, apostrophes and the ASCII punctuation that no
// double-byte Japanese character has as its second byte.
bool looksWestern(Bytes bytes);

// The byte order of UTF-16 text without a byte-order mark, from where its zero bytes stand: the
// line breaks are code units 0x000A and 0x000D in one byte order, none in the other, and they hold
// at least half of the bytes 0x0A and 0x0D; in a text without line breaks, zero bytes stand only
// at odd offsets (little-endian) or only at even ones (big-endian). The code page 1200 or 1201, or
// nothing when the bytes show neither.
std::optional<int32_t> utf16ByteOrder(Bytes bytes);

} // namespace CheckCCode
