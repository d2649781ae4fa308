/*
 * Scans UTF-16 code units once. It records where the first unit of each kind that no name may hold
 * appears, counts name characters and Japanese-looking text, and counts the units that CR LF line
 * ends would add. scanUnits can be fed piece after piece because TextScan carries the offset and
 * the state of the last unit between calls. finishScan must follow the last piece.
 * endLinesWithCrLf then rewrites the text in place using that count.
 */
#include "batch/TextScan.h"

#include <algorithm>

namespace CheckCCode {

namespace {

constexpr char16_t cr = u'\r';
constexpr char16_t lf = u'\n';

enum UnitClass { Other = 0, Latin = 1, BeyondAscii = 2 };

} // namespace

TextScan scanText(const QString& text) {
    TextScan scan;
    scanUnits(reinterpret_cast<const char16_t*>(text.constData()), text.size(), scan);
    finishScan(scan);
    return scan;
}

// When either position is -1, max picks the other one, or -1 if both are. For example, a C1
// control at 7 and no private use gives 7.
qsizetype firstForeign(const TextScan& scan) {
    if (scan.firstC1Control < 0 || scan.firstPrivateUse < 0)
        return std::max(scan.firstC1Control, scan.firstPrivateUse);
    return std::min(scan.firstC1Control, scan.firstPrivateUse);
}

bool isNameUnit(char16_t unit) {
    return (unit >= 0x3041 && unit <= 0x30FF) || (unit >= 0x3400 && unit <= 0x9FFF) ||
           (unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0xD840 && unit <= 0xD87F) ||
           (unit >= 0x00C0 && unit <= 0x024F && unit != 0x00D7 && unit != 0x00F7) ||
           (unit >= 0xFF01 && unit <= 0xFF5E);
}

void scanUnits(const char16_t* units, qsizetype count, TextScan& scan) {
    const qsizetype base = scan.scanned;
    // Keeps only the first occurrence, shifted by base so positions count from the start of the
    // whole text rather than this piece.
    const auto note = [base](qsizetype& first, qsizetype index) {
        if (first < 0)
            first = base + index;
    };
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        const bool low = unit >= 0xDC00 && unit < 0xE000;
        // A high surrogate not followed by a low one is lone. At i = 0 the index is -1, which with
        // base points to the last unit of the previous piece.
        if (scan.afterHigh && !low)
            note(scan.firstLoneSurrogate, i - 1);
        int current = Other;
        if (unit < 0x80) {
            // Every break must become two units. A CR or a lone LF adds one, and the LF of a CR LF
            // takes back the one its CR added, so "a\r\nb" adds 0 here.
            if (unit < 0x20) {
                // A CR counts as a lone one until an LF makes it CR LF.
                if (unit == cr)
                    ++scan.unitsToAdd;
                else if (unit == lf)
                    scan.unitsToAdd += scan.afterCr ? -1 : 1;
                else if (unit == 0)
                    note(scan.firstNul, i);
                else if (unit != u'\t')
                    note(scan.firstControl, i);
            } else if (unit == 0x7F) {
                note(scan.firstControl, i);
            } else if ((unit | 0x20) >= u'a' && (unit | 0x20) <= u'z') {
                current = Latin;
            }
        } else {
            current = BeyondAscii;
            scan.nameUnits += isNameUnit(unit);
            if (unit >= 0x3041 && unit <= 0x9FFF)
                scan.japaneseScore += unit <= 0x30FF || unit >= 0x3400;
            else if (unit >= 0xFF61 && unit <= 0xFF9F)
                --scan.japaneseScore;
            else if (unit < 0xA0) {
                note(scan.firstControl, i);
                note(scan.firstC1Control, i);
            } else if (unit >= 0xE000 && unit < 0xF900) {
                note(scan.firstPrivateUse, i);
            } else if (low && !scan.afterHigh) {
                note(scan.firstLoneSurrogate, i);
            }
        }
        scan.afterHigh = unit >= 0xD800 && unit < 0xDC00;
        scan.afterCr = unit == cr;
        // With Other 0, Latin 1 and BeyondAscii 2, the OR is 3 only when an ASCII letter and a
        // unit beyond ASCII are neighbours, in either order.
        scan.latinTouchesOther |= (scan.previousClass | current) == (Latin | BeyondAscii);
        scan.previousClass = current;
    }
    if (count > 0)
        scan.lastUnit = units[count - 1];
    scan.scanned += count;
}

void finishScan(TextScan& scan) {
    if (scan.afterHigh && scan.firstLoneSurrogate < 0)
        scan.firstLoneSurrogate = scan.scanned - 1;
    scan.afterHigh = false;
    // An empty text gains no break; "a" gains CR LF, two units.
    if (scan.scanned > 0 && scan.lastUnit != cr && scan.lastUnit != lf)
        scan.unitsToAdd += 2;
}

// One pass moves the text into the grown string from its end; everything before the last
// insertion point stays where it is.
void endLinesWithCrLf(QString& text, qsizetype unitsToAdd) {
    // Returning here also keeps text.back() from being read on an empty text, whose count
    // finishScan leaves at 0.
    if (unitsToAdd == 0)
        return;
    const qsizetype length = text.size();
    const bool lastLineOpen = text.back() != cr && text.back() != lf;
    text.resize(length + unitsToAdd);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype source = length;
    qsizetype target = length + unitsToAdd;
    if (lastLineOpen) {
        out[--target] = lf;
        out[--target] = cr;
    }
    // Each inserted break moves target one further ahead of source; once they meet, the units
    // before are already in place. For example, "a\nb" with 3 to add grows to 6 units and ends as
    // "a\r\nb\r\n".
    while (target != source) {
        const char16_t unit = out[--source];
        if (unit == lf || unit == cr) {
            // A CR LF pair is consumed whole and written back as one CR LF; a lone CR or LF also
            // becomes CR LF.
            if (unit == lf && source > 0 && out[source - 1] == cr)
                --source;
            out[--target] = lf;
            out[--target] = cr;
        } else {
            out[--target] = unit;
        }
    }
}

} // namespace CheckCCode
