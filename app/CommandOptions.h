#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <vector>

// The options of both commands in one table: their names, the value they take, and what each
// language's help says of them. The parsers take their options from it and the helps their
// options blocks, so that the two never drift apart.
namespace commandline {

// Which command's help lists a row: the seal files', inkan stamp's, inkan verify's, or several.
enum class Command : unsigned {
    Files = 1,
    Stamp = 2,
    Verify = 4,
    Both = Files | Stamp,
    All = Files | Stamp | Verify
};

struct OptionRow {
    QStringList names; // the short name first, when there is one
    QString value;     // the value's name in the help; empty for a switch
    QString english;   // what it does, a line of the help's width to a line
    QString japanese;
    Command shownIn;

    bool shownFor(Command command) const { return (unsigned(shownIn) & unsigned(command)) != 0; }
    QCommandLineOption option() const;
};

// Every row, in the order the helps list them. An option whose text differs between the commands
// has a row for each.
const std::vector<OptionRow>& optionRows();

// The option named `name` (its long name) as `command` takes it; throws std::logic_error for a
// name the table does not hold.
QCommandLineOption optionFor(Command command, const QString& name);

// The options block of `command`'s help: each row as "  -f, --format FORMAT" in a column 28
// characters wide, then its text, each further line of it indented to the column.
QString optionsBlock(Command command, bool japanese);

// Why `parser` could not parse its arguments, in Japanese whatever the locale, as Qt's own
// translations put it, even before an application object with them installed exists.
QString parserErrorText(const QCommandLineParser& parser);

} // namespace commandline
