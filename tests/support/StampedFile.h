#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

// Looks at a stamped PDF as others see it: rendered by pdftoppm, read by qpdf.
namespace stampedfile {

// Page `page` (from 1) of the file at `dotsPerInch`, its crop box as a viewer shows it, as
// pdftoppm renders it; a null picture
// when it cannot.
QImage rendered(const QString& path, int page, int dotsPerInch);

// The same as Ghostscript renders it, which, unlike Poppler, makes a unit of a page with a
// /UserUnit that many points long.
QImage renderedByGhostscript(const QString& path, int page, int dotsPerInch);

// The box of the seal's red ink on a rendering, in millimetres from its top-left corner.
std::optional<QRectF> redInk(const QImage& page, int dotsPerInch);

// What the last cross-reference section of a file is and where it points.
struct LastSection {
    bool stream = false;
    qint64 offset = 0;
    QByteArray trailer; // the trailer's dictionary, or the cross-reference stream's
};
LastSection lastSection(const QByteArray& file);

// qpdf's findings on the file, read without repairs: empty when it reads cleanly.
QString qpdfProblems(const QString& path);

// What `qpdf --check` finds wrong with the file, in its words: empty when it finds the file
// clean, with nothing to rebuild or repair.
QString qpdfCheck(const QString& path);

// Rewrites the PDF at `path` with every page turned by `rotate` and its crop box set to
// `cropBox` (in default user space) when one is given: a fixture's pages as a viewer shows
// other documents' pages.
void turnAndCrop(const QString& path, int rotate, const std::optional<QRectF>& cropBox);

// The stamp annotations of page `page` (from 0) as qpdf reads them: one line per annotation,
// "<subtype> F=<flags> filter=<appearance's filter> images=<image XObjects in it>".
QStringList stampsOn(const QString& path, int page);

} // namespace stampedfile
