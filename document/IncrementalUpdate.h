#pragma once

#include <QByteArray>

#include <vector>

namespace document {

// How a file's last cross-reference section is written.
enum class XrefKind { Table, Stream };

// What an update needs to know of the file it follows.
struct UpdateBase {
    qint64 size = 0;           // of the file, in bytes
    qint64 origin = 0;         // where its header "%PDF-" begins: offsets count from there
    bool endsInNewline = true; // whether its last byte ends a line
    qint64 lastXref = 0; // where its last cross-reference section starts (its startxref), from
                         // the origin
    XrefKind kind = XrefKind::Table;
    qint64 nextNumber = 1; // the first object number it does not use (its trailer's /Size)
    // The trailer's entries the update carries on, as PDF text: all of the last trailer's but
    // /Size, /Prev and the entries of its cross-reference section, and the new /ID.
    QByteArray trailerEntries;
};

// An object the update writes: a new one, or a new version of one of the file's own.
struct UpdateObject {
    qint64 number = 0;
    int generation = 0;
    QByteArray body; // what stands between "obj" and "endobj"
};

// The bytes that, appended to the file, make an incremental update of it: the objects, a
// cross-reference section of the file's own kind for them (a table, or a Flate-compressed
// cross-reference stream numbered after the others), and a trailer with /Prev pointing to the
// file's last section. The file's bytes are not repeated. Throws std::range_error when an
// offset does not fit the section's fields (a classic table holds ten digits, a file of 10 GB or
// more cannot take a table update), rather than writing a number cut short.
QByteArray incrementalUpdate(const UpdateBase& base, const std::vector<UpdateObject>& objects);

} // namespace document
