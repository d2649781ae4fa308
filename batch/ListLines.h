#pragma once

// The lines of a name list one by one, decoded as they are reached: a list is never held as
// text in one piece, and a long line only as far as a name can reach.

#include "batch/CheckCCode.h"
#include "batch/TextDecoder.h"

#include <QString>

#include <optional>
#include <vector>

namespace batch {

struct TextLine {
    qsizetype number = 0; // from 1
    QString text;         // the line, or its first ListLines::keptUnits code units
    qsizetype length = 0; // of the whole line, in code units
    // Whether the units beyond those kept are all blank (white space and invisible characters).
    bool restBlank = true;
};

class ListLines {
public:
    // No name, however it is written, takes more code units than this before it is brought to
    // its composed form: a longer line is too long for a file name.
    static constexpr qsizetype keptUnits = 1024;

    // The lines of `text`.
    explicit ListLines(const QString& text);
    // The lines of the text that `list`'s bytes hold.
    explicit ListLines(const CheckCCode::ListBytes& list);

    // The next line; false after the last one. A line ends at CR LF, a lone CR or a lone LF; a
    // last line without a break is a line, and a break at the very end adds no empty line.
    bool next(TextLine& line);

private:
    // Makes units available from position_ on; false at the end of the text.
    bool fill();

    QString text_;                // the whole text, when it was given as text
    CheckCCode::ListBytes bytes_; // or the bytes it is read from
    std::optional<CheckCCode::TextDecoder> decoder_;
    std::vector<char16_t> buffer_;
    const char16_t* units_ = nullptr;
    qsizetype available_ = 0;
    qsizetype position_ = 0;
    qsizetype number_ = 0;
    bool afterCr_ = false; // the last line ended at a CR, whose LF may come next
};

} // namespace batch
