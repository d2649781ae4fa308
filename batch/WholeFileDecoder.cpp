#include "batch/WholeFileDecoder.h"

#include "batch/ByteShape.h"
#include "batch/CheckCCode.h"
#include "batch/CodePageClassifier.h"
#include "batch/StrictConversion.h"
#include "batch/TextScan.h"
#include "batch/Utf8Garble.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>

namespace CheckCCode {

namespace {

struct ByteOrderMark {
    std::array<uint8_t, 3> bytes;
    size_t size;
    int32_t codePage;
};

constexpr ByteOrderMark Marks[] = {
    {{0xEF, 0xBB, 0xBF}, 3, cpUtf8}, {{0xFF, 0xFE}, 2, cpUtf16Le}, {{0xFE, 0xFF}, 2, cpUtf16Be}};

const ByteOrderMark* markOf(Bytes bytes) {
    for (const ByteOrderMark& mark : Marks) {
        if (bytes.size() >= mark.size &&
            std::equal(mark.bytes.begin(), mark.bytes.begin() + mark.size, bytes.begin()))
            return &mark;
    }
    return nullptr;
}

// UTF-16 from `start` on. Text that declares itself with a mark may hold any character but U+0000
// and never half a surrogate pair; text without a mark is not text when it holds a control
// character either (a picture's 16-bit numbers can have the zero bytes of UTF-16).
DecodedText decodeUtf16(Bytes bytes, qsizetype start, int32_t codePage, bool declared) {
    const Bytes payload = bytes.subspan(static_cast<size_t>(start));
    const auto units = static_cast<qsizetype>(payload.size() / 2);
    QString text(units, Qt::Uninitialized);
    if (codePage == cpUtf16Be)
        qFromBigEndian<char16_t>(payload.data(), units, text.data());
    else
        qFromLittleEndian<char16_t>(payload.data(), units, text.data());
    const TextScan scan = scanText(text);

    std::optional<Flaw> flaw;
    for (const auto& [index, kind] :
         {std::pair{scan.firstNul, Flaw::Nul}, std::pair{scan.firstLoneSurrogate, Flaw::Malformed},
          std::pair{declared ? -1 : scan.firstControl, Flaw::Malformed}}) {
        if (index >= 0 && (!flaw || start + 2 * index < flaw->offset))
            flaw = Flaw{kind, codePage, start + 2 * index, 2, start};
    }
    if (!flaw && payload.size() % 2 != 0)
        flaw = Flaw{Flaw::CutShort, codePage, static_cast<qsizetype>(bytes.size()) - 1, 1, start};
    if (flaw && declared)
        failAt(bytes, *flaw);
    if (flaw)
        failNotText(bytes, *flaw);
    return {std::move(text), codePage, scan.unitsToAdd};
}

// An encoding the bytes declare (a byte-order mark, ISO-2022-JP escapes), from `start` on.
DecodedText decodeDeclared(Bytes bytes, qsizetype start, int32_t codePage) {
    QString text;
    const Conversion conversion = convertStrictly(codePage, bytes, start, text, 0);
    if (conversion.flaw)
        failAt(bytes, *conversion.flaw);
    text.resize(conversion.written);
    const auto size = static_cast<qsizetype>(bytes.size());
    if (text.isEmpty() && start < size)
        fail(QStringLiteral("%1 の %2 バイトのデータから文字が一つも得られません")
                 .arg(encodingName(codePage))
                 .arg(size - start));
    const TextScan scan = scanText(text);
    if (scan.firstNul >= 0)
        failAt(bytes, locateUnit(codePage, bytes, start, scan.firstNul, Flaw::Nul));
    return {std::move(text), codePage, scan.unitsToAdd};
}

// The first byte of the detection sample that no text holds.
qsizetype firstNotTextByte(Bytes bytes) {
    const auto sample = std::min<size_t>(bytes.size(), DetectSampleSize);
    const auto found = std::find_if(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(sample),
                                    [](uint8_t byte) { return byte <= 0x07 || byte == 0xFF; });
    return found - bytes.begin();
}

// Text with bytes beyond ASCII that declares no encoding. Every encoding read here takes ASCII as
// it is, so the ASCII before the first byte beyond it is written once and each encoding tried
// reads from there into the same buffer.
// Whether a code unit beyond ASCII is part of a character that names are written in: kana,
// kanji (the first half of a pair for those beyond the Basic Multilingual Plane), the Latin
// letters with accents, and full-width forms.
bool isNameUnit(char16_t unit) {
    return (unit >= 0x3041 && unit <= 0x30FF) || (unit >= 0x3400 && unit <= 0x9FFF) ||
           (unit >= 0xF900 && unit <= 0xFAFF) || (unit >= 0xD840 && unit <= 0xD87F) ||
           (unit >= 0x00C0 && unit <= 0x024F && unit != 0x00D7 && unit != 0x00F7) ||
           (unit >= 0xFF01 && unit <= 0xFF5E);
}

class UndeclaredText {
public:
    UndeclaredText(Bytes bytes, int32_t verdict, qsizetype asciiPrefix);
    DecodedText decode();

private:
    struct Reading {
        std::optional<Flaw> flaw;
        TextScan scan;
        qsizetype likely = 0; // characters of names (see isNameUnit) read before the flaw
    };

    Reading read(int32_t codePage);
    void keep(const Flaw& flaw);
    // Whether a reading convinces before its flaw, which is then damage in the file: it read
    // characters that names are made of, the whole stretch the guess rests on or several of
    // them. Bytes of another encoding often read as something, but seldom as kana and kanji.
    bool convinces(const Reading& reading) const {
        return (reading.flaw->offset >= windowEnd_ && reading.likely > 0) || reading.likely >= 4;
    }
    DecodedText result(int32_t codePage, const TextScan& scan);
    // Whether the bytes, which read in `codePage` without a flaw but not as UTF-8, are UTF-8
    // with a damaged byte: they read in `codePage` as UTF-8 garble reads, and what UTF-8 reads
    // of them are names.
    bool readsAsDamagedUtf8(int32_t codePage) const {
        const Utf8Garble garble = garbleOf(bytes_.subspan(static_cast<size_t>(prefix_)), codePage);
        return garble.katakanaNextToThem > 0 ||
               (garble.leadsAsKanji > 0 && weighUtf8(bytes_).strong());
    }
    // Of Shift_JIS and EUC-JP, the one the guess points to.
    int32_t guessedCodePage() const {
        return guess_ == cpEucJp || guess_ == cpJapanese ? cpEucJp : cpShiftJis;
    }

    Bytes bytes_;
    qsizetype prefix_;
    // The stretch the guess rests on: the detection sample, or the bytes from the first one
    // beyond ASCII when the sample holds ASCII only.
    qsizetype windowEnd_;
    int32_t guess_;
    QString text_;
    std::optional<Flaw> furthest_;
};

UndeclaredText::UndeclaredText(Bytes bytes, int32_t verdict, qsizetype asciiPrefix)
    : bytes_(bytes), prefix_(asciiPrefix), guess_(verdict),
      text_(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized) {
    const auto size = static_cast<qsizetype>(bytes.size());
    const qsizetype windowStart =
        prefix_ < std::min<qsizetype>(size, DetectSampleSize) ? 0 : prefix_;
    windowEnd_ = std::min<qsizetype>(size, windowStart + DetectSampleSize);
    if (windowStart > 0)
        guess_ = classifyCodePage(bytes.data() + windowStart,
                                  static_cast<int32_t>(windowEnd_ - windowStart));
    widenAscii(bytes.first(static_cast<size_t>(prefix_)),
               reinterpret_cast<char16_t*>(text_.data()));
}

UndeclaredText::Reading UndeclaredText::read(int32_t codePage) {
    const Conversion conversion = convertStrictly(codePage, bytes_, prefix_, text_, prefix_);
    if (conversion.flaw) {
        keep(*conversion.flaw);
        const auto* units = reinterpret_cast<const char16_t*>(text_.constData()) + prefix_;
        return {conversion.flaw, {}, std::count_if(units, units + conversion.written, isNameUnit)};
    }
    text_.resize(prefix_ + conversion.written);
    Reading reading{std::nullopt, scanText(text_)};
    const qsizetype foreign = firstForeign(reading.scan);
    if (codePage != cpUtf8NoMark && foreign >= 0) {
        reading.flaw = locateUnit(codePage, bytes_, prefix_, foreign - prefix_,
                                  foreign == reading.scan.firstPrivateUse ? Flaw::PrivateUse
                                                                          : Flaw::Malformed);
        keep(*reading.flaw);
        const auto* units = reinterpret_cast<const char16_t*>(text_.constData());
        reading.likely = std::count_if(units + prefix_, units + foreign, isNameUnit);
    }
    return reading;
}

// Of flaws at the same place, a user-defined character (the bytes are a character of that
// encoding, only one nobody can draw) says most, then one in the guessed encoding.
void UndeclaredText::keep(const Flaw& flaw) {
    const auto rank = [this](const Flaw& f) {
        return std::tuple{f.offset, f.kind == Flaw::PrivateUse, f.codePage == guessedCodePage()};
    };
    if (!furthest_ || rank(flaw) > rank(*furthest_))
        furthest_ = flaw;
}

DecodedText UndeclaredText::result(int32_t codePage, const TextScan& scan) {
    return {std::move(text_), codePage, scan.unitsToAdd};
}

DecodedText UndeclaredText::decode() {
    // Text that is valid UTF-8 throughout is UTF-8; UTF-8 that convinces and then fails is damaged.
    const Reading utf8 = read(cpUtf8NoMark);
    if (!utf8.flaw)
        return result(cpUtf8NoMark, utf8.scan);
    if (convinces(utf8))
        failAt(bytes_, *utf8.flaw);

    // Shift_JIS and EUC-JP, the guessed one first. Of two that read every byte, the one whose text
    // reads more like Japanese wins; when the guessed one convinced and then failed, the other
    // wins only with text that reads like Japanese (EUC-JP read as Shift_JIS is mostly half-width
    // katakana).
    const int32_t guessed = guessedCodePage();
    const int32_t other = guessed == cpEucJp ? cpShiftJis : cpEucJp;
    std::optional<std::pair<int32_t, TextScan>> winner;
    const Reading first = read(guessed);
    if (!first.flaw) {
        const Trial trial = trialRead(other, bytes_, prefix_);
        if (!trial.flaw && trial.scan.japaneseScore > first.scan.japaneseScore)
            winner = {other, read(other).scan};
        else
            winner = {guessed, first.scan};
    } else {
        const Reading second = read(other);
        if (!second.flaw && (!convinces(first) || second.scan.japaneseScore > 0))
            winner = {other, second.scan};
    }

    // UTF-8 with a damaged byte can read as Shift_JIS or EUC-JP from end to end, as the garble
    // of UTF-8 in that encoding; the file is UTF-8 then, and damaged where UTF-8 failed.
    if (winner && readsAsDamagedUtf8(winner->first))
        failAt(bytes_, *utf8.flaw);
    // Western text can read as Japanese, with letters on both sides of its kanji.
    if (winner && !(winner->second.latinTouchesOther && looksWestern(bytes_)))
        return result(winner->first, winner->second);
    if (looksWestern(bytes_)) {
        const Reading windows1252 = read(cpWindows1252);
        if (!windows1252.flaw)
            return result(cpWindows1252, windows1252.scan);
    }
    failAt(bytes_, weighUtf8(bytes_).strong() ? *utf8.flaw : *furthest_);
}

} // namespace

DecodedText decodeWholeFile(Bytes bytes, int32_t verdict) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (const ByteOrderMark* mark = markOf(bytes)) {
        const auto start = static_cast<qsizetype>(mark->size);
        if (mark->codePage == cpUtf8)
            return decodeDeclared(bytes, start, cpUtf8);
        return decodeUtf16(bytes, start, mark->codePage, true);
    }
    if (verdict == cpIso2022Jp)
        return decodeDeclared(bytes, 0, cpIso2022Jp);

    // No byte-oriented text holds a zero byte; UTF-16 holds many.
    if (const auto* zero =
            static_cast<const uint8_t*>(std::memchr(bytes.data(), 0, bytes.size()))) {
        if (const std::optional<int32_t> order = utf16ByteOrder(bytes))
            return decodeUtf16(bytes, 0, *order, false);
        // One zero byte is a U+0000 in a line; more of them make no text.
        const auto offset = static_cast<qsizetype>(zero - bytes.data());
        if (verdict == cpNotText)
            failNotText(bytes, firstNotTextByte(bytes));
        if (std::memchr(zero + 1, 0, bytes.size() - static_cast<size_t>(offset) - 1) != nullptr)
            failNotText(bytes, offset);
        failAt(bytes, Flaw{Flaw::Nul, verdict, offset, 1});
    }
    if (verdict == cpNotText)
        failNotText(bytes, firstNotTextByte(bytes));
    if (holdsJisEscape(bytes))
        return decodeDeclared(bytes, 0, cpIso2022Jp);

    const qsizetype prefix = asciiPrefixLength(bytes);
    if (prefix == size) {
        QString text(size, Qt::Uninitialized);
        widenAscii(bytes, reinterpret_cast<char16_t*>(text.data()));
        const TextScan scan = scanText(text);
        return {std::move(text), cpWindows1252, scan.unitsToAdd};
    }
    return UndeclaredText(bytes, verdict, prefix).decode();
}

} // namespace CheckCCode
