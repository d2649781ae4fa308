#include "seal/OvalStroke.h"

#include "seal/InkBlend.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    // `band` of 1 (it grows by 1 / a to 1 / b a pixel across the outline), with a little room
    // for the distance being estimated.
    const double band = (reach + 0.1) / std::min(a, b);
    const double outer = (1 + band) * (1 + band);
    const double inner = band < 1 ? (1 - band) * (1 - band) : 0;
    const double a2 = a * a;
    const double b2 = b * b;
    const float overA2 = float(1 / a2);
    const float overA4 = overA2 * overA2;
    const float reachF = float(reach);
    std::vector<int> covers(std::size_t(image.width()));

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
        // A pixel's centre lies `distance` from the outline: s = (x / a)² + (y / b)² less 1,
        // over how fast s grows across the outline there, twice the length of (x / a², y / b²);
        // s - 1 is the square of the ellipse's scale less 1, and the factor 1 + (s - 1) / 4
        // takes it back to the scale less 1 closely enough. The covers of a run of pixels are
        // found first, in a loop without branches that the compiler widens, then blended.
        const float restLess1 = float(rest - 1);
        const float slopeRest = float(py * py / (b2 * b2));
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        bool rowInked = false;
        const auto stroke = [&](int from, int to) {
            from = std::max(from, 0);
            to = std::min(to, image.width() - 1);
            const int count = to - from + 1;
            if (count <= 0)
                return;
            const float left = float(from + 0.5 - cx);
            for (int i = 0; i < count; ++i) {
                const float px = left + float(i);
                const float px2 = px * px;
                const float off = px2 * overA2 + restLess1;
                const float distance =
                    std::abs(off) * (1 + off / 4) / (2 * std::sqrt(px2 * overA4 + slopeRest));
                covers[std::size_t(i)] =
                    int(std::max(0.0f, std::min(reachF - distance, 1.0f)) * 255 + 0.5f);
            }
            for (int i = 0; i < count; ++i) {
                const int cover = covers[std::size_t(i)];
                if (cover == 0)
                    continue;
                row[from + i] = blendInk(row[from + i], colour, cover);
                touchedLeft = std::min(touchedLeft, from + i);
                touchedRight = std::max(touchedRight, from + i);
                rowInked = true;
            }
        };
        if (innerHalf <= 0) {
            stroke(leftFrom, rightTo);
        } else {
            stroke(leftFrom, leftTo);
            stroke(rightFrom, rightTo);
        }
        if (rowInked) {
            touchedTop = touchedTop < 0 ? y : touchedTop;
            touchedBottom = y;
        }
    }
    if (touchedBottom < 0)
        return {};
    return QRect(QPoint(touchedLeft, touchedTop), QPoint(touchedRight, touchedBottom));
}
