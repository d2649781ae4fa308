#pragma once

#include "batch/CheckCCode.h"
#include "batch/ListLines.h"

#include <QString>

#include <vector>

namespace batch {

// A name of a list and the number of the line it stands on, counted from 1.
struct NameLine {
    qsizetype line = 0;
    QString name;
};

// A line that cannot give a file name, and why.
struct RefusedLine {
    qsizetype line = 0;
    QString name; // brought to its composed form; of a very long line, its start
    QString reason;
};

// A line of a list, sorted: a name to write, a line that is empty or blank, or a line that
// cannot give a file name.
struct ListLine {
    enum Kind { Name, Blank, Refused };
    Kind kind = Blank;
    qsizetype line = 0;
    QString name;   // brought to its composed form; of a very long line, its start
    QString reason; // why a refused line is refused
};

// Why a name (brought to its composed form) cannot give the file of its seal: a character
// refused in file names, or a file name too long for the file system. Empty when it can.
QString refusedNameReason(const QString& name);

// Why a name that draws nothing at all (characters without ink, such as a braille blank) gives no
// file: the renderer's NothingDrawn stands for it.
QString nothingDrawnReason();

// A name as a report shows it: its invisible characters by their codes (see
// output::shownFileName), and cut, with "…", after a line's worth of characters.
QString shownName(const QString& name);

// The lines of a name list, sorted into the names to write and the lines that are skipped. A line
// ends at CR LF, a lone CR or a lone LF; a last line without a break is a line, and a break at
// the very end adds no empty line. A name is its line brought to NFC and otherwise kept as
// written (not trimmed). A line that is empty or holds only blanks is counted, not kept; a name
// that cannot stand in a file name is refused with the reason.
//
// The list holds its text once, as the bytes of the file (or the text it was made from), and
// sorts the lines again each time it is read: a list of millions of names takes no more memory
// than its file.
class NameList {
public:
    // The most refused lines that refused() keeps; the others are counted.
    static constexpr std::size_t maxRefusedKept = 100;

    // A list without lines.
    NameList();
    // The lines of `text`.
    explicit NameList(const QString& text);
    // The lines of a list file, from its bytes.
    explicit NameList(const CheckCCode::ListBytes& bytes);

    qsizetype nameCount() const { return nameCount_; }
    qsizetype blankCount() const { return blankCount_; }
    qsizetype refusedCount() const { return refusedCount_; }
    // The first refused lines, in list order.
    const std::vector<RefusedLine>& refused() const { return refused_; }

    // Lines that do not look like names (NameModel::looksLikeName), refused ones included:
    // program text, addresses, numbers, sentences. The first maxOddKept are kept, in list order.
    static constexpr std::size_t maxOddKept = 5;
    qsizetype oddCount() const { return oddCount_; }
    const std::vector<NameLine>& odd() const { return odd_; }
    // Whether the list is asked about before it is written: most of its lines (names and
    // refused lines) do not look like names. Real lists of any length have hardly any such line;
    // lists that are no names (source code, CSV exports, addresses, a novel's text, numbers) have
    // mostly them.
    bool looksLikeNoNames() const { return 2 * oddCount_ > nameCount_ + refusedCount_; }

    // The lines from the first on, one by one.
    class Reader {
    public:
        // The next line; false after the last.
        bool next(ListLine& line);
        // The next name, passing over the lines that are skipped; false after the last.
        bool nextName(NameLine& line);

    private:
        friend class NameList;
        explicit Reader(ListLines lines) : lines_(std::move(lines)) {}
        ListLines lines_;
        TextLine text_;
    };
    Reader read() const;

private:
    void count();

    QString text_;
    CheckCCode::ListBytes bytes_;
    qsizetype nameCount_ = 0;
    qsizetype blankCount_ = 0;
    qsizetype refusedCount_ = 0;
    std::vector<RefusedLine> refused_;
    qsizetype oddCount_ = 0;
    std::vector<NameLine> odd_;
};

// The first lines of `list` that do not look like names, one a line ("3 行目「int main() {」"),
// and how many more there are.
QString oddLinesText(const NameList& list);

// Reads the name list file fileName (any encoding the loader reads). Throws std::runtime_error
// naming the file and the reason when it cannot be read, including when it holds bytes that are
// not text (a picture or an archive).
NameList loadNameList(const QString& fileName);

} // namespace batch
