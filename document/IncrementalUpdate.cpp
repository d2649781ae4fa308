#include "document/IncrementalUpdate.h"

#include "output/PdfSyntax.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace document {

namespace {

struct Entry {
    qint64 offset = 0;
    int generation = 0;
    bool inUse = true;
};

// The entries by object number, the head of the free list (object 0) among them.
using Entries = std::map<qint64, Entry>;

// Runs of consecutive object numbers: (first, count).
std::vector<std::pair<qint64, qint64>> runsOf(const Entries& entries) {
    std::vector<std::pair<qint64, qint64>> runs;
    for (const auto& [number, entry] : entries) {
        if (!runs.empty() && runs.back().first + runs.back().second == number)
            ++runs.back().second;
        else
            runs.emplace_back(number, 1);
    }
    return runs;
}

// `value` in exactly `width` digits; a value that needs more cannot be written in a table.
QByteArray paddedNumber(qint64 value, int width) {
    const QByteArray digits = QByteArray::number(value);
    if (value < 0 || digits.size() > width)
        throw std::range_error("a cross-reference table entry cannot hold " + digits.toStdString());
    return digits.rightJustified(width, '0');
}

// A classic table: each entry 20 bytes, "oooooooooo ggggg n" and a two-byte line end.
QByteArray xrefTable(const Entries& entries) {
    QByteArray table = "xref\n";
    for (const auto& [first, count] : runsOf(entries)) {
        table += QByteArray::number(first) + ' ' + QByteArray::number(count) + '\n';
        for (qint64 number = first; number < first + count; ++number) {
            const Entry& entry = entries.at(number);
            table += paddedNumber(entry.offset, 10) + ' ' + paddedNumber(entry.generation, 5) +
                     (entry.inUse ? " n\r\n" : " f\r\n");
        }
    }
    return table;
}

// How many bytes a non-negative value takes, big-endian: 1 to 8.
int bytesFor(qint64 value) {
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0)
        ++bytes;
    return bytes;
}

// A cross-reference stream's rows: type, offset in as many bytes as the largest needs, and
// generation in two bytes, all big-endian. A field that does not fit its width is an error, never
// cut short.
QByteArray xrefRows(const Entries& entries, int offsetBytes) {
    QByteArray rows;
    for (const auto& [number, entry] : entries) {
        if (entry.offset < 0 || bytesFor(entry.offset) > offsetBytes || entry.generation < 0 ||
            entry.generation > 0xFFFF)
            throw std::range_error("a cross-reference stream row cannot hold object " +
                                   std::to_string(number));
        rows += char(entry.inUse ? 1 : 0);
        for (int shift = 8 * (offsetBytes - 1); shift >= 0; shift -= 8)
            rows += char((entry.offset >> shift) & 0xFF);
        rows += char((entry.generation >> 8) & 0xFF);
        rows += char(entry.generation & 0xFF);
    }
    return rows;
}

} // namespace

QByteArray incrementalUpdate(const UpdateBase& base, const std::vector<UpdateObject>& objects) {
    QByteArray update = base.endsInNewline ? QByteArray() : QByteArray("\n");
    // Where the update begins, counted as the file's offsets are: from its header.
    const qint64 start = base.size - base.origin;
    qint64 size = base.nextNumber;
    Entries entries;
    entries[0] = {0, 65535, false};
    for (const UpdateObject& object : objects) {
        entries[object.number] = {start + update.size(), object.generation, true};
        update += QByteArray::number(object.number) + ' ' + QByteArray::number(object.generation) +
                  " obj\n" + object.body + "\nendobj\n";
        size = std::max(size, object.number + 1);
    }
    const QByteArray prev = "/Prev " + QByteArray::number(base.lastXref);
    const qint64 xrefOffset = start + update.size();
    if (base.kind == XrefKind::Table) {
        update += xrefTable(entries);
        update +=
            "trailer\n<</Size " + QByteArray::number(size) + base.trailerEntries + prev + ">>\n";
    } else {
        // The stream lists itself too.
        const qint64 streamNumber = size++;
        entries[streamNumber] = {xrefOffset, 0, true};
        const int offsetBytes = bytesFor(xrefOffset);
        QByteArray index;
        for (const auto& [first, count] : runsOf(entries))
            index += (index.isEmpty() ? "" : " ") + QByteArray::number(first) + ' ' +
                     QByteArray::number(count);
        const QByteArray data = output::deflated(xrefRows(entries, offsetBytes));
        update += QByteArray::number(streamNumber) + " 0 obj\n<</Type/XRef/Size " +
                  QByteArray::number(size) + "/Index[" + index + "]/W[1 " +
                  QByteArray::number(offsetBytes) + " 2]" + base.trailerEntries + prev +
                  "/Filter/FlateDecode/Length " + QByteArray::number(data.size()) + ">>\nstream\n" +
                  data + "\nendstream\nendobj\n";
    }
    update += "startxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return update;
}

} // namespace document
