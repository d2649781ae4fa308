#pragma once

// The readings of a short list's bytes in each encoding that may hold them, weighed by how much
// their lines look like names (NameModel). A few bytes can read cleanly in more than one
// encoding, and one damaged byte can leave the right encoding failing while another reads the
// list as garble (林 in EUC-JP with a byte too many reads ｰﾎﾓ in Shift_JIS); what the readings
// say as names tells them apart.

#include "batch/ReadError.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace CheckCCode {

// A reading of the whole list in one encoding: clean, or clean once one byte of one line is
// mended.
struct ListReading {
    int32_t codePage = 0;
    bool mended = false;
    // The log2 of how likely the lines beyond ASCII are as names; a mended reading has paid for
    // its damaged byte.
    double bits = 0;
    // Whether every line beyond ASCII looks like a name.
    bool allNames = false;
};

class ShortListReadings {
public:
    // A list is short with at most this many lines beyond ASCII.
    static constexpr int mostLines = 32;
    // A line is mended only when it is no longer than this many bytes: no name is.
    static constexpr qsizetype longestMendedLine = 48;
    // What one damaged byte costs a reading: about one list in 4,000 has one.
    static constexpr double damageBits = 12;

    // The readings of `bytes` in UTF-8, Shift_JIS and EUC-JP, and in Windows-1252 when
    // `western`. Reads nothing when the bytes have more than mostLines lines beyond ASCII.
    ShortListReadings(Bytes bytes, bool western);

    bool isShort() const { return short_; }
    const std::vector<ListReading>& readings() const { return readings_; }

    // The reading in `codePage` that is clean, if any.
    const ListReading* clean(int32_t codePage) const;
    // Of the readings not in `codePage`, clean or mended, the likeliest; the likeliest of all
    // when `codePage` is 0.
    const ListReading* likeliestBeside(int32_t codePage) const;
    // The likeliest clean reading, and the likeliest mended one.
    const ListReading* likeliest(bool mended) const;

private:
    bool short_ = false;
    std::vector<ListReading> readings_;
};

} // namespace CheckCCode
