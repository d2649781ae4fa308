/*
 * Builds the byte inputs for the encoding tests and prints them readably when a test fails.
 * concat, bytesOf and repeated put fixed bytes together, and utf16Of splits UTF-16 code units into
 * bytes by hand. encoded asks an ICU converter for the bytes and throws when a character has none.
 * Padding and Surnames give fixed texts and their bytes, and PrintTo shows a QString in failure
 * messages as ASCII with escapes.
 */
#include "tests/batch/TextFixtures.h"

#include <unicode/ucnv.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>

ByteString concat(std::initializer_list<ByteString> pieces) {
    ByteString result;
    for (const ByteString& piece : pieces)
        result.insert(result.end(), piece.begin(), piece.end());
    return result;
}

ByteString bytesOf(const std::string& text) {
    return ByteString(text.begin(), text.end());
}

ByteString repeated(uint8_t byte, size_t count) {
    return ByteString(count, byte);
}

// Each byte becomes two upper-case hex digits, with a space only between pairs: {0x0D, 0x0A} gives
// "0D 0A", and an empty input gives "".
std::string hex(const ByteString& bytes) {
    std::string result;
    for (uint8_t byte : bytes) {
        // Two digits and the terminating zero need three chars, so four always fits a byte printed
        // with %02X.
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        if (!result.empty())
            result += ' ';
        result += pair;
    }
    return result;
}

// Each code unit is split into its high and low byte and written in the order asked for: unit
// 0x0041 gives 00 41 big-endian and 41 00 little-endian. A surrogate pair arrives as two units and
// is split the same way, and no byte-order mark is written.
ByteString utf16Of(const QString& text, bool bigEndian) {
    ByteString result;
    for (char16_t unit : text.toStdU16String()) {
        const auto high = static_cast<uint8_t>(unit >> 8);
        const auto low = static_cast<uint8_t>(unit & 0xFF);
        result.push_back(bigEndian ? high : low);
        result.push_back(bigEndian ? low : high);
    }
    return result;
}

ByteString encoded(const QString& text, const char* converterName) {
    UErrorCode status = U_ZERO_ERROR;
    // The unique_ptr closes the converter on every path out, including the throw below.
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(converterName, &status),
                                                                 &ucnv_close);
    // With the STOP callback a character the encoding lacks is an error rather than a substitute
    // byte, so encoded throws; the short-list test relies on this to skip lists it cannot encode.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    // Room for four bytes per UTF-16 unit plus 16: the 12 units of the three surname lines give 64
    // bytes. Output that still does not fit sets a failing status and throws below.
    ByteString bytes(static_cast<size_t>(text.size()) * 4 + 16);
    const int32_t length = ucnv_fromUChars(converter.get(), reinterpret_cast<char*>(bytes.data()),
                                           static_cast<int32_t>(bytes.size()),
                                           reinterpret_cast<const UChar*>(text.constData()),
                                           static_cast<int32_t>(text.size()), &status);
    // This also reports a converter that could not be opened, because ICU calls return at once
    // when status already holds a failure.
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot encode in ") + converterName + ": " +
                                 u_errorName(status));
    // Trims the buffer to the bytes the converter actually wrote.
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

namespace Padding {

// 660 bytes on 80 lines: Sato, Suzuki, Takahashi and Tanaka, 20 times.
QString text() {
    QString lines;
    for (int i = 0; i < 20; ++i)
        lines += QStringLiteral("Sato\r\nSuzuki\r\nTakahashi\r\nTanaka\r\n");
    return lines;
}

ByteString bytes() {
    // The text is pure ASCII, so its UTF-8 bytes are one byte per character.
    return bytesOf(text().toStdString());
}

} // namespace Padding

namespace Surnames {

QString text() {
    return QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n");
}

// Made with iconv and checked against the JIS X 0208 code of each character:
// 山 3B33, 田 4544, 佐 3A34, 藤 4623, 鈴 4E6B, 木 4C5A.
ByteString shiftJis() {
    return {0x8E, 0x52, 0x93, 0x63, 0x0D, 0x0A, 0x8D, 0xB2, 0x93,
            0xA1, 0x0D, 0x0A, 0x97, 0xE9, 0x96, 0xD8, 0x0D, 0x0A};
}

ByteString eucJp() {
    return {0xBB, 0xB3, 0xC5, 0xC4, 0x0D, 0x0A, 0xBA, 0xB4, 0xC6,
            0xA3, 0x0D, 0x0A, 0xCE, 0xEB, 0xCC, 0xDA, 0x0D, 0x0A};
}

ByteString iso2022Jp() {
    // ESC $ B, two characters, ESC ( B, CR LF; three times
    return bytesOf("\x1B$B;3ED\x1B(B\r\n"
                   "\x1B$B:4F#\x1B(B\r\n"
                   "\x1B$BNkLZ\x1B(B\r\n");
}

ByteString utf8() {
    return bytesOf("山田\r\n佐藤\r\n鈴木\r\n");
}

ByteString utf16Le() {
    return utf16Of(text(), false);
}
ByteString utf16Be() {
    return utf16Of(text(), true);
}

} // namespace Surnames

// Lets gtest print a QString in failure messages instead of its raw bytes.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"';
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x20 && unit < 0x7F) {
            *out << static_cast<char>(unit);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unit);
            *out << escaped;
        }
    }
    *out << '"';
}
