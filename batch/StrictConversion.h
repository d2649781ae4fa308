#pragma once

// Strict decoding with ICU's converters: the first byte sequence that is malformed or maps to no
// character stops the conversion, and is reported instead of being replaced.

#include "batch/ReadError.h"
#include "batch/TextScan.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct UConverter;

namespace CheckCCode {

struct ConverterCloser {
    void operator()(UConverter* converter) const;
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter of `codePage` (932, 1252, 20932, 50220, 65001 or 65002) that stops at the first
// malformed or unmappable byte sequence. Throws std::runtime_error when there is none.
Converter openStrictConverter(int32_t codePage);

// A reading of bytes[from, end) in `codePage` that keeps no text, only the scan of what it read
// and where it stopped: at the first byte sequence that is malformed or maps to no character, at
// a U+0000, and when `foreignIsFlaw`, at a C1 control or a private-use character (a
// user-defined character, whose shape nobody knows). Positions in the scan count from the first
// unit read; a flaw's offset from the start of `bytes`.
struct Trial {
    std::optional<Flaw> flaw;
    TextScan scan;        // finished when the reading reached the end
    qsizetype likely = 0; // units of characters names are made of, read before the flaw
};
Trial trialRead(int32_t codePage, Bytes bytes, qsizetype from, bool foreignIsFlaw);

} // namespace CheckCCode
