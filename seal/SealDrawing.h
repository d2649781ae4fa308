#pragma once

#include "seal/SealGeometry.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

class QColor;
class QPainter;

// A seal as outlines, in the working image's coordinates: what the renderer draws on its working
// image, ready to be drawn again at any scale, on a picture or on a vector device.
struct SealDrawing {
    struct Glyph {
        QPainterPath outline;
        qreal thickening = 0; // by which its ink grows on every side
    };

    QList<Glyph> glyphs;
    QRectF ring; // the line along which the oval's pen runs
    qreal penWidth = 0;
    QPainterPath date; // empty without the date
    SealBox box;       // of the whole seal: the part that is drawn
    // Where ink can be: ink beyond it is cut, as the working image cuts it.
    QRectF inkArea;

    // From the working image's coordinates onto `target`, the box filling it.
    QTransform mapping(const QRectF& target) const;

    // Draws the whole seal with `painter`, its box onto `target`, in `ink`, on no ground, as
    // outlines: the characters filled, the thickened ones also stroked with a round pen as wide
    // as both their sides grow; the oval stroked; the date filled.
    void paint(QPainter& painter, const QRectF& target, const QColor& ink) const;

    // Fills the outline of character `index` through `mapping`, stroked as paint() strokes it
    // when `stroked`, else left for the caller to thicken.
    void paintGlyph(QPainter& painter, const QTransform& mapping, qsizetype index,
                    const QColor& ink, bool stroked) const;
    // Strokes the oval and fills the date through `mapping`.
    void paintRingAndDate(QPainter& painter, const QTransform& mapping, const QColor& ink) const;

private:
    void begin(QPainter& painter, const QTransform& mapping) const;
};
