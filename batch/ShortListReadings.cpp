#include "batch/ShortListReadings.h"

#include "batch/CheckCCode.h"
#include "batch/NameModel.h"
#include "batch/StrictConversion.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <limits>

namespace CheckCCode {

namespace {

using batch::NameModel;

struct LineSpan {
    size_t start;
    size_t end;
};

// The lines of `bytes` that hold bytes beyond ASCII, or nothing when there are more than
// `most`. In every encoding read here a line ends at the same bytes.
std::optional<std::vector<LineSpan>> linesBeyondAscii(Bytes bytes, int most) {
    std::vector<LineSpan> lines;
    size_t start = 0;
    bool beyond = false;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
            beyond |= bytes[i] >= 0x80;
            continue;
        }
        if (beyond) {
            if (static_cast<int>(lines.size()) == most)
                return std::nullopt;
            lines.push_back({start, i});
        }
        start = i + 1;
        beyond = false;
    }
    return lines;
}

// Whether a character read in an encoding of its own shows that the bytes are not in it: a
// control, a C1 control, a user-defined character. UTF-8 may hold all of them but U+0000.
bool isForeign(char16_t unit, bool utf8) {
    if (unit == 0)
        return true;
    if (utf8)
        return false;
    return (unit >= 0x80 && unit < 0xA0) || (unit >= 0xE000 && unit < 0xF900);
}

// Reads single lines strictly in one encoding.
class LineReader {
public:
    explicit LineReader(int32_t codePage)
        : converter_(openStrictConverter(codePage)),
          utf8_(codePage == cpUtf8 || codePage == cpUtf8NoMark) {}

    std::optional<QString> read(Bytes line) {
        if (line.empty())
            return QString();
        buffer_.resize(line.size() + 1);
        ucnv_reset(converter_.get());
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = ucnv_toUChars(
            converter_.get(), buffer_.data(), static_cast<int32_t>(buffer_.size()),
            reinterpret_cast<const char*>(line.data()), static_cast<int32_t>(line.size()), &status);
        if (U_FAILURE(status) || length > static_cast<int32_t>(line.size()))
            return std::nullopt;
        const auto* units = reinterpret_cast<const char16_t*>(buffer_.data());
        if (std::any_of(units, units + length, [this](char16_t u) { return isForeign(u, utf8_); }))
            return std::nullopt;
        return QString(reinterpret_cast<const QChar*>(units), length);
    }

private:
    Converter converter_;
    bool utf8_;
    std::vector<UChar> buffer_;
};

// A line as a name: its bits, and whether it looks like one.
struct LineAsName {
    double bits = 0;
    bool name = false;
};

LineAsName asName(const QString& line) {
    const NameModel& model = NameModel::instance();
    const batch::NameLineScore score = model.score(line);
    return {score.bits, score.shaped && score.bitsPerToken() >= NameModel::oddBitsPerToken};
}

// The likeliest name that one byte more, one byte less or one byte changed makes of `line` in
// the encoding of `reader`: nothing when no such change reads cleanly as a name.
std::optional<LineAsName> mendedLine(LineReader& reader, Bytes line) {
    std::optional<LineAsName> best;
    std::vector<uint8_t> candidate;
    const auto tryCandidate = [&] {
        // A line mended into ASCII reads the same in every encoding.
        if (std::none_of(candidate.begin(), candidate.end(), [](uint8_t b) { return b >= 0x80; }))
            return;
        const std::optional<QString> text = reader.read(candidate);
        if (!text)
            return;
        const LineAsName name = asName(*text);
        if (name.name && (!best || name.bits > best->bits))
            best = name;
    };
    // A byte lost or changed in a name was one of a character of Shift_JIS (0x40 up), EUC-JP or
    // UTF-8 (0x80 up).
    constexpr int lowestByte = 0x40;
    for (size_t at = 0; at <= line.size(); ++at) {
        if (at < line.size()) {
            candidate.assign(line.begin(), line.end());
            candidate.erase(candidate.begin() + static_cast<ptrdiff_t>(at));
            tryCandidate();
        }
        for (int byte = lowestByte; byte <= 0xFF; ++byte) {
            candidate.assign(line.begin(), line.end());
            candidate.insert(candidate.begin() + static_cast<ptrdiff_t>(at),
                             static_cast<uint8_t>(byte));
            tryCandidate();
            if (at < line.size() && line[at] != byte) {
                candidate.assign(line.begin(), line.end());
                candidate[at] = static_cast<uint8_t>(byte);
                tryCandidate();
            }
        }
    }
    return best;
}

// The reading of `lines` in `codePage`: clean, mended in its one flawed line, or none.
std::optional<ListReading> readingIn(int32_t codePage, Bytes bytes,
                                     const std::vector<LineSpan>& lines) {
    LineReader reader(codePage);
    ListReading reading{codePage, false, 0, true};
    std::optional<LineSpan> flawed;
    for (const LineSpan& span : lines) {
        const Bytes line = bytes.subspan(span.start, span.end - span.start);
        const std::optional<QString> text = reader.read(line);
        if (!text) {
            // One damaged byte leaves one line that does not read, no more.
            if (flawed || codePage == cpWindows1252)
                return std::nullopt;
            flawed = span;
            continue;
        }
        const LineAsName name = asName(*text);
        reading.bits += name.bits;
        reading.allNames = reading.allNames && name.name;
    }
    if (flawed) {
        if (flawed->end - flawed->start > static_cast<size_t>(ShortListReadings::longestMendedLine))
            return std::nullopt;
        const std::optional<LineAsName> mended =
            mendedLine(reader, bytes.subspan(flawed->start, flawed->end - flawed->start));
        if (!mended)
            return std::nullopt;
        reading.mended = true;
        reading.bits += mended->bits - ShortListReadings::damageBits;
    }
    return reading;
}

} // namespace

ShortListReadings::ShortListReadings(Bytes bytes, bool western) {
    const std::optional<std::vector<LineSpan>> lines = linesBeyondAscii(bytes, mostLines);
    if (!lines)
        return;
    short_ = true;
    for (const int32_t codePage : {cpUtf8NoMark, cpShiftJis, cpEucJp, cpWindows1252}) {
        if (codePage == cpWindows1252 && !western)
            continue;
        if (std::optional<ListReading> reading = readingIn(codePage, bytes, *lines))
            readings_.push_back(*reading);
    }
}

const ListReading* ShortListReadings::clean(int32_t codePage) const {
    const auto found = std::find_if(readings_.begin(), readings_.end(), [&](const ListReading& r) {
        return r.codePage == codePage && !r.mended;
    });
    return found == readings_.end() ? nullptr : &*found;
}

const ListReading* ShortListReadings::likeliestBeside(int32_t codePage) const {
    const ListReading* best = nullptr;
    for (const ListReading& reading : readings_) {
        if (reading.codePage != codePage && (!best || reading.bits > best->bits))
            best = &reading;
    }
    return best;
}

const ListReading* ShortListReadings::likeliest(bool mended) const {
    const ListReading* best = nullptr;
    for (const ListReading& reading : readings_) {
        if (reading.mended == mended && (!best || reading.bits > best->bits))
            best = &reading;
    }
    return best;
}

} // namespace CheckCCode
