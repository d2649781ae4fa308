#pragma once

// Strict decoding with ICU's converters: the first byte sequence that is malformed or maps to no
// character stops the conversion, and is reported instead of being replaced.

#include "batch/ReadError.h"
#include "batch/TextScan.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace CheckCCode {

struct Conversion {
    qsizetype written = 0;    // code units written, up to the flaw if there is one
    std::optional<Flaw> flaw; // where the conversion stopped
};

// Decodes bytes[from, end) in the encoding `codePage` (932, 1252, 20932, 50220, 65001 or 65002)
// into `text` from the code unit `at` on, growing `text` if it is too short; leaves `text` at its
// size. A flaw's offset counts from the start of `bytes`. Throws std::runtime_error when ICU fails
// for another reason than the bytes.
Conversion convertStrictly(int32_t codePage, Bytes bytes, qsizetype from, QString& text,
                           qsizetype at);

// A reading of bytes[from, end) in a Japanese double-byte encoding that keeps no text, only the
// scan of what it read (positions counted from its first unit) and where it stopped: at the first
// byte sequence that is malformed or maps to no character, or that maps to a C1 control or to a
// private-use character (a user-defined character, whose shape nobody knows).
struct Trial {
    std::optional<Flaw> flaw;
    TextScan scan;
};
Trial trialRead(int32_t codePage, Bytes bytes, qsizetype from);

// The bytes, among bytes[from, end), that decode to the code unit `unit` of the text that
// convertStrictly made of them (counted from the first unit it wrote): a flaw at them in
// `codePage`, of kind `kind`.
Flaw locateUnit(int32_t codePage, Bytes bytes, qsizetype from, qsizetype unit, Flaw::Kind kind);

} // namespace CheckCCode
