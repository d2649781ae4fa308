/*
 * Labels a seal picture's ink into 8-connected pieces by breadth-first flood fill. For each piece
 * it records the box, the pixel count, the nearest and farthest pixel-centre distances from the
 * picture's centre, and whether it touches the edge. The label grid filled by the constructor
 * backs at(), which strokeWidth() relies on. enclosed() floods paper instead, and strokeWidth()
 * measures one labelled piece with a chamfer distance transform.
 */
#include "tests/seal/InkComponents.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

constexpr int Neighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                  {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

} // namespace

InkComponents::InkComponents(const QImage& seal)
    : m_seal(seal.convertToFormat(QImage::Format_ARGB32)), m_width(seal.width()),
      m_height(seal.height()), m_labels(std::size_t(m_width) * m_height, -1) {
    const QPointF middle = centre();
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // A pixel that already has a label belongs to a piece found from an earlier seed.
            if (!ink(x, y) || at(x, y) >= 0)
                continue;
            const int label = int(m_components.size());
            Component component;
            component.box = QRect(x, y, 1, 1);
            // Starts above any real distance, so the first pixel sets it.
            component.nearest = 1e9;
            std::deque<QPoint> open{QPoint(x, y)};
            // Pixels are labelled when queued, not when taken, so no pixel is queued twice.
            m_labels[std::size_t(y) * m_width + x] = label;
            while (!open.empty()) {
                const QPoint p = open.front();
                open.pop_front();
                ++component.pixels;
                component.box |= QRect(p, QSize(1, 1));
                // Measured to the pixel's centre: pixel (0, 0) of a 496-pixel picture lies
                // hypot(247.5, 247.5), about 350, from the centre (248, 248).
                const double distance =
                    std::hypot(p.x() + 0.5 - middle.x(), p.y() + 0.5 - middle.y());
                component.nearest = std::min(component.nearest, distance);
                component.farthest = std::max(component.farthest, distance);
                if (p.x() == 0 || p.y() == 0 || p.x() == m_width - 1 || p.y() == m_height - 1)
                    component.touchesEdge = true;
                for (const auto& n : Neighbours) {
                    const int nx = p.x() + n[0];
                    const int ny = p.y() + n[1];
                    if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height || !ink(nx, ny) ||
                        at(nx, ny) >= 0)
                        continue;
                    m_labels[std::size_t(ny) * m_width + nx] = label;
                    open.push_back(QPoint(nx, ny));
                }
            }
            m_components.push_back(component);
        }
    }
}

bool InkComponents::ink(int x, int y) const {
    const QRgb pixel = reinterpret_cast<const QRgb*>(m_seal.constScanLine(y))[x];
    // A partly clear pixel is ink if any alpha remains; an opaque pixel is ink unless it is pure
    // white.
    if (m_seal.hasAlphaChannel() && qAlpha(pixel) < 255)
        return qAlpha(pixel) > 0;
    return (pixel & 0xFFFFFFu) != 0xFFFFFFu;
}

bool InkComponents::enclosed(int x, int y) const {
    std::vector<bool> seen(m_labels.size(), false);
    std::deque<QPoint> open{QPoint(x, y)};
    // The start is not checked for ink; the caller passes paper.
    seen[std::size_t(y) * m_width + x] = true;
    while (!open.empty()) {
        const QPoint p = open.front();
        open.pop_front();
        // An edge pixel returns before its neighbours are looked at, so neighbour indices never
        // fall outside the picture.
        if (p.x() == 0 || p.y() == 0 || p.x() == m_width - 1 || p.y() == m_height - 1)
            return false;
        for (const auto& n : Neighbours) {
            const int nx = p.x() + n[0];
            const int ny = p.y() + n[1];
            const std::size_t i = std::size_t(ny) * m_width + nx;
            if (ink(nx, ny) || seen[i])
                continue;
            seen[i] = true;
            open.push_back(QPoint(nx, ny));
        }
    }
    return true;
}

bool InkComponents::halfCovered(int x, int y) const {
    const QRgb pixel = reinterpret_cast<const QRgb*>(m_seal.constScanLine(y))[x];
    if (m_seal.hasAlphaChannel() && qAlpha(pixel) < 255)
        return qAlpha(pixel) >= 128;
    return qGreen(pixel) < 128;
}

double InkComponents::strokeWidth(int index) const {
    // Chamfer distances to paper, 5 a step across or down and 7 a diagonal one, in two passes.
    const QRect box = m_components[std::size_t(index)].box.adjusted(-1, -1, 1, 1);
    const int w = box.width();
    const int h = box.height();
    const auto inside = [&](int x, int y) {
        const int px = box.left() + x;
        const int py = box.top() + y;
        return px >= 0 && py >= 0 && px < m_width && py < m_height && at(px, py) == index &&
               halfCovered(px, py);
    };
    std::vector<int> distance(std::size_t(w) * h, 0);
    const auto d = [&](int x, int y) -> int& { return distance[std::size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d(x, y) = inside(x, y) ? 1 << 20 : 0;
    // The forward pass carries distances from above and from the left; the backward pass carries
    // them from below and from the right.
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            d(x, y) = std::min({d(x, y), d(x - 1, y) + 5, d(x, y - 1) + 5, d(x - 1, y - 1) + 7,
                                d(x + 1, y - 1) + 7});
    for (int y = h - 2; y > 0; --y)
        for (int x = w - 2; x > 0; --x)
            d(x, y) = std::min({d(x, y), d(x + 1, y) + 5, d(x, y + 1) + 5, d(x + 1, y + 1) + 7,
                                d(x - 1, y + 1) + 7});
    std::vector<int> ridge;
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            if (d(x, y) == 0)
                continue;
            // A ridge pixel is no lower than any of its eight neighbours.
            bool highest = true;
            for (const auto& n : Neighbours)
                highest = highest && d(x + n[0], y + n[1]) <= d(x, y);
            if (highest)
                ridge.push_back(d(x, y));
        }
    }
    if (ridge.empty())
        return 0;
    // Takes the median ridge value with a partial sort; a stroke 3 pixels wide has middle value
    // 10, which gives 2 * 10 / 5 - 1 = 3.
    std::nth_element(ridge.begin(), ridge.begin() + ridge.size() / 2, ridge.end());
    // A stroke n pixels wide has its middle pixel (n + 1) / 2 steps from paper.
    return 2 * ridge[ridge.size() / 2] / 5.0 - 1;
}
