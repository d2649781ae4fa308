#include "batch/CheckCCode.h"

#include <QFile>
#include <QtEndian>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

namespace CheckCCode {

int32_t LastCodePage = 0;
int32_t LastLineBreak = 0;

namespace {

constexpr int32_t cpNotText = 0;
constexpr int32_t cpJapanese = 2; // Shift_JIS or EUC-JP, not told apart
constexpr int32_t cpShiftJis = 932;
constexpr int32_t cpUtf16Le = 1200;
constexpr int32_t cpUtf16Be = 1201;
constexpr int32_t cpWindows1252 = 1252;
constexpr int32_t cpEucJp = 20932;
constexpr int32_t cpIso2022Jp = 50220;
constexpr int32_t cpUtf8 = 65001;
constexpr int32_t cpUtf8NoMark = 65002;

using Bytes = std::span<const uint8_t>;

// ---------------------------------------------------------------------------------------------
// Detection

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

int32_t classify(const uint8_t* buffer, int32_t length) {
    const Bytes bytes(buffer, static_cast<size_t>(length));
    // A mark is taken only when at least one byte follows it.
    for (const ByteOrderMark& mark : {Utf16LeMark, Utf16BeMark, Utf8Mark}) {
        if (length > mark.size && mark.startsWith(bytes))
            return mark.codePage;
    }
    return checkUtf8Shape(buffer, length, scan(buffer, length));
}

// ---------------------------------------------------------------------------------------------
// Decoding

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// Bytes after `mark` when `bytes` start with it, else all of them.
Bytes afterMark(Bytes bytes, const ByteOrderMark& mark) {
    return mark.startsWith(bytes) ? bytes.subspan(static_cast<size_t>(mark.size)) : bytes;
}

// Bytes that are there but decode to no character at all are an error.
void requireCharacters(Bytes payload, const QString& text) {
    if (!payload.empty() && text.isEmpty())
        fail(QStringLiteral("%1 バイトのデータから文字が一つも得られません").arg(payload.size()));
}

// Every pair of bytes becomes one code unit; an odd last byte is dropped.
QString decodeUtf16(Bytes payload, bool bigEndian) {
    const auto units = static_cast<qsizetype>(payload.size() / 2);
    QString text(units, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(payload.data(), units, text.data());
    else
        qFromLittleEndian<char16_t>(payload.data(), units, text.data());
    requireCharacters(payload, text);
    return text;
}

const char* converterName(int32_t codePage) {
    switch (codePage) {
    case cpShiftJis:
        return "windows-31j";
    case cpWindows1252:
        return "windows-1252";
    case cpEucJp:
        return "EUC-JP";
    case cpIso2022Jp:
        return "ISO-2022-JP";
    case cpUtf8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter openConverter(int32_t codePage) {
    const char* name = converterName(codePage);
    if (name == nullptr)
        fail(QStringLiteral("コードページ %1 の変換器がありません").arg(codePage));
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status), &ucnv_close);
    if (U_FAILURE(status))
        fail(QStringLiteral("コードページ %1 の変換器 %2 を開けません: %3")
                 .arg(codePage)
                 .arg(QLatin1StringView(name), QLatin1StringView(u_errorName(status))));
    return converter;
}

// Lenient decoding: a byte sequence that is malformed or has no mapping becomes one U+FFFD.
void writeReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                               UConverterCallbackReason reason, UErrorCode* status) {
    if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR)
        return;
    constexpr UChar replacement = 0xFFFD;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

enum class OnError { Replace, Stop };

// Decodes `payload` with the converter of `codePage` into `text`, reusing its buffer. With
// OnError::Stop, returns the offset in `payload` of the first malformed or unmappable sequence
// and leaves `text` undefined; otherwise returns -1.
qsizetype convert(int32_t codePage, Bytes payload, OnError onError, QString& text) {
    const Converter converter = openConverter(codePage);
    UErrorCode status = U_ZERO_ERROR;
    if (onError == OnError::Replace)
        ucnv_setToUCallBack(converter.get(), writeReplacementCharacter, nullptr, nullptr, nullptr,
                            &status);
    else
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);

    const auto* begin = reinterpret_cast<const char*>(payload.data());
    const char* source = begin;
    const char* sourceEnd = begin + payload.size();
    // One code unit per byte is enough for every converter used here; more is asked for if not.
    text.resize(static_cast<qsizetype>(payload.size()));
    qsizetype written = 0;
    if (!payload.empty()) {
        for (;;) {
            auto* units = reinterpret_cast<UChar*>(text.data());
            UChar* target = units + written;
            ucnv_toUnicode(converter.get(), &target, units + text.size(), &source, sourceEnd,
                           nullptr, true, &status);
            written = target - units;
            if (status != U_BUFFER_OVERFLOW_ERROR)
                break;
            status = U_ZERO_ERROR;
            text.resize(text.size() + text.size() / 2 + 16);
        }
    }
    if (U_FAILURE(status)) {
        char invalid[32];
        int8_t invalidLength = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter.get(), invalid, &invalidLength, &ignored);
        return (source - begin) - (U_SUCCESS(ignored) ? invalidLength : 0);
    }
    text.resize(written);
    requireCharacters(payload, text);
    return -1;
}

QString decodeStrictUtf8(Bytes bytes) {
    const Bytes payload = afterMark(bytes, Utf8Mark);
    QString text;
    const qsizetype errorOffset = convert(cpUtf8, payload, OnError::Stop, text);
    if (errorOffset >= 0)
        fail(QStringLiteral("UTF-8 として正しくないバイト列があります (オフセット %1)")
                 .arg(errorOffset + static_cast<qsizetype>(bytes.size() - payload.size())));
    return text;
}

// Shift_JIS and EUC-JP not told apart: UTF-8 when all the bytes are valid UTF-8, else EUC-JP when
// all are valid EUC-JP, else Shift_JIS.
QString decodeJapanese(Bytes bytes) {
    QString text;
    if (convert(cpUtf8, afterMark(bytes, Utf8Mark), OnError::Stop, text) < 0)
        return text;
    if (convert(cpEucJp, bytes, OnError::Stop, text) < 0)
        return text;
    convert(cpShiftJis, bytes, OnError::Replace, text);
    return text;
}

QString decode(int32_t codePage, Bytes bytes) {
    switch (codePage) {
    case cpUtf16Le:
        return decodeUtf16(afterMark(bytes, Utf16LeMark), false);
    case cpUtf16Be:
        return decodeUtf16(afterMark(bytes, Utf16BeMark), true);
    case cpUtf8:
    case cpUtf8NoMark:
        return decodeStrictUtf8(bytes);
    case cpJapanese:
        return decodeJapanese(bytes);
    default: {
        QString text;
        convert(codePage, bytes, OnError::Replace, text);
        return text;
    }
    }
}

// ---------------------------------------------------------------------------------------------
// Lines

// Ends every line of `text` with CR LF, in place. A line ends at CR LF, a lone CR or a lone LF;
// a last line without a break gains one; a U+0000 ends the text. One pass counts the code units
// to insert, a second moves the text into the grown string from its end.
void endLinesWithCrLf(QString& text) {
    constexpr char16_t cr = u'\r';
    constexpr char16_t lf = u'\n';
    const qsizetype cut = text.indexOf(QChar(u'\0'));
    const qsizetype length = cut < 0 ? text.size() : cut;
    if (length == 0) {
        text = QString();
        return;
    }

    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype inserted = 0;
    for (qsizetype i = 0; i < length; ++i) {
        if (units[i] == cr && i + 1 < length && units[i + 1] == lf)
            ++i;
        else if (units[i] == cr || units[i] == lf)
            ++inserted;
    }
    const bool lastLineOpen = units[length - 1] != cr && units[length - 1] != lf;
    if (lastLineOpen)
        inserted += 2;

    text.resize(length + inserted);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    qsizetype source = length;
    qsizetype target = length + inserted;
    if (lastLineOpen) {
        out[--target] = lf;
        out[--target] = cr;
    }
    // Everything before the last insertion point stays where it is.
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

} // namespace

int32_t DetectCodePage(const uint8_t* buffer, int32_t length) {
    if (length <= 0)
        return cpNotText;
    LastCodePage = classify(buffer, length);
    return LastCodePage;
}

QString DecodeText(const uint8_t* data, qsizetype size) {
    const Bytes bytes(data, static_cast<size_t>(size));
    const auto sampleLength = static_cast<int32_t>(std::min<qsizetype>(size, DetectSampleSize));
    const int32_t verdict = DetectCodePage(data, sampleLength);
    LastCodePage = verdict;
    if (verdict < 1)
        return {};

    QString text = decode(verdict, bytes);
    endLinesWithCrLf(text);
    LastLineBreak = LineBreakCrLf;
    return text;
}

QString LoadTextFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("ファイル %1 を開けません: %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("ファイル %1 を読み込めません: %2").arg(fileName, file.errorString()));
    file.close();

    try {
        return DecodeText(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size());
    } catch (const std::runtime_error& error) {
        fail(QStringLiteral("ファイル %1 を読み込めません: %2")
                 .arg(fileName, QString::fromUtf8(error.what())));
    }
}

} // namespace CheckCCode
