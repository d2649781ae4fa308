#include "tests/seal/InkComponents.h"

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
            if (!ink(x, y) || at(x, y) >= 0)
                continue;
            const int label = int(m_components.size());
            Component component;
            component.box = QRect(x, y, 1, 1);
            component.nearest = 1e9;
            std::deque<QPoint> open{QPoint(x, y)};
            m_labels[std::size_t(y) * m_width + x] = label;
            while (!open.empty()) {
                const QPoint p = open.front();
                open.pop_front();
                ++component.pixels;
                component.box |= QRect(p, QSize(1, 1));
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
    if (m_seal.hasAlphaChannel() && qAlpha(pixel) < 255)
        return qAlpha(pixel) > 0;
    return (pixel & 0xFFFFFFu) != 0xFFFFFFu;
}

bool InkComponents::enclosed(int x, int y) const {
    std::vector<bool> seen(m_labels.size(), false);
    std::deque<QPoint> open{QPoint(x, y)};
    seen[std::size_t(y) * m_width + x] = true;
    while (!open.empty()) {
        const QPoint p = open.front();
        open.pop_front();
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
