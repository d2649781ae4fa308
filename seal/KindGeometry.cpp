/*
 * Builds the pieces that every kind's layout starts from: an empty drawing SealUnits high, a ring
 * rim, the check that a name has ink, and a chord's half width.
 */
#include "seal/KindGeometry.h"

#include "seal/NothingDrawn.h"

#include "platform/Rounding.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kindgeometry {

SealDrawing emptySeal(qreal width) {
    SealDrawing drawing;
    drawing.box = {0, 0, int(width), int(SealUnits)};
    drawing.inkArea = QRectF(0, 0, width, SealUnits);
    return drawing;
}

SealDrawing::Rim ring(QPointF centre, qreal radius, qreal width) {
    return {SealDrawing::Rim::Shape::Ellipse,
            QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), width};
}

void requireInk(const NameColumn& name) {
    // An empty name also throws, since none_of holds over no characters.
    if (std::none_of(name.cbegin(), name.cend(),
                     [](const CharacterGlyphs& glyphs) { return glyphs.profile.hasInk(); }))
        throw NothingDrawn();
}

qreal halfChord(qreal radius, qreal offset) {
    // Example: radius 5 and offset 3 give sqrt(16) = 4; at or past the radius the rest is not
    // positive, so no square root of it is taken.
    const qreal rest = radius * radius - offset * offset;
    return rest > 0 ? std::sqrt(rest) : 0;
}

} // namespace kindgeometry
