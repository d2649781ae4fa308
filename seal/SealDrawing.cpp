/*
 * Paints a SealDrawing through QPainter. mapping scales the drawing's box onto a target rectangle;
 * the glyphs are drawn first, then the fills and rims. Each part is drawn between save and
 * restore, with begin setting anti-aliasing, the transform and the clip to inkArea, so no painter
 * state carries over to the caller. A glyph with thickening is also stroked with a round pen twice
 * that width, which grows its outline by the thickening on every side.
 */
#include "seal/SealDrawing.h"

#include <QColor>
#include <QPainter>
#include <QPen>

// A Line runs along the diagonal of its bounds, from top-left to bottom-right.
QPainterPath SealDrawing::Rim::path() const {
    QPainterPath line;
    switch (shape) {
    case Shape::Ellipse:
        line.addEllipse(bounds);
        break;
    case Shape::Square:
        line.addRect(bounds);
        break;
    case Shape::Line:
        line.moveTo(bounds.topLeft());
        line.lineTo(bounds.bottomRight());
        break;
    }
    return line;
}

// Moves the box's corner to the origin, scales each axis on its own, then moves to the target. For
// example, a box of 0..100 onto a 200-wide target at 10 maps x = 50 to 110. The aspect ratio is
// not kept.
QTransform SealDrawing::mapping(const QRectF& target) const {
    return QTransform::fromTranslate(-box.left, -box.top) *
           QTransform::fromScale(target.width() / box.width(), target.height() / box.height()) *
           QTransform::fromTranslate(target.left(), target.top());
}

void SealDrawing::paint(QPainter& painter, const QRectF& target, const QColor& ink) const {
    // An empty box would divide by zero in mapping.
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QTransform toTarget = mapping(target);
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        paintGlyph(painter, toTarget, i, ink, true);
    paintRimsAndFills(painter, toTarget, ink);
}

void SealDrawing::begin(QPainter& painter, const QTransform& toTarget) const {
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Passing true composes the drawing's transform with the painter's own instead of replacing
    // it.
    painter.setTransform(toTarget, true);
    // The clip is set only when inkArea does not cover the whole box, and it is given in drawing
    // units because the transform is already set.
    if (!inkArea.contains(QRectF(box.left, box.top, box.width(), box.height())))
        painter.setClipRect(inkArea, Qt::IntersectClip);
}

void SealDrawing::paintGlyph(QPainter& painter, const QTransform& toTarget, qsizetype index,
                             const QColor& ink, bool stroked) const {
    const Glyph& glyph = glyphs[index];
    painter.save();
    begin(painter, toTarget);
    painter.setBrush(ink);
    // A pen centred on the outline, twice the thickening wide, grows the glyph by the thickening
    // on each side; the round caps and joins keep its corners round.
    if (stroked && glyph.thickening > 0)
        painter.setPen(QPen(ink, 2 * glyph.thickening, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        painter.setPen(Qt::NoPen);
    painter.drawPath(glyph.outline);
    painter.restore();
}

void SealDrawing::paintRimsAndFills(QPainter& painter, const QTransform& toTarget,
                                    const QColor& ink) const {
    painter.save();
    begin(painter, toTarget);
    if (!fills.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.drawPath(fills);
    }
    // Rims are stroked only, never filled.
    painter.setBrush(Qt::NoBrush);
    for (const Rim& rim : rims) {
        QPen pen(ink, rim.width);
        // A mitre join keeps the square frame's corners sharp, and a flat cap makes a line end
        // exactly at its bounds' corners.
        if (rim.shape == Rim::Shape::Square)
            pen.setJoinStyle(Qt::MiterJoin);
        else if (rim.shape == Rim::Shape::Line)
            pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawPath(rim.path());
    }
    painter.restore();
}
