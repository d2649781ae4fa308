#include "batch/WholeFileDecoder.h"

#include "batch/ByteShape.h"
#include "batch/CheckCCode.h"
#include "batch/CodePageClassifier.h"
#include "batch/ShortListReadings.h"
#include "batch/StrictConversion.h"
#include "batch/TextDecoder.h"
#include "batch/TextScan.h"
#include "batch/Utf8Garble.h"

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
TextEncoding confirmUtf16(Bytes bytes, qsizetype start, int32_t codePage, bool declared) {
    const Bytes payload = bytes.subspan(static_cast<size_t>(start));
    TextScan scan;
    TextDecoder decoder(bytes, codePage, start);
    std::array<char16_t, 8192> chunk;
    while (const qsizetype count = decoder.read(chunk.data(), chunk.size())) {
        scanUnits(chunk.data(), count, scan);
        if (scan.firstNul >= 0 || scan.firstLoneSurrogate >= 0 ||
            (!declared && scan.firstControl >= 0))
            break;
    }
    finishScan(scan);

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
    return {codePage, start};
}

// An encoding the bytes declare (a byte-order mark, ISO-2022-JP escapes), from `start` on.
TextEncoding confirmDeclared(Bytes bytes, qsizetype start, int32_t codePage) {
    const Trial trial = trialRead(codePage, bytes, start, false);
    if (trial.flaw)
        failAt(bytes, *trial.flaw);
    const auto size = static_cast<qsizetype>(bytes.size());
    if (trial.scan.scanned == 0 && start < size)
        fail(QStringLiteral("%1 の %2 バイトのデータから文字が一つも得られません")
                 .arg(encodingName(codePage))
                 .arg(size - start));
    return {codePage, start};
}

// The first byte of the detection sample that no text holds.
qsizetype firstNotTextByte(Bytes bytes) {
    const auto sample = std::min<size_t>(bytes.size(), DetectSampleSize);
    const auto found = std::find_if(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(sample),
                                    [](uint8_t byte) { return byte <= 0x07 || byte == 0xFF; });
    return found - bytes.begin();
}

// Text with bytes beyond ASCII that declares no encoding. Each encoding that might be it is tried
// on all the bytes, keeping no text.
class UndeclaredText {
public:
    UndeclaredText(Bytes bytes, int32_t verdict, qsizetype asciiPrefix);
    TextEncoding confirm();

private:
    using Reading = Trial;

    // How much likelier than the reading the bytes show another must be to be taken instead; a
    // clean reading whose lines are all names gives way to another clean one only when it is
    // much likelier (a kanji alone in EUC-JP is also two half-width katakana in Shift_JIS).
    static constexpr double switchBits = 2;
    static constexpr double namesSwitchBits = 6;

    // The encoding the bytes show, or the flaw that shows them damaged.
    struct Verdict {
        std::optional<int32_t> codePage;
        Flaw flaw;
    };
    Verdict fromBytes();
    Verdict weighedAsNames(const Verdict& verdict) const;

    Reading read(int32_t codePage);
    void keep(const Flaw& flaw);
    // Whether a reading convinces before its flaw, which is then damage in the file: it read
    // characters that names are made of, the whole stretch the guess rests on or several of
    // them. Bytes of another encoding often read as something, but seldom as kana and kanji.
    bool convinces(const Reading& reading) const {
        return (reading.flaw->offset >= windowEnd_ && reading.likely > 0) || reading.likely >= 4;
    }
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
    std::optional<Flaw> furthest_;
};

UndeclaredText::UndeclaredText(Bytes bytes, int32_t verdict, qsizetype asciiPrefix)
    : bytes_(bytes), prefix_(asciiPrefix), guess_(verdict) {
    const auto size = static_cast<qsizetype>(bytes.size());
    const qsizetype windowStart =
        prefix_ < std::min<qsizetype>(size, DetectSampleSize) ? 0 : prefix_;
    windowEnd_ = std::min<qsizetype>(size, windowStart + DetectSampleSize);
    if (windowStart > 0)
        guess_ = classifyCodePage(bytes.data() + windowStart,
                                  static_cast<int32_t>(windowEnd_ - windowStart));
}

// UTF-8 may hold any character; in Shift_JIS, EUC-JP and Windows-1252 a C1 control or a
// user-defined character shows that the bytes are not in that encoding.
UndeclaredText::Reading UndeclaredText::read(int32_t codePage) {
    Reading reading = trialRead(codePage, bytes_, 0, codePage != cpUtf8NoMark);
    if (reading.flaw)
        keep(*reading.flaw);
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

UndeclaredText::Verdict UndeclaredText::fromBytes() {
    // Text that is valid UTF-8 throughout is UTF-8, unless all it holds beyond ASCII is stray
    // Latin and Greek that EUC-JP reads as kanji; UTF-8 that convinces and then fails is damaged.
    const Reading utf8 = read(cpUtf8NoMark);
    if (!utf8.flaw)
        return {isEucJpKanjiReadAsLatin(bytes_) ? cpEucJp : cpUtf8NoMark, {}};
    if (convinces(utf8))
        return {std::nullopt, *utf8.flaw};

    // Shift_JIS and EUC-JP, the guessed one first. Of two that read every byte, the one whose text
    // reads more like Japanese wins; when the guessed one convinced and then failed, the other
    // wins only with text that reads like Japanese (EUC-JP read as Shift_JIS is mostly half-width
    // katakana).
    const int32_t guessed = guessedCodePage();
    const int32_t other = guessed == cpEucJp ? cpShiftJis : cpEucJp;
    std::optional<std::pair<int32_t, TextScan>> winner;
    const Reading first = read(guessed);
    if (!first.flaw) {
        const Trial trial = trialRead(other, bytes_, 0, true);
        if (!trial.flaw && trial.scan.japaneseScore > first.scan.japaneseScore)
            winner = {other, trial.scan};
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
        return {std::nullopt, *utf8.flaw};
    // Western text can read as Japanese, with letters on both sides of its kanji.
    if (winner && !(winner->second.latinTouchesOther && looksWestern(bytes_)))
        return {winner->first, {}};
    if (looksWestern(bytes_)) {
        const Reading windows1252 = read(cpWindows1252);
        if (!windows1252.flaw)
            return {cpWindows1252, {}};
    }
    return {std::nullopt, weighUtf8(bytes_).strong() ? *utf8.flaw : *furthest_};
}

// A short list is read as what its readings say as names. The reading the bytes show gives way
// only to one that is much likelier: another clean one (half-width katakana that EUC-JP also
// reads, as kanji no name has), or one with a damaged byte mended (the garble of another
// encoding). A list the bytes show damaged is read after all in a clean reading whose lines are
// all names and that is much likelier than any mended one.
UndeclaredText::Verdict UndeclaredText::weighedAsNames(const Verdict& verdict) const {
    const ShortListReadings readings(bytes_, looksWestern(bytes_));
    if (!readings.isShort())
        return verdict;
    const auto damagedIn = [this](int32_t codePage) {
        return Verdict{std::nullopt,
                       *trialRead(codePage, bytes_, 0, codePage != cpUtf8NoMark).flaw};
    };
    if (verdict.codePage) {
        const ListReading* shown = readings.clean(*verdict.codePage);
        const ListReading* other = readings.likeliestBeside(*verdict.codePage);
        // Text that is UTF-8 throughout and reads as names stays UTF-8.
        if (!shown || !other || (shown->allNames && *verdict.codePage == cpUtf8NoMark))
            return verdict;
        const double margin = shown->allNames && !other->mended ? namesSwitchBits : switchBits;
        if (other->bits <= shown->bits + margin)
            return verdict;
        return other->mended ? damagedIn(other->codePage) : Verdict{other->codePage, {}};
    }
    const ListReading* clean = readings.likeliest(false);
    const ListReading* mended = readings.likeliest(true);
    if (clean && clean->allNames && (!mended || clean->bits > mended->bits + namesSwitchBits))
        return {clean->codePage, {}};
    return verdict;
}

TextEncoding UndeclaredText::confirm() {
    const Verdict verdict = weighedAsNames(fromBytes());
    if (!verdict.codePage)
        failAt(bytes_, verdict.flaw);
    return {*verdict.codePage, 0};
}

} // namespace

TextEncoding confirmEncoding(Bytes bytes, int32_t verdict) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (size == 0)
        return {};
    if (const ByteOrderMark* mark = markOf(bytes)) {
        const auto start = static_cast<qsizetype>(mark->size);
        if (mark->codePage == cpUtf8)
            return confirmDeclared(bytes, start, cpUtf8);
        return confirmUtf16(bytes, start, mark->codePage, true);
    }
    if (verdict == cpIso2022Jp)
        return confirmDeclared(bytes, 0, cpIso2022Jp);

    // No byte-oriented text holds a zero byte; UTF-16 holds many.
    if (const auto* zero =
            static_cast<const uint8_t*>(std::memchr(bytes.data(), 0, bytes.size()))) {
        if (const std::optional<int32_t> order = utf16ByteOrder(bytes))
            return confirmUtf16(bytes, 0, *order, false);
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
        return confirmDeclared(bytes, 0, cpIso2022Jp);

    const qsizetype prefix = asciiPrefixLength(bytes);
    if (prefix == size)
        return {cpWindows1252, 0};
    return UndeclaredText(bytes, verdict, prefix).confirm();
}

} // namespace CheckCCode
