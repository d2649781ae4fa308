#include "seal/DrawingPainter.h"

#include "platform/Rounding.h"
#include "seal/InkThickening.h"
#include "seal/SealDrawing.h"

#include <QColor>
#include <QPainter>

namespace {

const QColor SealRed(255, 0, 0);

} // namespace

QImage paintDrawing(const SealDrawing& drawing, int height) {
    const double scale = divideChecked(height, drawing.box.height());
    QImage picture(roundHalfEven(drawing.box.width() * scale), height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QTransform toPicture = drawing.mapping(QRectF(picture.rect()));
    for (qsizetype i = 0; i < drawing.glyphs.size(); ++i) {
        {
            QPainter painter(&picture);
            drawing.paintGlyph(painter, toPicture, i, SealRed, false);
        }
        const SealDrawing::Glyph& glyph = drawing.glyphs[i];
        if (glyph.thickening > 0)
            thickenInk(picture,
                       toPicture.mapRect(glyph.outline.boundingRect())
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1),
                       glyph.thickening * scale);
    }
    QPainter painter(&picture);
    drawing.paintRimsAndFills(painter, toPicture, SealRed);
    painter.end();
    return picture;
}
