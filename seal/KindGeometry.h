#pragma once

#include "seal/SealDrawing.h"
#include "seal/SealFace.h"

#include <QRectF>

// What the layouts of the kinds share: a seal SealUnits high, drawn from its top left corner.
namespace kindgeometry {

inline constexpr qreal SealUnits = 1000;
// Paper kept between a character and a rim or a line, as a share of the seal's height.
inline constexpr qreal PaperShare = 0.025;
// The smallest cell a character is given, as a share of the seal's height.
inline constexpr qreal SmallestCellShare = 0.05;

// An empty drawing of a seal SealUnits high and `width` wide.
SealDrawing emptySeal(qreal width = SealUnits);

// A ring: the circle about `centre` whose pen, `width` wide, runs along radius `radius`.
SealDrawing::Rim ring(QPointF centre, qreal radius, qreal width);

// Throws NothingDrawn when no character of `name` has ink: a name that draws nothing gives no seal,
// as a 認印 of it gives none.
void requireInk(const NameColumn& name);

// Half the width of the chord at `offset` from the middle of a circle of radius `radius`; 0
// beyond it.
qreal halfChord(qreal radius, qreal offset);

} // namespace kindgeometry
