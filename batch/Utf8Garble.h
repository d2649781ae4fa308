#pragma once

// Telling damaged UTF-8 from text in a Japanese double-byte encoding. UTF-8 kana and kanji are
// three bytes, a lead E3-E9 and two bytes 80-BF; read as Shift_JIS they become kanji of the
// second JIS level (the leads) with half-width katakana (the bytes A1-BF) between them. A short
// UTF-8 list with one damaged byte often reads that way from end to end.

#include "batch/ReadError.h"

#include <QString>

#include <cstdint>

namespace CheckCCode {

// Whether the code point is kana or a kanji of the first JIS level: the characters most names
// are written in.
bool isCommonJapanese(char32_t c);

// The bytes read as UTF-8 that skips what is not well formed.
struct Utf8Evidence {
    qsizetype common = 0;  // well-formed characters that isCommonJapanese takes
    qsizetype other = 0;   // well-formed characters of three or four bytes that it does not
    qsizetype damaged = 0; // stretches of bytes that are no UTF-8, between two characters

    // The bytes are UTF-8 apart from a few damaged spots: they hold common characters, more of
    // them than of any other, and no fewer than there are spots.
    bool strong() const { return common > 0 && common > other && common >= damaged; }
};
Utf8Evidence weighUtf8(Bytes bytes);

// How far bytes that read in `codePage` (Shift_JIS or EUC-JP) without a flaw read as UTF-8 bytes
// do: the UTF-8 lead bytes E3-E9 as the first bytes of kanji, or as the second byte of a kanji
// whose first byte is a continuation byte; in Shift_JIS, the continuation bytes A1-BF as
// half-width katakana next to such kanji.
struct Utf8Garble {
    qsizetype leadsAsKanji = 0;       // kanji whose first byte is E3-E9
    qsizetype katakanaNextToThem = 0; // half-width katakana A1-BF next to a kanji with E3-E9
};
Utf8Garble garbleOf(Bytes bytes, int32_t codePage);

// Whether bytes that are well-formed UTF-8 are rather EUC-JP: each byte beyond ASCII is the
// first or second of a pair C2-CF A1-BF, which UTF-8 reads as a Latin-1 symbol or letter, a
// letter of Latin Extended, IPA or Greek, and EUC-JP as a kanji of the first level; and no such
// pair stands next to an ASCII letter, as the accented letters of Western names do. EUC-JP
// names of one or two kanji often are such bytes (藤 is C6 A3, "ƣ" in UTF-8).
bool isEucJpKanjiReadAsLatin(Bytes bytes);

} // namespace CheckCCode
