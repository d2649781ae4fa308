#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QTransform>

// Fills `outline`, mapped by `transform` (scaling, turning and moving only), with `colour`
// (premultiplied) over the 32-bit `image` (Format_RGB32 or Format_ARGB32_Premultiplied),
// anti-aliased by the non-zero rule: each pixel takes the colour by the share of its area that
// the outline encloses. Curves are followed to within a thirty-second of a pixel. It does what
// QPainter::fillPath does for a glyph's outline, at a fraction of the cost: the area each edge
// covers is added up cell by cell and summed along the rows. Returns the pixels it may have
// changed.
QRect fillOutline(QImage& image, const QPainterPath& outline, const QTransform& transform,
                  QRgb colour);
