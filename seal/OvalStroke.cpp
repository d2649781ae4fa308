#include "seal/OvalStroke.h"

#include <algorithm>
#include <cmath>

namespace {

// `colour` (premultiplied) over `pixel` at `cover` (0 to 255).
QRgb blend(QRgb pixel, QRgb colour, int cover) {
    const int keep = 255 - (qAlpha(colour) * cover + 127) / 255;
    const auto mix = [&](int shift) {
        const int over = int((colour >> shift) & 0xFF) * cover;
        const int under = int((pixel >> shift) & 0xFF) * keep;
        return QRgb((over + under + 127) / 255) << shift;
    };
    return mix(24) | mix(16) | mix(8) | mix(0);
}

} // namespace

QRect strokeEllipse(QImage& image, const QRectF& bounds, qreal penWidth, QRgb colour) {
    const double a = bounds.width() / 2;
    const double b = bounds.height() / 2;
    if (a <= 0 || b <= 0 || penWidth <= 0)
        return {};
    const double cx = bounds.center().x();
    const double cy = bounds.center().y();
    // A pixel whose centre lies this far from the outline or further is not touched.
    const double reach = penWidth / 2 + 0.5;
    // The pixels within `reach` of the outline lie where sqrt((x / a)² + (y / b)²) is within
    // `band` of 1, with room for the distance being estimated.
    const double band = (reach + 1) / std::min(a, b);
    const double outer = (1 + band) * (1 + band);
    const double inner = band < 1 ? (1 - band) * (1 - band) : 0;
    const double a2 = a * a;
    const double b2 = b * b;

    const int top = std::max(0, int(std::floor(cy - b * (1 + band))));
    const int bottom = std::min(image.height() - 1, int(std::ceil(cy + b * (1 + band))));
    int touchedLeft = image.width();
    int touchedRight = -1;
    int touchedTop = -1;
    int touchedBottom = -1;
    for (int y = top; y <= bottom; ++y) {
        const double py = y + 0.5 - cy;
        const double rest = py * py / b2;
        if (rest >= outer)
            continue;
        const double outerHalf = std::sqrt(a2 * (outer - rest));
        const double innerHalf = rest < inner ? std::sqrt(a2 * (inner - rest)) : 0;
        // Columns whose centres lie between the two half-widths, on either side.
        const int leftFrom = int(std::floor(cx - outerHalf - 0.5));
        const int leftTo = int(std::ceil(cx - innerHalf - 0.5));
        const int rightFrom = std::max(leftTo + 1, int(std::floor(cx + innerHalf - 0.5)));
        const int rightTo = int(std::ceil(cx + outerHalf - 0.5));
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto stroke = [&](int from, int to) {
            from = std::max(from, 0);
            to = std::min(to, image.width() - 1);
            for (int x = from; x <= to; ++x) {
                const double px = x + 0.5 - cx;
                // The distance from the outline: how far sqrt((x / a)² + (y / b)²) is from 1,
                // over how fast it grows there.
                const double r = std::sqrt(px * px / a2 + rest);
                if (r == 0)
                    continue; // the centre of an ellipse smaller than the pen
                const double slope = std::sqrt(px * px / (a2 * a2) + py * py / (b2 * b2)) / r;
                const double distance = std::abs(r - 1) / slope;
                const double cover = std::clamp(reach - distance, 0.0, 1.0);
                if (cover <= 0)
                    continue;
                row[x] = blend(row[x], colour, int(cover * 255 + 0.5));
                touchedLeft = std::min(touchedLeft, x);
                touchedRight = std::max(touchedRight, x);
                if (touchedTop < 0)
                    touchedTop = y;
                touchedBottom = y;
            }
        };
        if (innerHalf <= 0) {
            stroke(leftFrom, rightTo);
        } else {
            stroke(leftFrom, leftTo);
            stroke(rightFrom, rightTo);
        }
    }
    if (touchedTop < 0)
        return {};
    return QRect(QPoint(touchedLeft, touchedTop), QPoint(touchedRight, touchedBottom));
}
