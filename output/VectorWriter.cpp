#include "output/VectorWriter.h"

#include "platform/Rounding.h"
#include "seal/SealDrawing.h"

#include <QBuffer>
#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QSvgGenerator>

#include <stdexcept>

namespace output {

namespace {

constexpr double MillimetresPerInch = 25.4;
constexpr double PointsPerInch = 72;
// SVG units: a hundredth of a millimetre.
constexpr int SvgUnitsPerMillimetre = 100;

// The seal's width for a height, in proportion to its box.
double widthFor(const SealDrawing& seal, double height) {
    if (seal.box.width() <= 0 || seal.box.height() <= 0)
        throw std::runtime_error("印鑑に何も描かれていません");
    return height * seal.box.width() / seal.box.height();
}

} // namespace

QByteArray encodeSvg(const SealDrawing& seal, QRgb ink, double millimetres, const QString& title) {
    const int height = roundHalfEven(millimetres * SvgUnitsPerMillimetre);
    const int width = roundHalfEven(widthFor(seal, height));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // At this resolution a unit of the picture is a hundredth of a millimetre, so the file
    // states the size in millimetres to the hundredth.
    svg.setResolution(roundHalfEven(SvgUnitsPerMillimetre * MillimetresPerInch));
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg))
        throw std::runtime_error("SVG を作れません");
    seal.paint(painter, QRectF(0, 0, width, height), QColor(ink));
    painter.end();
    return buffer.data();
}

QByteArray encodePdf(const SealDrawing& seal, QRgb ink, double millimetres, const QString& title) {
    const double height = millimetres / MillimetresPerInch * PointsPerInch;
    const QSizeF points(roundHalfEven(widthFor(seal, height)), roundHalfEven(height));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("inkan"));
    pdf.setTitle(title);
    // A point a unit: the page is the seal's box exactly, in the whole points it is laid out in.
    pdf.setResolution(int(PointsPerInch));
    pdf.setPageLayout(
        QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf))
        throw std::runtime_error("PDF を作れません");
    seal.paint(painter, QRectF(QPointF(0, 0), points), QColor(ink));
    painter.end();
    return buffer.data();
}

} // namespace output
