/*
 * Draws the two one-pixel rings of a 3-D edge. coloursOf maps each Edge3D to an outer and an inner
 * pair of system colours, built from the four pairs a raised or sunken ring can take. drawEdge may
 * replace both pairs with flat colours. It then hands the outer pair to drawRing for `rect` and
 * the inner pair for `rect` shrunk by one pixel on each side.
 */
#include "platform/Edges3D.h"

#include "platform/SystemColors.h"

#include <QColor>
#include <QPainter>

namespace {

struct RingColours {
    QColor topLeft;
    QColor bottomRight;
};

struct EdgeColours {
    RingColours outer;
    RingColours inner;
};

EdgeColours coloursOf(Edge3D edge) {
    using namespace SystemColors;
    const RingColours raisedOuter{Light3D, DarkShadow3D};
    const RingColours sunkenOuter{BtnShadow, BtnHighlight};
    const RingColours raisedInner{BtnHighlight, BtnShadow};
    const RingColours sunkenInner{DarkShadow3D, Light3D};
    switch (edge) {
    case Edge3D::Raised:
        return {raisedOuter, raisedInner};
    case Edge3D::Sunken:
        return {sunkenOuter, sunkenInner};
    case Edge3D::Etched:
        return {sunkenOuter, raisedInner};
    case Edge3D::Bump:
        return {raisedOuter, sunkenInner};
    }
    // Reached only for a value outside the four enumerators, such as one cast from an int; it is
    // drawn as Raised.
    return {raisedOuter, raisedInner};
}

void drawRing(QPainter& painter, const QRect& r, const RingColours& colours) {
    // A 2-pixel-wide rect leaves an inner rect 0 wide after adjusted(1, 1, -1, -1), so the inner
    // ring is skipped instead of painting a stray line.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colours.topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colours.topLeft);
    // QRect::bottom() is top() + height() - 1, so a 10x10 rect at (0, 0) gets its lower line on
    // row 9, inside the rect.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colours.bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colours.bottomRight);
}

} // namespace

void drawEdge(QPainter& painter, const QRect& rect, Edge3D edge, bool flat) {
    EdgeColours colours = coloursOf(edge);
    if (flat) {
        colours.outer = {SystemColors::BtnShadow, SystemColors::BtnShadow};
        colours.inner = {SystemColors::BtnFace, SystemColors::BtnFace};
    }
    drawRing(painter, rect, colours.outer);
    drawRing(painter, rect.adjusted(1, 1, -1, -1), colours.inner);
}
