#pragma once

// Byte fixtures for the encoding tests, and readable output of bytes and strings in failures.

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <vector>

using ByteString = std::vector<uint8_t>;

// Concatenates pieces of bytes.
ByteString concat(std::initializer_list<ByteString> pieces);

// The bytes of a string of ASCII or UTF-8 text, as written.
ByteString bytesOf(const std::string& text);

// `count` copies of the byte `byte`.
ByteString repeated(uint8_t byte, size_t count);

// The bytes as hexadecimal pairs separated by spaces.
std::string hex(const ByteString& bytes);

// The UTF-16 code units of `text`, without a byte-order mark.
ByteString utf16Of(const QString& text, bool bigEndian);

// The bytes of `text` in the encoding of ICU's converter `converterName` ("windows-31j",
// "EUC-JP", "ISO-2022-JP", "UTF-8", "windows-1252"). Throws when a character has no bytes there.
ByteString encoded(const QString& text, const char* converterName);

// ASCII lines (romaji names) that push what follows them beyond the bytes detection looks at.
namespace Padding {
QString text();
ByteString bytes();
} // namespace Padding

// The surnames 山田, 佐藤, 鈴木 on three lines ended by CR LF, in each encoding.
namespace Surnames {
QString text();
ByteString shiftJis();
ByteString eucJp();
ByteString iso2022Jp();
ByteString utf8();
ByteString utf16Le(); // without the byte-order mark
ByteString utf16Be(); // without the byte-order mark
} // namespace Surnames

void PrintTo(const QString& text, std::ostream* out);

// A test name from the `name` of a case, with every character but letters and digits made '_'.
template <typename Case> std::string paramName(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}
