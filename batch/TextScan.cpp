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
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    scanUnits(units, text.size(), 0, scan);
    if (!text.isEmpty() && text.back() != cr && text.back() != lf)
        scan.unitsToAdd += 2;
    return scan;
}

qsizetype firstForeign(const TextScan& scan) {
    if (scan.firstC1Control < 0 || scan.firstPrivateUse < 0)
        return std::max(scan.firstC1Control, scan.firstPrivateUse);
    return std::min(scan.firstC1Control, scan.firstPrivateUse);
}

void scanUnits(const char16_t* units, qsizetype size, qsizetype base, TextScan& scan) {
    const auto note = [base](qsizetype& first, qsizetype index) {
        if (first < 0)
            first = base + index;
    };
    int previous = Other;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        int current = Other;
        if (unit < 0x80) {
            if (unit < 0x20) {
                if (unit == cr && i + 1 < size && units[i + 1] == lf)
                    ++i;
                else if (unit == cr || unit == lf)
                    ++scan.unitsToAdd;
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
            if (unit >= 0x3041 && unit <= 0x9FFF)
                scan.japaneseScore += unit <= 0x30FF || unit >= 0x3400;
            else if (unit >= 0xFF61 && unit <= 0xFF9F)
                --scan.japaneseScore;
            else if (unit < 0xA0) {
                note(scan.firstControl, i);
                note(scan.firstC1Control, i);
            } else if (unit >= 0xD800 && unit < 0xF900) {
                if (unit >= 0xE000)
                    note(scan.firstPrivateUse, i);
                else if (unit < 0xDC00 && i + 1 < size && units[i + 1] >= 0xDC00 &&
                         units[i + 1] < 0xE000)
                    ++i;
                else
                    note(scan.firstLoneSurrogate, i);
            }
        }
        scan.latinTouchesOther |= (previous | current) == (Latin | BeyondAscii);
        previous = current;
    }
}

// One pass moves the text into the grown string from its end; everything before the last
// insertion point stays where it is.
void endLinesWithCrLf(QString& text, qsizetype unitsToAdd) {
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
    while (target != source) {
        const char16_t unit = out[--source];
        if (unit == lf || unit == cr) {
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
