#pragma once

// One pass over decoded text that finds what no name may hold and counts what ending every line
// with CR LF adds; and that ending itself.

#include <QString>

namespace CheckCCode {

// Positions are code-unit indexes in the text, -1 when there is none. The text can be scanned in
// pieces (scanUnits) and then finished (finishScan): a line break or a surrogate pair that two
// pieces share counts as it would in one.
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
    // Code units of characters that names are written in: kana, kanji, the Latin letters with
    // accents, full-width forms.
    qsizetype nameUnits = 0;

    // Where the scan stands between two pieces.
    qsizetype scanned = 0;  // units scanned so far
    int previousClass = 0;  // of the last unit: other, ASCII letter, beyond ASCII
    bool afterCr = false;   // the last unit was a CR
    bool afterHigh = false; // the last unit was a high surrogate, not yet paired
    char16_t lastUnit = 0;
};

// Scans a whole text.
TextScan scanText(const QString& text);

// The first C1 control or private-use character, which no Japanese name holds: -1 when there is
// none.
qsizetype firstForeign(const TextScan& scan);

// Whether a code unit beyond ASCII is part of a character that names are written in (see
// TextScan::nameUnits); the first half of a pair for the kanji beyond the Basic Multilingual
// Plane.
bool isNameUnit(char16_t unit);

// Adds the next `count` units of a text to `scan`.
void scanUnits(const char16_t* units, qsizetype count, TextScan& scan);

// Ends the scan of a text whose units have all been scanned.
void finishScan(TextScan& scan);

// Ends every line of `text` with CR LF, in place: a line ends at CR LF, a lone CR or a lone LF,
// and a last line without a break gains one. `unitsToAdd` is what scanText counted.
void endLinesWithCrLf(QString& text, qsizetype unitsToAdd);

} // namespace CheckCCode
