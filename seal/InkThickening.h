#pragma once

#include <QtGlobal>

class QImage;
class QRect;

// Grows the red ink on white paper inside `area` of `image` (32 bits per
// pixel) by `radius` pixels on every side, smoothed edges included, as if its
// outline were stroked with a pen twice as wide. Ink outside `area` is left as
// it is; the ink inside grows at most `radius` rounded up beyond it.
void thickenInk(QImage& image, const QRect& area, qreal radius);
