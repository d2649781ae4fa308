#pragma once

// Confirming on all the bytes of a file the encoding that detection guessed from its first ones,
// and decoding the bytes with the encoding that reads every one of them.

#include "batch/ReadError.h"

#include <QString>

#include <cstdint>

namespace CheckCCode {

struct DecodedText {
    QString text;             // the lines with the breaks of the file
    int32_t codePage = 0;     // the encoding the text was read in
    qsizetype unitsToAdd = 0; // what ending every line with CR LF adds to the text
};

// Decodes all of `bytes` (at least one), whose first bytes DetectCodePage classified as `verdict`.
// Throws std::runtime_error, saying where and why, when they cannot be read as text.
DecodedText decodeWholeFile(Bytes bytes, int32_t verdict);

} // namespace CheckCCode
