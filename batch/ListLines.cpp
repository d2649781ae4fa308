/*
 * Hands out a list's lines one at a time, either walking a whole QString in place or decoding the
 * list's bytes through a TextDecoder into a buffer of 64K code units. fill() decodes a new piece
 * only once the current one is used up, so a line can span pieces. next() appends each piece's
 * share of the line, and afterCr_ carries a CR across calls so that the LF of a CR LF is skipped
 * even when it starts the next piece.
 */
#include "batch/ListLines.h"

#include "platform/NameText.h"

#include <QChar>

#include <algorithm>

namespace batch {

namespace {

constexpr qsizetype bufferUnits = 64 * 1024;

} // namespace

// units_ points into text_ and available_ covers all of it, and decoder_ stays empty, so fill()
// reports the end once position_ reaches the size.
ListLines::ListLines(const QString& text)
    : text_(text), units_(reinterpret_cast<const char16_t*>(text_.constData())),
      available_(text_.size()) {}

ListLines::ListLines(const CheckCCode::ListBytes& list) : bytes_(list), buffer_(bufferUnits) {
    // An empty file (code page 0) gets no decoder, so it yields no lines.
    if (bytes_.codePage != CheckCCode::cpNotText)
        decoder_.emplace(
            CheckCCode::Bytes(reinterpret_cast<const uint8_t*>(bytes_.bytes.constData()),
                              static_cast<size_t>(bytes_.bytes.size())),
            bytes_.codePage, bytes_.start);
}

bool ListLines::fill() {
    if (position_ < available_)
        return true;
    if (!decoder_)
        return false;
    // A result of 0 means the decoder has no more text.
    available_ = decoder_->read(buffer_.data(), static_cast<qsizetype>(buffer_.size()));
    units_ = buffer_.data();
    position_ = 0;
    return available_ > 0;
}

bool ListLines::next(TextLine& line) {
    // The LF of a CR LF that the last line ended at.
    if (afterCr_ && fill() && units_[position_] == u'\n')
        ++position_;
    afterCr_ = false;
    if (!fill())
        return false;
    line.number = ++number_;
    line.text.truncate(0); // keeps its room for the next line
    line.length = 0;
    line.restBlank = true;
    while (fill()) {
        const char16_t* begin = units_ + position_;
        const char16_t* end = units_ + available_;
        const char16_t* stop = begin;
        while (stop != end && *stop != u'\r' && *stop != u'\n')
            ++stop;
        const qsizetype count = stop - begin;
        // Only units up to keptUnits are stored: with 1000 already kept and 100 more before the
        // break, 24 are appended and the other 76 are only checked for blanks.
        const qsizetype kept = std::clamp<qsizetype>(keptUnits - line.length, 0, count);
        line.text.append(reinterpret_cast<const QChar*>(begin), kept);
        for (const char16_t* unit = begin + kept; unit != stop; ++unit)
            line.restBlank = line.restBlank && isBlankCharacter(*unit);
        line.length += count;
        position_ += count;
        // A break found ends the line; otherwise the piece ran out mid-line and the loop decodes
        // more.
        if (stop != end) {
            afterCr_ = *stop == u'\r';
            ++position_;
            return true;
        }
    }
    // The text ended without a break, so its last line still counts.
    return true;
}

} // namespace batch
