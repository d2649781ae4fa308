#pragma once

// One pass over decoded text that finds what no name may hold and counts what ending every line
// with CR LF adds; and that ending itself.

#include <QString>

namespace CheckCCode {

// Positions are code-unit indexes in the text, -1 when there is none.
struct TextScan {
    qsizetype firstNul = -1;
    qsizetype firstControl = -1;       // C0 controls but TAB, LF and CR; DEL; C1 controls
    qsizetype firstC1Control = -1;     // U+0080-U+009F
    qsizetype firstPrivateUse = -1;    // U+E000-U+F8FF
    qsizetype firstLoneSurrogate = -1; // a surrogate that is not half of a pair
    bool latinTouchesOther = false;    // an ASCII letter stands next to a character beyond ASCII
    qsizetype unitsToAdd = 0;          // code units that CR LF line ends add
    // How much the text reads like Japanese: one for each kana and kanji, less one for each
    // half-width katakana (what EUC-JP bytes read as Shift_JIS are mostly made of).
    qsizetype japaneseScore = 0;
};

TextScan scanText(const QString& text);

// The first C1 control or private-use character, which no Japanese name holds: -1 when there is
// none.
qsizetype firstForeign(const TextScan& scan);

// Adds `count` units at `units`, which stand at index `base` of a longer text, to `scan`. A line
// break or surrogate pair cut by the end of `units` is counted as the part that is there.
void scanUnits(const char16_t* units, qsizetype count, qsizetype base, TextScan& scan);

// Ends every line of `text` with CR LF, in place: a line ends at CR LF, a lone CR or a lone LF,
// and a last line without a break gains one. `unitsToAdd` is what scanText counted.
void endLinesWithCrLf(QString& text, qsizetype unitsToAdd);

} // namespace CheckCCode
