#include "batch/CodePageClassifier.h"

#include "batch/CheckCCode.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace CheckCCode {

namespace {

using Bytes = std::span<const uint8_t>;

struct ByteRange {
    uint8_t low;
    uint8_t high;

    constexpr bool contains(uint8_t byte) const { return low <= byte && byte <= high; }
};

constexpr ByteRange only(uint8_t byte) {
    return {byte, byte};
}
constexpr ByteRange anyByte{0x00, 0xFF};

struct ByteOrderMark {
    std::array<uint8_t, 3> bytes;
    int32_t size;
    int32_t codePage;

    constexpr bool startsWith(Bytes data) const {
        return std::cmp_greater_equal(data.size(), size) &&
               std::equal(bytes.begin(), bytes.begin() + size, data.begin());
    }
};

constexpr ByteOrderMark Utf16LeMark{{0xFF, 0xFE}, 2, cpUtf16Le};
constexpr ByteOrderMark Utf16BeMark{{0xFE, 0xFF}, 2, cpUtf16Be};
constexpr ByteOrderMark Utf8Mark{{0xEF, 0xBB, 0xBF}, 3, cpUtf8};

// Verdict of a scan rule that leaves the current verdict as it is.
constexpr int32_t Unchanged = -1;

// One rule of the scan: ranges for the byte at the scan position and the two after it, the
// verdict it gives, and how far the scan moves on when it goes on. A rule giving a verdict other
// than 2 ends the scan; the first rule that matches applies.
struct ScanRule {
    ByteRange first;
    ByteRange second;
    ByteRange third;
    int32_t verdict;
    int32_t advance;

    constexpr bool matches(uint8_t c, uint8_t d, uint8_t e) const {
        return first.contains(c) && second.contains(d) && third.contains(e);
    }
};

constexpr ScanRule ScanRules[] = {
    // ESC $ B and ESC $ @ switch ISO-2022-JP to JIS X 0208; other escapes are skipped
    {only(0x1B), only(0x24), only(0x42), cpIso2022Jp, 0},
    {only(0x1B), only(0x24), only(0x40), cpIso2022Jp, 0},
    {only(0x1B), only(0x24), anyByte, Unchanged, 3},
    {only(0x1B), anyByte, anyByte, Unchanged, 2},
    // bytes that no text holds
    {{0x00, 0x07}, anyByte, anyByte, cpNotText, 0},
    {only(0xFF), anyByte, anyByte, cpNotText, 0},
    // ASCII (ESC is taken above)
    {{0x08, 0x7F}, anyByte, anyByte, Unchanged, 1},
    // lead bytes only Shift_JIS uses
    {{0x81, 0x8D}, anyByte, anyByte, cpShiftJis, 0},
    {{0x8F, 0x9F}, anyByte, anyByte, cpShiftJis, 0},
    // 0x8E: a Shift_JIS lead byte, or EUC-JP's prefix of a half-width katakana 0xA1-0xDF
    {only(0x8E), {0x40, 0x7E}, anyByte, cpShiftJis, 0},
    {only(0x8E), {0x80, 0xA0}, anyByte, cpShiftJis, 0},
    {only(0x8E), {0xE0, 0xFC}, anyByte, cpShiftJis, 0},
    {only(0x8E), {0xA1, 0xDF}, anyByte, cpJapanese, 2},
    {only(0x8E), {0x00, 0x3F}, anyByte, Unchanged, 2},
    {only(0x8E), only(0x7F), anyByte, Unchanged, 2},
    {only(0x8E), {0xFD, 0xFF}, anyByte, Unchanged, 2},
    // a Shift_JIS half-width katakana, or an EUC-JP lead byte whose partner is 0xA1-0xFE
    {{0xA1, 0xDF}, {0x00, 0x9F}, anyByte, cpShiftJis, 0},
    {{0xA1, 0xDF}, {0xA1, 0xDF}, anyByte, cpJapanese, 2},
    {{0xA1, 0xDF}, {0xE0, 0xFE}, anyByte, cpEucJp, 0},
    {{0xA1, 0xDF}, only(0xA0), anyByte, Unchanged, 2},
    {{0xA1, 0xDF}, only(0xFF), anyByte, Unchanged, 2},
    // lead bytes taken as EUC-JP's
    {{0xF0, 0xFE}, anyByte, anyByte, cpEucJp, 0},
    // lead bytes of both encodings, told apart by their partner
    {{0xE0, 0xEF}, {0x40, 0x7E}, anyByte, cpShiftJis, 0},
    {{0xE0, 0xEF}, {0x80, 0xA0}, anyByte, cpShiftJis, 0},
    {{0xE0, 0xEF}, {0xFD, 0xFE}, anyByte, cpEucJp, 0},
    {{0xE0, 0xEF}, {0xA1, 0xFC}, anyByte, cpJapanese, 2},
    {{0xE0, 0xEF}, {0x00, 0x3F}, anyByte, Unchanged, 2},
    {{0xE0, 0xEF}, only(0x7F), anyByte, Unchanged, 2},
    {{0xE0, 0xEF}, only(0xFF), anyByte, Unchanged, 2},
    // bytes that start nothing in either encoding
    {only(0x80), anyByte, anyByte, Unchanged, 1},
    {only(0xA0), anyByte, anyByte, Unchanged, 1},
};

constexpr int32_t ScanRuleCount = std::size(ScanRules);

// For each byte, the first rule whose first range holds it, so that the scan starts looking there.
constexpr std::array<int32_t, 256> FirstRuleByByte = [] {
    std::array<int32_t, 256> first{};
    for (int32_t byte = 0; byte < 256; ++byte) {
        first[byte] = ScanRuleCount;
        for (int32_t i = 0; i < ScanRuleCount; ++i) {
            if (ScanRules[i].first.contains(static_cast<uint8_t>(byte))) {
                first[byte] = i;
                break;
            }
        }
    }
    return first;
}();

// Every first byte belongs to a run of rules with the same first range, and the rules of that run
// which accept any third byte together accept every second byte: so some rule matches any three
// bytes.
constexpr bool everyByteTripleHasRule() {
    for (int32_t runStart = 0; runStart < ScanRuleCount;) {
        std::array<bool, 256> seconds{};
        int32_t i = runStart;
        for (; i < ScanRuleCount && ScanRules[i].first.low == ScanRules[runStart].first.low &&
               ScanRules[i].first.high == ScanRules[runStart].first.high;
             ++i) {
            const ScanRule& rule = ScanRules[i];
            if (rule.third.low == 0x00 && rule.third.high == 0xFF) {
                for (int32_t d = rule.second.low; d <= rule.second.high; ++d)
                    seconds[d] = true;
            }
        }
        if (std::find(seconds.begin(), seconds.end(), false) != seconds.end())
            return false;
        runStart = i;
    }
    return std::find(FirstRuleByByte.begin(), FirstRuleByByte.end(), ScanRuleCount) ==
           FirstRuleByByte.end();
}
static_assert(everyByteTripleHasRule());

const ScanRule& ruleFor(uint8_t c, uint8_t d, uint8_t e) {
    const ScanRule* rule = &ScanRules[FirstRuleByByte[c]];
    while (!rule->matches(c, d, e))
        ++rule;
    return *rule;
}

// Walks the rules over the bytes from the start; the last two bytes never start a rule.
int32_t scan(const uint8_t* b, int32_t n) {
    int32_t verdict = cpWindows1252;
    for (int32_t p = 0; (verdict == cpWindows1252 || verdict == cpJapanese) && p <= n - 3;) {
        const ScanRule& rule = ruleFor(b[p], b[p + 1], b[p + 2]);
        if (rule.verdict != Unchanged)
            verdict = rule.verdict;
        p += rule.advance;
    }
    return verdict;
}

// Whether the three bytes at `p` have the shape of a three-byte UTF-8 character.
bool hasThreeByteUtf8Shape(const uint8_t* p) {
    constexpr ByteRange continuation{0x80, 0xBF};
    const ByteRange second = p[0] == 0xE0 ? ByteRange{0xA0, 0xBF} : continuation;
    return ByteRange{0xE0, 0xEF}.contains(p[0]) && second.contains(p[1]) &&
           continuation.contains(p[2]);
}

// Double-byte verdicts become UTF-8 when the first non-ASCII byte, if it stands no later than
// five bytes before the end, starts a three-byte UTF-8 character. Nothing after it is examined.
int32_t checkUtf8Shape(const uint8_t* b, int32_t n, int32_t verdict) {
    if (verdict != cpJapanese && verdict != cpShiftJis && verdict != cpEucJp)
        return verdict;
    for (int32_t q = 0; q <= n - 5; ++q) {
        if (b[q] >= 0x80)
            return hasThreeByteUtf8Shape(b + q) ? cpUtf8NoMark : verdict;
    }
    return verdict;
}

} // namespace

int32_t classifyCodePage(const uint8_t* buffer, int32_t length) {
    const Bytes bytes(buffer, static_cast<size_t>(length));
    // A mark is taken only when at least one byte follows it.
    for (const ByteOrderMark& mark : {Utf16LeMark, Utf16BeMark, Utf8Mark}) {
        if (length > mark.size && mark.startsWith(bytes))
            return mark.codePage;
    }
    return checkUtf8Shape(buffer, length, scan(buffer, length));
}

} // namespace CheckCCode
