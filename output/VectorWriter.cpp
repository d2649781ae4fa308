#include "output/VectorWriter.h"

#include "output/PdfPageBox.h"
#include "platform/Rounding.h"
#include "seal/SealDrawing.h"
#include "seal/SealStyle.h"

#include <QBuffer>
#include <QColor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>
#include <QSvgGenerator>

#include <cmath>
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

// A smaller page shows no seal; the command line and 印影の設定 refuse such sizes before.
void checkHeight(double millimetres) {
    if (!millimetresAllowed(millimetres, true))
        throw std::runtime_error(QStringLiteral("印鑑の高さ %1 mm では描けません。%2 から %3 mm "
                                                "にしてください")
                                     .arg(millimetres)
                                     .arg(SealStyle::LeastVectorMillimetres)
                                     .arg(SealStyle::MostMillimetres)
                                     .toStdString());
}

// `text` as the content of an XML element: the characters XML does not allow are left out, and
// those that would be read as markup are escaped.
QString xmlText(const QString& text) {
    QString allowed;
    allowed.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            allowed += c;
            allowed += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        if (u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
            (u >= 0xE000 && u <= 0xFFFD))
            allowed += c;
    }
    return allowed.toHtmlEscaped();
}

} // namespace

QByteArray encodeSvg(const SealDrawing& seal, QRgb ink, double millimetres, const QString& title) {
    checkHeight(millimetres);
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
    // The generator writes the title as it is given, into the file's XML.
    svg.setTitle(xmlText(title));
    QPainter painter;
    if (!painter.begin(&svg))
        throw std::runtime_error("SVG を作れません");
    seal.paint(painter, QRectF(0, 0, width, height), QColor(ink));
    painter.end();
    return buffer.data();
}

QByteArray encodePdf(const SealDrawing& seal, QRgb ink, double millimetres, const QString& title) {
    checkHeight(millimetres);
    const double height = millimetres / MillimetresPerInch * PointsPerInch;
    const QSizeF points(widthFor(seal, height), height);
    // The writer lays the page out in whole points; the seal goes into its lower left corner at
    // its exact size, and the page's box is then narrowed to it.
    const QSizeF laidOut(std::ceil(points.width()), std::ceil(points.height()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("inkan"));
    // The writer escapes the title for PDF's strings itself.
    pdf.setTitle(title);
    // A point a unit.
    pdf.setResolution(int(PointsPerInch));
    pdf.setPageLayout(
        QPageLayout(QPageSize(laidOut, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&pdf))
        throw std::runtime_error("PDF を作れません");
    seal.paint(painter, QRectF(QPointF(0, laidOut.height() - points.height()), points),
               QColor(ink));
    painter.end();
    QByteArray file = buffer.data();
    // Should the writer's page box not be found, the page keeps its whole points, the seal
    // undistorted in it.
    setPdfPageBox(file, points);
    return file;
}

} // namespace output
