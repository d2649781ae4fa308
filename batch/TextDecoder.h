#pragma once

// Decoding the bytes of a text piece by piece, in the encoding that was confirmed on all of them,
// so that a long list is never held as text in one piece.

#include "batch/ReadError.h"
#include "batch/StrictConversion.h"

#include <cstdint>

namespace CheckCCode {

class TextDecoder {
public:
    // Decodes bytes[start, end) in `codePage`, an encoding that reads all of them.
    TextDecoder(Bytes bytes, int32_t codePage, qsizetype start);

    // Writes the next code units of the text to `out`, at most `capacity` (at least 2) of them,
    // and returns how many; 0 at the end of the text. Throws std::runtime_error, saying where,
    // when the bytes do not read after all.
    qsizetype read(char16_t* out, qsizetype capacity);

private:
    Bytes bytes_;
    int32_t codePage_;
    qsizetype next_; // the first byte not yet decoded
    Converter converter_;
};

} // namespace CheckCCode
