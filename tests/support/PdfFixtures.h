#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// Small PDF files written by hand for the tests and the benchmarks: pages of given boxes and
// rotation, each with a blue diagonal line and a grey frame as its content (no red, so a seal is
// found on a rendering by its colour), and the cross-reference section as a table or as a
// stream.
namespace pdffixtures {

struct Page {
    QRectF mediaBox{0, 0, 595, 842};
    std::optional<QRectF> cropBox;
    int rotate = 0;
    // Bytes of incompressible filler in the page's content stream (a comment), to make large
    // documents.
    int filler = 0;
};

enum class Xref {
    Table,
    Stream,        // a cross-reference stream; every object a plain one
    ObjectStreams, // a cross-reference stream, the catalogue, page tree and pages in an object
                   // stream
};

QByteArray document(const std::vector<Page>& pages, Xref xref);

// A document of the objects given (number and body, "<<...>>" or a dictionary with its stream),
// written in the order of their numbers and listed in a classic cross-reference table whose
// trailer holds /Root 1 0 R and `trailerEntries`. The objects need not be numbered without gaps.
QByteArray fromObjects(const std::map<qint64, QByteArray>& objects,
                       const QByteArray& trailerEntries = {});

// The body of a content stream of `ops`.
QByteArray stream(const QByteArray& ops);

// The two-page fixture of the stamping tests: A4 turned a quarter (/Rotate 90), then a page
// with a crop box inside its media box.
std::vector<Page> twoPages();

// A line of a fixture form: its text drawn at a baseline in points from the page's top-left
// corner, 14 points high.
struct Line {
    QPointF baseline;
    QString text;
};

// An A4 form of `pages` pages, each of `lines`, in a Japanese face (IPAGothic), as an office tool
// would write it.
void writeForm(const QString& path, const std::vector<Line>& lines, int pages = 1);

} // namespace pdffixtures
