#pragma once

#include "seal/SealGeometry.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

class QColor;
class QPainter;

// A seal of any kind as outlines, in its layout's coordinates: the characters, each with the ink
// it is thickened by; the rims and lines, each the line its pen runs along; and shapes filled as
// they are (the date under a 認印). What the renderer draws, ready to be drawn again at any scale,
// on a picture or on a vector device.
struct SealDrawing {
    struct Glyph {
        QPainterPath outline;
        qreal thickening = 0; // by which its ink grows on every side
        QRectF bounds;        // holds the outline; none: the outline's own bounding rectangle

        QRectF inkBounds() const { return bounds.isNull() ? outline.boundingRect() : bounds; }
    };

    // A rim or a line, stroked with a pen `width` wide centred on it.
    struct Rim {
        enum class Shape {
            Ellipse, // inscribed in `bounds`
            Square,  // the rectangle `bounds`, its corners sharp
            Line,    // from bounds' top left to its bottom right, its ends cut square
        };
        Shape shape = Shape::Ellipse;
        QRectF bounds;
        qreal width = 0;

        // The line the pen runs along.
        QPainterPath path() const;
    };

    QList<Glyph> glyphs;
    QList<Rim> rims;
    QPainterPath fills; // filled as they are; empty for none
    SealBox box;        // of the whole seal: the part that is drawn
    // Where ink can be: ink beyond it is cut, as the working image cuts it.
    QRectF inkArea;
    // The size of the smallest character: the shorter side of the box that holds the ink of its
    // text's characters (a date's numerals, a name round a ring) as it is drawn; 0 when there are
    // none.
    qreal smallestLetter = 0;
    // The same of the texts the design adds to the name: a date seal's top text, a round seal's
    // title.
    qreal smallestDesignLetter = 0;

    // From the layout's coordinates onto `target`, the box filling it.
    QTransform mapping(const QRectF& target) const;

    // Draws the whole seal with `painter`, its box onto `target`, in `ink`, on no ground, as
    // outlines: the characters filled, the thickened ones also stroked with a round pen as wide
    // as both their sides grow; the fills filled; the rims stroked.
    void paint(QPainter& painter, const QRectF& target, const QColor& ink) const;

    // Fills the outline of character `index` through `mapping`, stroked as paint() strokes it
    // when `stroked`, else left for the caller to thicken.
    void paintGlyph(QPainter& painter, const QTransform& mapping, qsizetype index,
                    const QColor& ink, bool stroked) const;
    // Fills the fills and strokes the rims through `mapping`.
    void paintRimsAndFills(QPainter& painter, const QTransform& mapping, const QColor& ink) const;

private:
    void begin(QPainter& painter, const QTransform& mapping) const;
};
