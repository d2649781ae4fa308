/*
 * Builds the rounded rectangle one row at a time as spans of included pixels. The region and the
 * outline are both derived from the same spans, so they cannot disagree. cornerInset answers for a
 * single row of the top band, and rows mirrors its answer onto the bottom band.
 */
#include "controls/RoundRectShape.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace roundrect {

namespace {

// How far row `y` of the top band (counted from the top or bottom edge)
// starts inside the corner ellipse ew × eh. All sums in doubled
// coordinates, so the pixel centres and the ellipse centre are integers.
int cornerInset(int y, int ew, int eh) {
    // In doubled coordinates, the centre of pixel row y is 2y + 1 and the ellipse centre is eh. A
    // row at or below that centre line is at full width.
    const std::int64_t dy = 2 * y + 1 - eh;
    if (dy >= 0)
        return 0;
    // The squares are 64-bit, because the products a2 × b2 would overflow int for large diameters.
    const std::int64_t a2 = std::int64_t(ew) * ew;
    const std::int64_t b2 = std::int64_t(eh) * eh;
    for (int x = 0; 2 * x + 1 < ew; ++x) {
        const std::int64_t dx = 2 * x + 1 - ew;
        // This is the ellipse test (dx/ew)² + (dy/eh)² ≤ 1 with both sides multiplied by a2·b2.
        // Example: ew = eh = 4, y = 0 gives dy = −3. At x = 0, dx = −3 and 288 > 256, so the pixel
        // is outside. At x = 1, dx = −1 and 160 ≤ 256, so the inset is 1.
        if (dx * dx * b2 + dy * dy * a2 <= a2 * b2)
            return x;
    }
    return (ew - 1) / 2;
}

} // namespace

std::vector<RowSpan> rows(int width, int height, int diameter) {
    std::vector<RowSpan> spans;
    if (width <= 0 || height <= 0)
        return spans;
    // The diameter is clamped separately to each side. A diameter under 2 in either direction
    // gives square corners.
    const int ew = std::clamp(diameter, 0, width);
    const int eh = std::clamp(diameter, 0, height);
    spans.reserve(height);
    for (int y = 0; y < height; ++y) {
        // Counting rows from the nearer edge makes the bottom corners mirror the top ones.
        const int fromEdge = std::min(y, height - 1 - y);
        const int inset = (ew < 2 || eh < 2) ? 0 : cornerInset(fromEdge, ew, eh);
        spans.push_back({inset, width - 1 - inset});
    }
    return spans;
}

QRegion region(int width, int height, int diameter) {
    QRegion shape;
    const std::vector<RowSpan> spans = rows(width, height, diameter);
    int y = 0;
    while (y < int(spans.size())) {
        int end = y + 1;
        // Rows with the same first pixel also have the same last pixel, because last is width − 1
        // − inset. A run of such rows therefore merges into a single rectangle.
        while (end < int(spans.size()) && spans[end].first == spans[y].first)
            ++end;
        shape += QRect(spans[y].first, y, spans[y].last - spans[y].first + 1, end - y);
        y = end;
    }
    return shape;
}

void drawOutline(QPainter& painter, int width, int height, int diameter, const QColor& color) {
    const std::vector<RowSpan> spans = rows(width, height, diameter);
    const auto inside = [&](int x, int y) {
        return y >= 0 && y < int(spans.size()) && x >= spans[y].first && x <= spans[y].last;
    };
    for (int y = 0; y < int(spans.size()); ++y) {
        int runStart = -1;
        // The loop runs one step past the last pixel so that an edge run reaching the end of the
        // span still gets filled.
        for (int x = spans[y].first; x <= spans[y].last + 1; ++x) {
            // A shape pixel counts as outline when any of its four neighbours lies outside the
            // shape or outside the rectangle.
            const bool edge = x <= spans[y].last && (!inside(x - 1, y) || !inside(x + 1, y) ||
                                                     !inside(x, y - 1) || !inside(x, y + 1));
            if (edge && runStart < 0)
                runStart = x;
            if (!edge && runStart >= 0) {
                painter.fillRect(QRect(runStart, y, x - runStart, 1), color);
                runStart = -1;
            }
        }
    }
}

} // namespace roundrect
