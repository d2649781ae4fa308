#include "seal/OutlineFill.h"

#include "seal/InkBlend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far a flattened curve may stray from the curve, in pixels.
constexpr double Tolerance = 1.0 / 8;

// Signed areas of the outline's edges, cell by cell, over an area of the image: summed along a
// row from its left, they give how much of each pixel the outline encloses, and which way round.
class EdgeAreas {
public:
    explicit EdgeAreas(const QRect& area)
        : m_area(area), m_stride(area.width() + 2),
          m_cells(std::size_t(m_stride) * std::size_t(area.height()), 0.0f) {}

    const QRect& area() const { return m_area; }

    // An edge from p to q, in image coordinates; one that runs up counts against one that runs
    // down. The part left of the area counts as lying on its left edge, the part right of it
    // as lying past its right edge.
    void edge(QPointF p, QPointF q) {
        p -= m_area.topLeft();
        q -= m_area.topLeft();
        const double width = m_area.width();
        // Split where the edge crosses the area's left and right sides, in the order it meets
        // them, and bring the parts outside onto them.
        const bool rightward = p.x() < q.x();
        for (const double side : {rightward ? 0.0 : width, rightward ? width : 0.0}) {
            if ((p.x() < side) != (q.x() < side) && p.x() != side && q.x() != side) {
                const double t = (side - p.x()) / (q.x() - p.x());
                const QPointF cut(side, p.y() + t * (q.y() - p.y()));
                edge(p, cut, width);
                p = cut;
            }
        }
        edge(p, q, width);
    }

    // Each pixel's cover, 0 to 255: the areas summed along its row, their size taken up to 1
    // whichever way round (the non-zero rule). Row `y` of the area into `covers`.
    void coversOfRow(int y, std::vector<int>& covers) const {
        const float* row = m_cells.data() + std::size_t(y) * std::size_t(m_stride);
        float sum = 0;
        for (int x = 0; x < m_area.width(); ++x) {
            sum += row[x];
            covers[std::size_t(x)] = std::min(int(std::abs(sum) * 256), 255);
        }
    }

private:
    // An edge that lies within the area's columns, or on its sides.
    void edge(QPointF p, QPointF q, double width) {
        const auto clampX = [width](double x) { return std::clamp(x, 0.0, width); };
        double x0 = clampX(p.x());
        double y0 = p.y();
        double x1 = clampX(q.x());
        double y1 = q.y();
        if (y0 == y1)
            return;
        float direction = 1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            direction = -1;
        }
        const double dxdy = (x1 - x0) / (y1 - y0);
        const int first = std::max(0, int(std::floor(y0)));
        const int last = std::min(m_area.height(), int(std::ceil(y1))); // one past
        double x = x0 + (std::max(y0, double(first)) - y0) * dxdy;
        for (int y = first; y < last; ++y) {
            const double dy = std::min(y + 1.0, y1) - std::max(double(y), y0);
            const double xNext = x + dxdy * dy;
            addRowPart(y, x, xNext, float(dy) * direction);
            x = xNext;
        }
    }

    // The part of an edge within row `y`, from x to xNext, `d` high (negative when it runs up):
    // each cell it crosses takes the share of d to its right within the cell, and the cell after
    // the rest.
    void addRowPart(int y, double x, double xNext, float d) {
        float* row = m_cells.data() + std::size_t(y) * std::size_t(m_stride);
        const double left = std::min(x, xNext);
        const double right = std::max(x, xNext);
        const double leftFloor = std::floor(left);
        const int leftCell = int(leftFloor);
        const int rightCell = int(std::ceil(right));
        if (rightCell <= leftCell + 1) {
            const float middle = float(0.5 * (x + xNext) - leftFloor);
            row[leftCell] += d - d * middle;
            row[leftCell + 1] += d * middle;
            return;
        }
        const float perX = float(1 / (right - left));
        const float leftPart = float(left - leftFloor);
        const float firstArea = 0.5f * perX * (1 - leftPart) * (1 - leftPart);
        const float rightPart = float(right - rightCell + 1);
        const float lastArea = 0.5f * perX * rightPart * rightPart;
        row[leftCell] += d * firstArea;
        if (rightCell == leftCell + 2) {
            row[leftCell + 1] += d * (1 - firstArea - lastArea);
        } else {
            const float secondArea = perX * (1.5f - leftPart);
            row[leftCell + 1] += d * (secondArea - firstArea);
            for (int cell = leftCell + 2; cell < rightCell - 1; ++cell)
                row[cell] += d * perX;
            const float beforeLast = secondArea + float(rightCell - leftCell - 3) * perX;
            row[rightCell - 1] += d * (1 - beforeLast - lastArea);
        }
        row[rightCell] += d * lastArea;
    }

    QRect m_area;
    int m_stride;
    std::vector<float> m_cells;
};

// The cubic curve from p0 through the controls p1 and p2 to p3 as edges, in pieces short enough
// that none strays more than Tolerance from it.
void addCurve(EdgeAreas& areas, QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    const QPointF bend1 = p0 - 2 * p1 + p2;
    const QPointF bend2 = p1 - 2 * p2 + p3;
    const double bend =
        std::max(std::hypot(bend1.x(), bend1.y()), std::hypot(bend2.x(), bend2.y()));
    const int pieces = std::clamp(int(std::ceil(std::sqrt(0.75 * bend / Tolerance))), 1, 1000);
    QPointF from = p0;
    for (int i = 1; i <= pieces; ++i) {
        const double t = double(i) / pieces;
        const double u = 1 - t;
        const QPointF to =
            u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
        areas.edge(from, to);
        from = to;
    }
}

} // namespace

QRect fillOutline(QImage& image, const QPainterPath& outline, const QTransform& transform,
                  QRgb colour) {
    const QRect area = transform.mapRect(outline.controlPointRect()).toAlignedRect() & image.rect();
    if (area.isEmpty() || outline.isEmpty())
        return {};
    EdgeAreas areas(area);
    const auto map = [&transform](qreal x, qreal y) {
        return QPointF(transform.m11() * x + transform.m21() * y + transform.dx(),
                       transform.m12() * x + transform.m22() * y + transform.dy());
    };
    QPointF start;
    QPointF current;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element element = outline.elementAt(i);
        const QPointF point = map(element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            areas.edge(current, start); // every figure is closed
            start = current = point;
            break;
        case QPainterPath::LineToElement:
            areas.edge(current, point);
            current = point;
            break;
        case QPainterPath::CurveToElement: {
            const QPainterPath::Element c2 = outline.elementAt(i + 1);
            const QPainterPath::Element end = outline.elementAt(i + 2);
            const QPointF to = map(end.x, end.y);
            addCurve(areas, current, point, map(c2.x, c2.y), to);
            current = to;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    areas.edge(current, start);

    int top = -1;
    int bottom = -1;
    int left = image.width();
    int right = -1;
    std::vector<int> covers(std::size_t(area.width()));
    for (int y = 0; y < area.height(); ++y) {
        areas.coversOfRow(y, covers);
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(area.top() + y)) + area.left();
        bool inked = false;
        for (int x = 0; x < area.width(); ++x) {
            const int cover = covers[std::size_t(x)];
            if (cover == 0)
                continue;
            row[x] =
                cover == 255 && qAlpha(colour) == 255 ? colour : blendInk(row[x], colour, cover);
            left = std::min(left, area.left() + x);
            right = std::max(right, area.left() + x);
            inked = true;
        }
        if (inked) {
            top = top < 0 ? area.top() + y : top;
            bottom = area.top() + y;
        }
    }
    if (top < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
