/*
 * Builds small PDF files as bytes for tests. document() numbers the catalogue 1, the page tree 2,
 * and each page and its content stream after them. It writes plain objects first, optionally packs
 * the structural ones into an object stream, then ends with either a classic cross-reference table
 * or a cross-reference stream. fromObjects writes caller-given bodies with a table split into
 * runs. writeForm draws text through Qt's PDF writer.
 */
#include "tests/support/PdfFixtures.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <map>

namespace pdffixtures {

namespace {

// Up to ten significant digits with no trailing zeros, so 595 prints as "595" and 0.5 prints as
// "0.5".
QByteArray num(double value) {
    return QByteArray::number(value, 'g', 10);
}

// A rectangle as [left top right bottom]; QRectF(50, 100, 400, 500) gives [50 100 450 600].
QByteArray box(const QRectF& r) {
    return '[' + num(r.left()) + ' ' + num(r.top()) + ' ' + num(r.right()) + ' ' + num(r.bottom()) +
           ']';
}

QByteArray content(const Page& page) {
    const QRectF& m = page.mediaBox;
    QByteArray ops = "0.6 g 0.5 w 0.5 0.5 0.5 RG " + num(m.left() + 10) + ' ' + num(m.top() + 10) +
                     ' ' + num(m.width() - 20) + ' ' + num(m.height() - 20) + " re S\n" +
                     "0 0 1 RG 4 w " + num(m.left() + 30) + ' ' + num(m.bottom() - 30) + " m " +
                     num(m.left() + m.width() / 2) + ' ' + num(m.top() + m.height() / 2) + " l S\n";
    // Filler characters, seeded by their own count so that the same page always gives the same
    // bytes, lengthen the stream inside a comment without drawing anything.
    if (page.filler > 0) {
        QByteArray filler(page.filler, Qt::Uninitialized);
        QRandomGenerator random(static_cast<quint32>(page.filler));
        for (char& c : filler)
            c = char('!' + random.bounded(90)); // printable, no line end: one long comment
        ops += '%' + filler + '\n';
    }
    return ops;
}

void bigEndian(QByteArray& out, qint64 value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

} // namespace

QByteArray document(const std::vector<Page>& pages, Xref xref) {
    // 1 catalogue, 2 page tree, then for each page its page object and its content stream.
    const int count = static_cast<int>(pages.size());
    std::map<int, QByteArray> plain;  // objects written as they are
    std::map<int, QByteArray> packed; // objects for the object stream
    // With object streams, the catalogue, the page tree and the page dictionaries are packed.
    // Content streams always stay plain, since a stream object cannot be stored in an object
    // stream.
    auto& structural = xref == Xref::ObjectStreams ? packed : plain;
    structural[1] = "<</Type/Catalog/Pages 2 0 R>>";
    QByteArray kids;
    for (int i = 0; i < count; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    structural[2] = "<</Type/Pages/Kids[" + kids + "]/Count " + QByteArray::number(count) + ">>";
    for (int i = 0; i < count; ++i) {
        const Page& page = pages[static_cast<std::size_t>(i)];
        QByteArray dict = "<</Type/Page/Parent 2 0 R/MediaBox" + box(page.mediaBox);
        if (page.cropBox)
            dict += "/CropBox" + box(*page.cropBox);
        if (page.rotate != 0)
            dict += "/Rotate " + QByteArray::number(page.rotate);
        dict += "/Contents " + QByteArray::number(4 + 2 * i) + " 0 R>>";
        structural[3 + 2 * i] = dict;
        const QByteArray ops = content(page);
        plain[4 + 2 * i] =
            "<</Length " + QByteArray::number(ops.size()) + ">>\nstream\n" + ops + "\nendstream";
    }
    int next = 3 + 2 * count;
    QByteArray out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, qint64> offsets;
    std::map<int, std::pair<int, int>> inStream; // object -> (stream, index)
    // The map iterates in ascending object number, so offsets are recorded in file order.
    for (const auto& [number, body] : plain) {
        offsets[number] = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    if (!packed.empty()) {
        const int stream = next++;
        QByteArray header;
        QByteArray bodies;
        int index = 0;
        for (const auto& [number, body] : packed) {
            // Each header pair is an object number and its offset from the first body; /First is
            // the header's length.
            header += QByteArray::number(number) + ' ' + QByteArray::number(bodies.size()) + ' ';
            bodies += body + '\n';
            inStream[number] = {stream, index++};
        }
        offsets[stream] = out.size();
        out += QByteArray::number(stream) + " 0 obj\n<</Type/ObjStm/N " +
               QByteArray::number(packed.size()) + "/First " + QByteArray::number(header.size()) +
               "/Length " + QByteArray::number(header.size() + bodies.size()) + ">>\nstream\n" +
               header + bodies + "\nendstream\nendobj\n";
    }
    if (xref == Xref::Table) {
        const qint64 start = out.size();
        out += "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f\r\n";
        // Every number from 1 up to next - 1 needs an offset here; at() throws if one is missing.
        for (int number = 1; number < next; ++number)
            out += QByteArray::number(offsets.at(number)).rightJustified(10, '0') + " 00000 n\r\n";
        out += "trailer\n<</Size " + QByteArray::number(next) +
               "/Root 1 0 R/ID[<0123456789ABCDEF0123456789ABCDEF><0123456789ABCDEF0123456789"
               "ABCDEF>]>>\nstartxref\n" +
               QByteArray::number(start) + "\n%%EOF\n";
        return out;
    }
    // The cross-reference stream takes its own number and lists itself among its rows.
    const int self = next++;
    const qint64 start = out.size();
    offsets[self] = start;
    QByteArray rows;
    // Row 0 is the free entry with generation 65535. The fields are 1, 4 and 2 bytes wide, as /W
    // says.
    bigEndian(rows, 0, 1);
    bigEndian(rows, 0, 4);
    bigEndian(rows, 65535, 2);
    for (int number = 1; number < next; ++number) {
        if (const auto packedAt = inStream.find(number); packedAt != inStream.end()) {
            // Type 2 rows give the containing object stream and the index inside it; type 1 rows
            // give a byte offset.
            bigEndian(rows, 2, 1);
            bigEndian(rows, packedAt->second.first, 4);
            bigEndian(rows, packedAt->second.second, 2);
        } else {
            bigEndian(rows, 1, 1);
            bigEndian(rows, offsets.at(number), 4);
            bigEndian(rows, 0, 2);
        }
    }
    out += QByteArray::number(self) + " 0 obj\n<</Type/XRef/Size " + QByteArray::number(next) +
           "/W[1 4 2]/Root 1 0 R/Length " + QByteArray::number(rows.size()) + ">>\nstream\n" +
           rows + "\nendstream\nendobj\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
    return out;
}

// Numbers may skip, and only the objects given get entries; the catalogue must be object 1, as
// /Root says.
QByteArray fromObjects(const std::map<qint64, QByteArray>& objects,
                       const QByteArray& trailerEntries) {
    QByteArray out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::map<qint64, qint64> offsets;
    for (const auto& [number, body] : objects) {
        offsets[number] = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qint64 start = out.size();
    out += "xref\n0 1\n0000000000 65535 f\r\n";
    // One subsection for each run of consecutive numbers.
    for (auto run = offsets.begin(); run != offsets.end();) {
        auto end = run;
        qint64 count = 0;
        while (end != offsets.end() && end->first == run->first + count) {
            ++end;
            ++count;
        }
        out += QByteArray::number(run->first) + ' ' + QByteArray::number(count) + '\n';
        for (; run != end; ++run)
            out += QByteArray::number(run->second).rightJustified(10, '0') + " 00000 n\r\n";
    }
    // /Size is the highest object number plus one, so 8 in the example above; with no objects it
    // is 1.
    const qint64 size = offsets.empty() ? 1 : offsets.rbegin()->first + 1;
    out += "trailer\n<</Size " + QByteArray::number(size) + "/Root 1 0 R" + trailerEntries +
           ">>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
    return out;
}

QByteArray stream(const QByteArray& ops) {
    return "<</Length " + QByteArray::number(ops.size()) + ">>\nstream\n" + ops + "\nendstream";
}

// An A4 page rotated 90 degrees without a crop box, and a letter page with a crop box and no
// rotation.
std::vector<Page> twoPages() {
    return {{QRectF(0, 0, 595, 842), std::nullopt, 90},
            {QRectF(0, 0, 612, 792), QRectF(50, 100, 400, 500), 0}};
}

void writeForm(const QString& path, const std::vector<Line>& lines, int pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch with zero margins, a baseline is given in points from the page's
    // top-left corner.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(14);
    painter.setFont(font);
    for (int page = 0; page < pages; ++page) {
        // Every page after the first starts a new page, and each page repeats all the lines.
        if (page > 0)
            writer.newPage();
        for (const Line& line : lines)
            painter.drawText(line.baseline, line.text);
    }
}

} // namespace pdffixtures
