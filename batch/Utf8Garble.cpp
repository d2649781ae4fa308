/*
 * Gathers the evidence for telling damaged UTF-8 from a Japanese double-byte encoding. weighUtf8
 * reads the bytes as UTF-8 and sorts the well-formed characters against a set of common code
 * points, built once through ICU's windows-31j converter. garbleOf walks the bytes as Shift_JIS or
 * EUC-JP characters and counts the shapes UTF-8 leaves there. isEucJpKanjiReadAsLatin tests valid
 * UTF-8 for EUC-JP pairs.
 */
#include "batch/Utf8Garble.h"

#include "batch/CheckCCode.h"

#include <unicode/ucnv.h>

#include <bitset>
#include <memory>

namespace CheckCCode {

namespace {

// Kana and the kanji of the first level, by their Shift_JIS lead bytes: 82 hiragana, 83 katakana,
// 88-98 the first level.
std::bitset<0x10000> commonJapaneseSet() {
    std::bitset<0x10000> set;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open("windows-31j", &status), &ucnv_close);
    // Without the converter the set stays empty and isCommonJapanese takes nothing.
    if (U_FAILURE(status))
        return set;
    const auto add = [&](int lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            UChar unit[2];
            status = U_ZERO_ERROR;
            // Cleared for each pair so that no state left by the previous conversion affects this
            // one.
            ucnv_reset(converter.get());
            const int32_t length = ucnv_toUChars(converter.get(), unit, 2, pair, 2, &status);
            // Only a pair that yields exactly one unit at or above 3040, and not the replacement
            // character, enters the set.
            if (U_SUCCESS(status) && length == 1 && unit[0] >= 0x3040 && unit[0] != 0xFFFD)
                set.set(unit[0]);
        }
    };
    add(0x82);
    add(0x83);
    for (int lead = 0x88; lead <= 0x98; ++lead)
        add(lead);
    return set;
}

// The length of the well-formed UTF-8 character at bytes[i] (a byte 80 or more), or 0.
size_t utf8Length(Bytes bytes, size_t i, char32_t& c) {
    const uint8_t lead = bytes[i];
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    // The second-byte limits shut out overlong forms (E0 below A0, F0 below 90), surrogates (ED
    // above 9F) and code points past 10FFFF (F4 above 8F).
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A character cut off by the end of the bytes counts as not well formed.
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = bytes[i + k];
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
        // Each continuation byte adds six bits: E3 81 82 gives 3, then C1, then 3042.
        c = c << 6 | (next & 0x3F);
    }
    return length;
}

bool isUtf8KanjiLead(uint8_t byte) {
    return byte >= 0xE3 && byte <= 0xE9;
}

} // namespace

bool isCommonJapanese(char32_t c) {
    static const std::bitset<0x10000> set = commonJapaneseSet();
    // bitset::test throws for an index past its size, hence the bound.
    return c < 0x10000 && set.test(c);
}

Utf8Evidence weighUtf8(Bytes bytes) {
    Utf8Evidence evidence;
    bool inDamage = false;
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] < 0x80) {
            inDamage = false;
            ++i;
            continue;
        }
        char32_t c = 0;
        const size_t length = utf8Length(bytes, i, c);
        if (length == 0) {
            // A run of bad bytes counts as one spot until ASCII or a character of three or four
            // bytes ends it.
            evidence.damaged += !inDamage;
            inDamage = true;
            ++i;
            continue;
        }
        i += length;
        // Damage makes two-byte characters by chance (Latin, Greek, Arabic between kanji): they
        // are no evidence either way.
        if (length == 2)
            continue;
        inDamage = false;
        ++(isCommonJapanese(c) ? evidence.common : evidence.other);
    }
    return evidence;
}

Utf8Garble garbleOf(Bytes bytes, int32_t codePage) {
    enum Kind { Other, LeadAsKanji, LeadInKanji, ContinuationAsKatakana };
    Utf8Garble garble;
    Kind previous = Other;
    const bool shiftJis = codePage == cpShiftJis;
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t byte = bytes[i];
        size_t length = 1;
        Kind kind = Other;
        if (byte < 0x80) {
            // ASCII: one byte, nothing of UTF-8's shape
        } else if (shiftJis && byte >= 0xA1 && byte <= 0xDF) {
            // In Shift_JIS, A1-DF is a single half-width katakana byte; only A1-BF can also be a
            // UTF-8 continuation byte.
            kind = byte <= 0xBF ? ContinuationAsKatakana : Other;
        } else if (!shiftJis && byte == 0x8F) {
            // In EUC-JP, 8F starts a three-byte character.
            length = 3;
        } else {
            length = 2;
            if (isUtf8KanjiLead(byte))
                kind = LeadAsKanji;
            else if (byte <= 0xBF && i + 1 < bytes.size() && isUtf8KanjiLead(bytes[i + 1]))
                kind = LeadInKanji;
        }
        garble.leadsAsKanji += kind == LeadAsKanji;
        const auto holdsLead = [](Kind k) { return k == LeadAsKanji || k == LeadInKanji; };
        // Counts a katakana and a kanji holding E3-E9 that stand side by side, in either order. In
        // Shift_JIS, E3 81 A2 reads as a LeadAsKanji followed by a katakana, which adds one.
        garble.katakanaNextToThem += (holdsLead(previous) && kind == ContinuationAsKatakana) ||
                                     (previous == ContinuationAsKatakana && holdsLead(kind));
        previous = kind;
        i += length;
    }
    return garble;
}

bool isEucJpKanjiReadAsLatin(Bytes bytes) {
    const auto isAsciiLetter = [](uint8_t byte) {
        return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    };
    bool anyPair = false;
    for (size_t i = 0; i < bytes.size();) {
        const uint8_t byte = bytes[i];
        if (byte < 0x80) {
            ++i;
            continue;
        }
        // Any byte beyond ASCII that does not start a pair C2-CF A1-BF rules EUC-JP out, including
        // a pair cut short at the end.
        if (byte < 0xC2 || byte > 0xCF || i + 1 >= bytes.size() || bytes[i + 1] < 0xA1 ||
            bytes[i + 1] > 0xBF)
            return false;
        // Checks the byte just before the pair and the byte just after it.
        if ((i > 0 && isAsciiLetter(bytes[i - 1])) ||
            (i + 2 < bytes.size() && isAsciiLetter(bytes[i + 2])))
            return false;
        anyPair = true;
        i += 2;
    }
    // Bytes with no pair at all, whether empty or all ASCII, give false.
    return anyPair;
}

} // namespace CheckCCode
