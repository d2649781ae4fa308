#pragma once

#include <QByteArray>
#include <QString>

#include <qpdf/QPDF.hh>

#include <functional>

namespace document {

// Gives up to `length` bytes of the file from `offset`, counted from the file's first byte;
// fewer at its end.
using ReadAt = std::function<QByteArray(qint64 offset, qint64 length)>;

// Whether every object in use in the cross-reference of `pdf` is where the cross-reference says:
// each plain object at its offset (counted from `origin`, where the file's header begins) as
// "N G obj", each compressed one in an object stream that is there and holds as many objects as
// its place needs. The PDF library reads only the objects it is asked for, so an object nobody
// asked for can be missing unnoticed; an update written after such a file carries the fault on.
// Empty when every object is where it should be; otherwise the first fault, in words for the
// user.
QString crossReferenceFault(QPDF& pdf, const ReadAt& read, qint64 origin, qint64 size);

} // namespace document
