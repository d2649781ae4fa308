#include "seal/OvalRoom.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels of the finished picture between a character and the oval: one of
// clear paper and one that the two may share with it.
constexpr qreal PaperPixels = 2;
// Working-image pixels the smoothed edges of the ink and the oval take, and
// by which the drawn ink may differ from the outlines.
constexpr qreal EdgePixels = 2;

} // namespace

OvalRoom::OvalRoom(const SealBox& box, qreal pixel)
    : m_a(box.width() / 2.0 - OvalPenWidth), m_b(box.height() / 2.0 - OvalPenWidth),
      m_middle((box.top + box.bottom) / 2.0), m_pixel(pixel) {}

qreal OvalRoom::across(qreal top, qreal bottom) const {
    const qreal e = std::max(std::abs(top - m_middle), std::abs(bottom - m_middle));
    if (e >= m_b)
        return 0;
    // Paper is counted in the picture's pixels, which touch corner to corner
    // as well: a gap along a slant must be wider than one along a row or a
    // column, by as much as the slant's longer side falls short of it.
    const qreal nx = m_a * std::sqrt(1 - (e / m_b) * (e / m_b)) / (m_a * m_a);
    const qreal ny = e / (m_b * m_b);
    const qreal slant = std::sqrt(nx * nx + ny * ny) / std::max(nx, ny);
    const qreal margin = EdgePixels + PaperPixels * m_pixel * slant;
    const qreal b = m_b - margin;
    if (e >= b)
        return 0;
    return std::max(0.0, (m_a - margin) * std::sqrt(1 - (e / b) * (e / b)));
}
