/*
 * Sorts list lines into names, blank lines and refused lines. The constructors read every line
 * once through count(), keeping tallies and the first few odd and refused lines. Each Reader wraps
 * a fresh ListLines, so the lines are decoded and sorted again on every read rather than stored.
 * The free functions give reasons and shortened names for reports.
 */
#include "batch/NameList.h"

#include "batch/NameModel.h"
#include "output/OutputNames.h"
#include "platform/NameText.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace batch {

namespace {

// Characters of a name that a report shows before it cuts the name.
constexpr qsizetype shownCharacters = 40;

// Whether the line may be blank: it holds nothing but white space and invisible characters (a
// name seldom does, and then need not be brought to its composed form to tell).
bool mayBeBlank(const QString& text) {
    // Surrogate halves pass because isBlankCharacter sees single code units. This is only a quick
    // filter before isBlankName decides.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isSurrogate() || isBlankCharacter(c.unicode()); });
}

// What a line is.
void sort(const TextLine& text, ListLine& line) {
    line.line = text.number;
    line.reason.clear();
    // restBlank covers the units beyond keptUnits that text.text no longer holds.
    if (text.restBlank && mayBeBlank(text.text) && isBlankName(text.text)) {
        line.kind = ListLine::Blank;
        line.name.clear();
        return;
    }
    line.name = normalizedName(text.text);
    // A line longer than keptUnits is refused as too long, whatever its kept start would give.
    line.reason = text.length > ListLines::keptUnits ? output::fileNameTooLongReason()
                                                     : refusedNameReason(line.name);
    line.kind = line.reason.isEmpty() ? ListLine::Name : ListLine::Refused;
}

} // namespace

QString refusedNameReason(const QString& name) {
    // Every format's extension is three letters, so one stands for all.
    return output::refusedFileNameReason(output::sealFileName(name, QStringLiteral("png")));
}

QString nothingDrawnReason() {
    return QStringLiteral("何も描かれません");
}

QString shownName(const QString& name) {
    qsizetype end = 0;
    // Counts characters with a surrogate pair as one: for 50 BMP characters, end stops at 40 and
    // "…" is appended.
    for (qsizetype characters = 0; end < name.size() && characters < shownCharacters; ++characters)
        end += name.at(end).isHighSurrogate() && end + 1 < name.size() ? 2 : 1;
    if (end == name.size())
        return output::shownFileName(name);
    return output::shownFileName(name.first(end)) + QStringLiteral("…");
}

NameList::NameList() = default;

NameList::NameList(const QString& text) : text_(text) {
    // Reads the whole list once here, so the counts are ready before any Reader is made.
    count();
}

NameList::NameList(const CheckCCode::ListBytes& bytes) : bytes_(bytes) {
    count();
}

void NameList::count() {
    const NameModel& model = NameModel::instance();
    Reader reader = read();
    ListLine line;
    while (reader.next(line)) {
        switch (line.kind) {
        case ListLine::Name:
            ++nameCount_;
            // A name that passes the file-name checks can still be odd; a refused line always
            // counts as odd.
            if (!model.looksLikeName(line.name)) {
                ++oddCount_;
                // Past maxOddKept lines only the count grows.
                if (odd_.size() < maxOddKept)
                    odd_.push_back({line.line, line.name});
            }
            break;
        case ListLine::Blank:
            ++blankCount_;
            break;
        case ListLine::Refused:
            ++refusedCount_;
            ++oddCount_;
            if (odd_.size() < maxOddKept)
                odd_.push_back({line.line, line.name});
            if (refused_.size() < maxRefusedKept)
                refused_.push_back({line.line, line.name, line.reason});
            break;
        }
    }
}

NameList::Reader NameList::read() const {
    // Bytes take precedence whenever they hold text; otherwise text_ is read, which is empty for a
    // list built from an empty file.
    return Reader(bytes_.codePage != CheckCCode::cpNotText ? ListLines(bytes_) : ListLines(text_));
}

bool NameList::Reader::next(ListLine& line) {
    // text_ is reused across lines, so its storage is kept.
    if (!lines_.next(text_))
        return false;
    sort(text_, line);
    return true;
}

bool NameList::Reader::nextName(NameLine& line) {
    ListLine sorted;
    while (next(sorted)) {
        if (sorted.kind == ListLine::Name) {
            line.line = sorted.line;
            line.name = std::move(sorted.name);
            return true;
        }
    }
    return false;
}

QString oddLinesText(const NameList& list) {
    QStringList lines;
    for (const NameLine& line : list.odd())
        lines.push_back(QStringLiteral("%1 行目「%2」").arg(line.line).arg(shownName(line.name)));
    // With 12 odd lines and 5 kept, this adds "ほか 7 行".
    const auto more = list.oddCount() - static_cast<qsizetype>(list.odd().size());
    if (more > 0)
        lines.push_back(QStringLiteral("ほか %1 行").arg(more));
    return lines.join(QStringLiteral("\r\n"));
}

NameList loadNameList(const QString& fileName) {
    // The file is only read and classified here; decoding happens on each read.
    return NameList(CheckCCode::ReadTextFile(fileName));
}

} // namespace batch
