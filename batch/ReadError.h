#pragma once

// Read errors of the loader: where in the bytes a text went wrong, said the way a user can find
// the spot in an editor (line, byte position, the bytes themselves).

#include <QString>

#include <cstdint>
#include <span>

namespace CheckCCode {

using Bytes = std::span<const uint8_t>;

// A spot in the bytes of a file that the loader could not take as text.
struct Flaw {
    enum Kind {
        Malformed,  // the bytes are no character of the encoding, or map to none
        CutShort,   // the bytes end in the middle of a character
        PrivateUse, // the bytes are a user-defined character, whose shape nobody knows
        Nul,        // the bytes are the character U+0000
    };
    Kind kind = Malformed;
    int32_t codePage = 0;    // the encoding the bytes were read in
    qsizetype offset = 0;    // of the first byte, counted from the start of the file
    qsizetype length = 0;    // of the bytes in question
    qsizetype textStart = 0; // where the text starts after a byte-order mark
};

// Throws std::runtime_error with `message`.
[[noreturn]] void fail(const QString& message);

// The bytes as hexadecimal pairs separated by spaces, "85 40".
QString hexBytes(Bytes bytes);

// What went wrong at `flaw` in `bytes`, with its line and its bytes.
QString describe(Bytes bytes, const Flaw& flaw);

// Throws the description of `flaw`.
[[noreturn]] void failAt(Bytes bytes, const Flaw& flaw);

// Throws the error of bytes that are not text at all, such as a picture or an archive, naming the
// first byte at `offset` that no text holds.
[[noreturn]] void failNotText(Bytes bytes, qsizetype offset);

// Throws the error of bytes that are not text, whose best reading as text ended at `flaw`.
[[noreturn]] void failNotText(Bytes bytes, const Flaw& flaw);

// The name of an encoding as users know it: "Shift_JIS", "UTF-16LE".
QString encodingName(int32_t codePage);

} // namespace CheckCCode
