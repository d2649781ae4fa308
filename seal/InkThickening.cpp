#include "seal/InkThickening.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Distances in sixteenths of a pixel from half a pixel inside the ink's
// edge, kept to a byte so that the compiler takes sixteen at once; all that
// matters lies within a few pixels.
using Distance = quint8;
constexpr int Unit = 16;
constexpr int Inside = Unit / 2; // the distance of the ink's edge
constexpr int Straight = Unit;
constexpr int Diagonal = 23; // √2 pixels
// Far enough that no step from it passes a byte's range.
constexpr Distance Far = 255 - Diagonal;

Distance plus(Distance d, int step) {
    return Distance(d + step);
}

// One step of measuring distances to the ink: each value of `from` (rows of
// `stride` values, a border of one far value around `width` × `height`)
// becomes the least of its own and its eight neighbours' plus the step to
// them, in `to`. After n steps every distance up to n pixels is measured,
// close to the straight one. Plain loops over rows, which the compiler runs
// on many values at once.
void step(const std::vector<Distance>& from, std::vector<Distance>& to, int stride, int width,
          int height) {
    for (int y = 1; y <= height; ++y) {
        const Distance* above = from.data() + size_t(y - 1) * stride;
        const Distance* row = above + stride;
        const Distance* below = row + stride;
        Distance* out = to.data() + size_t(y) * stride;
        for (int x = 1; x <= width; ++x) {
            Distance d = row[x];
            d = std::min(d, plus(row[x - 1], Straight));
            d = std::min(d, plus(row[x + 1], Straight));
            d = std::min(d, plus(above[x], Straight));
            d = std::min(d, plus(below[x], Straight));
            d = std::min(d, plus(above[x - 1], Diagonal));
            d = std::min(d, plus(above[x + 1], Diagonal));
            d = std::min(d, plus(below[x - 1], Diagonal));
            d = std::min(d, plus(below[x + 1], Diagonal));
            out[x] = std::min(d, Far);
        }
    }
}

} // namespace

void thickenInk(QImage& image, const QRect& area, qreal radius) {
    const int reach = int(std::ceil(radius));
    const QRect source = area & image.rect();
    const QRect grown = area.adjusted(-reach, -reach, reach, reach) & image.rect();
    if (radius <= 0 || source.isEmpty())
        return;
    const int width = grown.width();
    const int height = grown.height();
    const int stride = width + 2;
    // Red ink over white keeps red at 255 and lowers green and blue alike by
    // its coverage. A pixel's distance from the ink's edge, from its centre,
    // is about half a pixel less its coverage; paper, the border and ink
    // outside `area` are far until measured.
    std::vector<Distance> distance(size_t(stride) * (height + 2), Far);
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        Distance* out = distance.data() + size_t(y - grown.top() + 1) * stride + 1 - grown.left();
        for (int x = source.left(); x <= source.right(); ++x) {
            const int cover = 255 - qGreen(row[x]);
            out[x] = cover > 0 ? Distance(2 * Inside - ((cover + Unit / 2) >> 4)) : Far;
        }
    }
    // Pixels up to the radius and half a pixel beyond the ink's edge take ink.
    std::vector<Distance> next = distance;
    for (int i = 0; i < int(std::ceil(radius + 0.5)); ++i) {
        step(distance, next, stride, width, height);
        distance.swap(next);
    }
    // A pixel this far from the ink or nearer is covered in full, and one a
    // pixel further not at all.
    const int full = int(std::lround((radius - 0.5) * Unit)) + Inside;
    for (int y = grown.top(); y <= grown.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const Distance* in =
            distance.data() + size_t(y - grown.top() + 1) * stride + 1 - grown.left();
        for (int x = grown.left(); x <= grown.right(); ++x) {
            const int beyond = std::clamp(in[x] - full, 0, Unit);
            const int paper = std::min(qGreen(row[x]), (beyond * 255) >> 4);
            row[x] = qRgb(255, paper, paper);
        }
    }
}
