/*
 * Paints a seal with QPainter onto a device that records paths. The recorded content and resources
 * are then wrapped in a form XObject the size of the annotation rectangle, its stream deflated.
 */
#include "document/SealAppearance.h"

#include "document/StampError.h"
#include "output/PdfPathDevice.h"
#include "output/PdfSyntax.h"

#include <QColor>
#include <QPainter>

namespace document {

QByteArray sealAppearance(const SealLook& look, const SealPlacement& placement) {
    const QSizeF size = placement.rect.size();
    PdfPathDevice device(size);
    // The seal's ink multiplies with the page, so that the print under it stays dark.
    device.engine().setBlendMode("Multiply");
    QPainter painter;
    if (!painter.begin(&device))
        throw StampError(QStringLiteral("印影を描けません"));
    // This maps the seal's frame (millimetres, y down) into the appearance (points, y up), so the
    // drawing is painted at the seal's own size.
    painter.setTransform(placement.sealToAppearance);
    look.drawing.paint(painter, QRectF(QPointF(0, 0), look.size()), QColor(look.ink));
    painter.end();
    // The engine marks any drawing it could not record as paths, and such a seal is refused rather
    // than written without that part.
    if (device.engine().failed())
        throw StampError(QStringLiteral("印影に輪郭でない絵が含まれています"));
    const QByteArray data = output::deflated(device.engine().content());
    return "<</Type/XObject/Subtype/Form/BBox[0 0 " + output::pdfNumber(size.width()) + ' ' +
           output::pdfNumber(size.height()) + "]/Resources" + device.engine().resources() +
           "/Filter/FlateDecode/Length " + QByteArray::number(data.size()) + ">>\nstream\n" + data +
           "\nendstream";
}

} // namespace document
