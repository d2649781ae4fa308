/*
 * Paints a SealDrawing in red on a white RGB32 picture `height` pixels high, its width following
 * the drawing box's aspect. Each glyph is filled by fillOutline or by the drawing's own painter
 * path, then thickened in its pixel bounds. With the own rasterizer, ellipse rims are stroked
 * directly. Lines and fills go to a copy holding only them, painted last.
 */
#include "seal/DrawingPainter.h"

#include "platform/Rounding.h"
#include "seal/InkThickening.h"
#include "seal/OutlineFill.h"
#include "seal/OvalStroke.h"
#include "seal/SealDrawing.h"

#include <QColor>
#include <QPainter>

namespace {

const QColor SealRed(255, 0, 0);

} // namespace

QImage paintDrawing(const SealDrawing& drawing, int height, Rasterizer rasterizer) {
    // Drawing units to pixels; the width takes the same scale and is rounded half to even.
    const double scale = divideChecked(height, drawing.box.height());
    QImage picture(roundHalfEven(drawing.box.width() * scale), height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QTransform toPicture = drawing.mapping(QRectF(picture.rect()));
    const bool own = rasterizer == Rasterizer::Own;
    for (qsizetype i = 0; i < drawing.glyphs.size(); ++i) {
        const SealDrawing::Glyph& glyph = drawing.glyphs[i];
        if (own) {
            fillOutline(picture, glyph.outline, toPicture, SealRed.rgba());
        } else {
            QPainter painter(&picture);
            drawing.paintGlyph(painter, toPicture, i, SealRed, false);
        }
        // The thickening is scaled to pixels; the bounds grow a pixel each side to reach the
        // outline's partly covered edge pixels.
        if (glyph.thickening > 0)
            thickenInk(picture,
                       toPicture.mapRect(glyph.inkBounds()).toAlignedRect().adjusted(-1, -1, 1, 1),
                       glyph.thickening * scale);
    }
    // The rings our own way, the rest through the painter.
    SealDrawing painted;
    // The copy carries no glyphs, so paintRimsAndFills draws only the remaining rims and fills.
    painted.fills = drawing.fills;
    painted.box = drawing.box;
    painted.inkArea = drawing.inkArea;
    for (const SealDrawing::Rim& rim : drawing.rims) {
        if (own && rim.shape == SealDrawing::Rim::Shape::Ellipse)
            strokeEllipse(picture, toPicture.mapRect(rim.bounds), rim.width * scale,
                          SealRed.rgba());
        else
            painted.rims.append(rim);
    }
    // With nothing left to paint, no painter is opened.
    if (painted.rims.isEmpty() && painted.fills.isEmpty())
        return picture;
    QPainter painter(&picture);
    painted.paintRimsAndFills(painter, toPicture, SealRed);
    painter.end();
    return picture;
}
