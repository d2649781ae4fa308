#pragma once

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
    QString name;
    QString reason;
};

// The lines of a name list, sorted into the names to write and the lines that are skipped.
struct NameList {
    std::vector<NameLine> names;       // in list order; duplicates stay
    std::vector<qsizetype> blankLines; // the numbers of the lines that are empty or blank
    std::vector<RefusedLine> refused;
};

// Why a name (brought to its composed form) cannot give the file of its seal: a character
// refused in file names, or a file name too long for the file system. Empty when it can.
QString refusedNameReason(const QString& name);

// Why a name that draws nothing at all (characters without ink, such as a braille blank) gives no
// file: the renderer's ZeroDivide stands for it.
QString nothingDrawnReason();

// Splits text into lines and sorts them. A line ends at CR LF, a lone CR or a lone LF; a last
// line without a break is a line, and a break at the very end adds no empty line. A name is its
// line brought to NFC and otherwise kept as written (not trimmed). A line that is empty or holds
// only blanks is counted, not kept; a name that cannot stand in a file name is refused with the
// reason.
NameList splitNameList(const QString& text);

// Reads the name list file fileName (any encoding the loader reads) and splits it. Throws
// std::runtime_error naming the file and the reason when it cannot be read, including when it
// holds bytes that are not text (a picture or an archive).
NameList loadNameList(const QString& fileName);

} // namespace batch
