#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

// Strokes the outline of the ellipse inscribed in `bounds` with a pen `penWidth` wide, centred
// on the outline, in `colour` (premultiplied), over the 32-bit `image` (Format_RGB32 or
// Format_ARGB32_Premultiplied), anti-aliased: each pixel takes the colour by the share of its
// area that the pen covers, told from its centre's distance to the outline. Only the pixels
// near the outline are visited, so a large ellipse costs about its perimeter. Returns the pixels
// it may have changed.
QRect strokeEllipse(QImage& image, const QRectF& bounds, qreal penWidth, QRgb colour);
