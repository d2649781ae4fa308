#include "tests/seal/WorkingImage.h"

#include <QImage>

#include <algorithm>
#include <cmath>

InkRows nameInk(const QImage& working, const SealBox& box) {
    // The oval's pen lies within its width and a pixel of smoothing inside
    // the ellipse that touches the box.
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    const double cx = box.left + a;
    const double cy = box.top + b;
    const double ring = OvalPenWidth + 1.5;
    InkRows rows{-1, -1};
    for (int y = 0; y < working.height(); ++y) {
        for (int x = 0; x < working.width(); ++x) {
            if ((working.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                continue;
            const double reach = std::hypot((x + 0.5 - cx) / a, (y + 0.5 - cy) / b);
            if ((1 - reach) * std::min(a, b) < ring)
                continue;
            rows.top = rows.top < 0 ? y : rows.top;
            rows.bottom = y;
        }
    }
    return rows.top < 0 ? InkRows{} : rows;
}
