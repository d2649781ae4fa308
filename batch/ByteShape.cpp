#include "batch/ByteShape.h"

#include "batch/CheckCCode.h"

#include <array>
#include <cstring>

namespace CheckCCode {

namespace {

// What a byte is in a word of Windows-1252 text.
enum ByteRole : uint8_t {
    Blank, // ends a word: controls, space, no-break space
    AsciiLetter,
    Neutral,    // digits and the ASCII punctuation below '@'
    Letter,     // a letter beyond ASCII
    Apostrophe, // ‘ ’ ´ and the middle dot of l·l
    Foreign,    // anything else: no Western word holds it
};

constexpr std::array<ByteRole, 256> ByteRoles = [] {
    std::array<ByteRole, 256> roles{};
    for (int byte = 0; byte < 256; ++byte) {
        ByteRole role = Foreign;
        if (byte <= 0x20 || byte == 0xA0)
            role = Blank;
        else if (byte < 0x40)
            role = Neutral;
        else if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
            role = AsciiLetter;
        else if (byte == 0x91 || byte == 0x92 || byte == 0xB4 || byte == 0xB7)
            role = Apostrophe;
        // Š Œ Ž š œ ž Ÿ ª µ º and the Latin-1 letters
        else if (byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
                 byte == 0x9E || byte == 0x9F || byte == 0xAA || byte == 0xB5 || byte == 0xBA ||
                 (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7))
            role = Letter;
        roles[static_cast<size_t>(byte)] = role;
    }
    return roles;
}();

} // namespace

qsizetype asciiPrefixLength(Bytes bytes) {
    const size_t size = bytes.size();
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break;
    }
    while (i < size && bytes[i] < 0x80)
        ++i;
    return static_cast<qsizetype>(i);
}

bool holdsJisEscape(Bytes bytes) {
    const auto* data = bytes.data();
    const size_t size = bytes.size();
    for (const auto* escape = static_cast<const uint8_t*>(std::memchr(data, 0x1B, size));
         escape != nullptr; escape = static_cast<const uint8_t*>(std::memchr(
                                escape + 1, 0x1B, size - static_cast<size_t>(escape + 1 - data)))) {
        const auto rest = size - static_cast<size_t>(escape - data);
        if (rest >= 3 && escape[1] == 0x24 && (escape[2] == 0x42 || escape[2] == 0x40))
            return true;
    }
    return false;
}

bool looksWestern(Bytes bytes) {
    bool beyondAscii = false;
    bool asciiLetter = false;
    bool foreign = false;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        const ByteRole role = i < bytes.size() ? ByteRoles[bytes[i]] : Blank;
        if (role == Blank) {
            if (beyondAscii && (foreign || !asciiLetter))
                return false;
            beyondAscii = asciiLetter = foreign = false;
            continue;
        }
        beyondAscii |= bytes[i] >= 0x80;
        asciiLetter |= role == AsciiLetter;
        foreign |= role == Foreign;
    }
    return true;
}

std::optional<int32_t> utf16ByteOrder(Bytes bytes) {
    qsizetype littleEndianBreaks = 0;
    qsizetype bigEndianBreaks = 0;
    qsizetype zerosAtEven = 0;
    qsizetype zerosAtOdd = 0;
    qsizetype breakBytes = 0;
    const auto isBreak = [](uint8_t byte) { return byte == 0x0A || byte == 0x0D; };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const uint8_t first = bytes[i];
        const uint8_t second = bytes[i + 1];
        littleEndianBreaks += isBreak(first) && second == 0;
        bigEndianBreaks += first == 0 && isBreak(second);
        zerosAtEven += first == 0;
        zerosAtOdd += second == 0;
        breakBytes += isBreak(first) + isBreak(second);
    }
    // Most CR and LF bytes of UTF-16 text are line breaks; in byte-oriented text with a stray zero
    // byte next to a line break, hardly any are.
    if (littleEndianBreaks > 0 && bigEndianBreaks == 0 && 2 * littleEndianBreaks >= breakBytes)
        return cpUtf16Le;
    if (bigEndianBreaks > 0 && littleEndianBreaks == 0 && 2 * bigEndianBreaks >= breakBytes)
        return cpUtf16Be;
    if (breakBytes == 0 && zerosAtOdd > 0 && zerosAtEven == 0)
        return cpUtf16Le;
    if (breakBytes == 0 && zerosAtEven > 0 && zerosAtOdd == 0)
        return cpUtf16Be;
    return std::nullopt;
}

} // namespace CheckCCode
