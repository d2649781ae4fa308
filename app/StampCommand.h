#pragma once

#include "app/CommandLine.h"
#include "document/PageFrame.h"
#include "document/Tally.h"
#include "seal/SealStyle.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

// inkan stamp: a seal stamped onto the pages of a PDF, written as a copy of the document with
// the seal added as an incremental update.
namespace commandline {

struct StampOptions {
    QString document;      // the one document; with --name, the first of `documents`
    QStringList documents; // --name: every document given, each stamped into its own copy
    QString name;
    QString pages = QStringLiteral("first"); // N, first, last, all or N-M
    QPointF at{20, 20};                      // millimetres in from `from`
    document::Corner from = document::Corner::BottomRight;
    QString output; // empty: <document>_押印.pdf beside it
    bool force = false;
    SealStyle style;
    // Signing: a PKCS#12 file or a nickname, the password's source, the database, the texts.
    QString sign;
    QString passin;
    QString nssdb;
    QString reason;
    QString location;
    // Where the seals go instead of --at: on the document's seal marks (㊞, (印), a lone 印, or
    // --mark-text), or as 契印 across each join of pages bound as --binding says.
    bool mark = false;
    QString markText;
    bool tally = false;
    document::Binding binding = document::Binding::Left;
    bool pagesGiven = false;
    bool help = false;
};

struct ParsedStamp {
    std::optional<StampOptions> options;
    QString error;
};
// The options of the arguments after "stamp", or the one-line reason why they are not a command.
ParsedStamp parseStampArguments(const QStringList& arguments, Checks checks = Checks::All);

// The first and last page (from 0) that `pages` names in a document of `count` pages, or nothing
// when one of them is not in it.
struct PageRange {
    int first = 0;
    int last = 0;
};
std::optional<PageRange> pagesNamed(const QString& pages, int count);

// Runs "inkan stamp" with the arguments after "stamp" and returns its exit status: 0 when the
// copy was written, 1 when the document cannot be stamped, 2 for a wrong command line.
// With Checks::WithoutFonts it answers only --help and a wrong command line (see
// answerBeforeStart).
int runStamp(const QStringList& arguments, const Streams& streams, Checks checks = Checks::All);

} // namespace commandline
