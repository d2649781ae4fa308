#pragma once

// Confirming on all the bytes of a file the encoding that detection guessed from its first ones:
// the encoding that reads every one of them.

#include "batch/ReadError.h"

#include <cstdint>

namespace CheckCCode {

// How the bytes of a text are read: in the encoding `codePage`, from the byte `start` on (after a
// byte-order mark). The code page 0 for no bytes.
struct TextEncoding {
    int32_t codePage = 0;
    qsizetype start = 0;
};

// The encoding of all of `bytes`, whose first bytes DetectCodePage classified as `verdict`. Keeps
// no text: every encoding tried reads the bytes piece by piece. Throws std::runtime_error, saying
// where and why, when they cannot be read as text.
TextEncoding confirmEncoding(Bytes bytes, int32_t verdict);

} // namespace CheckCCode
