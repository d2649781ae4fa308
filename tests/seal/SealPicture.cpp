/*
 * Reads a rendered seal back from its pixels. The constructor flood-fills from the picture's
 * border to mark the ring once, and every query after it reads the image through ink, coverage and
 * character, so queries can be made in any order. Boxes, centres, widths and row runs locate the
 * characters, strokeWidth takes a length-weighted quantile of their stroke widths, and faintShare
 * measures ink that lies far from any dark pixel.
 */
#include "tests/seal/SealPicture.h"

#include <algorithm>
#include <cmath>

namespace sealpicture {

// m_ring is sized from m_width and m_height, which works because the header declares both before
// it.
SealPicture::SealPicture(const QImage& seal)
    : m_seal(seal.convertToFormat(QImage::Format_RGB32)), m_width(seal.width()),
      m_height(seal.height()), m_ring(size_t(m_width) * m_height, false) {
    std::vector<QPoint> stack;
    // Marking a pixel before pushing it puts each ink pixel on the stack at most once.
    const auto reach = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height && !m_ring[index(x, y)] && ink(x, y)) {
            m_ring[index(x, y)] = true;
            stack.emplace_back(x, y);
        }
    };
    for (int x = 0; x < m_width; ++x) {
        reach(x, 0);
        reach(x, m_height - 1);
    }
    for (int y = 0; y < m_height; ++y) {
        reach(0, y);
        reach(m_width - 1, y);
    }
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // All eight neighbours are tried, so ink joined to the ring only at a corner joins it too.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                reach(p.x() + dx, p.y() + dy);
    }
}

bool SealPicture::ink(int x, int y) const {
    return (m_seal.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

double SealPicture::coverage(int x, int y) const {
    // Only green is read: along the shades from white to red it falls from 255 to 0, so green 64
    // gives (255 - 64) / 255, about 0.75.
    return (255 - qGreen(m_seal.pixel(x, y))) / 255.0;
}

double SealPicture::ringDepth() const {
    const double a = m_width / 2.0;
    const double b = m_height / 2.0;
    double depth = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!m_ring[index(x, y)])
                continue;
            // Pixel centres in units of the half-axes, where the ellipse itself has hypot 1: in a
            // 90 by 90 picture, pixel (44, 4) gives u about -0.01 and v = -0.9, so a depth of
            // about 0.1 × 45 = 4.5 pixels. Ring pixels outside the ellipse give negative values
            // and lose to the starting 0, which is also the result when there is no ring.
            const double u = (x + 0.5 - a) / a;
            const double v = (y + 0.5 - b) / b;
            depth = std::max(depth, (1 - std::hypot(u, v)) * std::min(a, b));
        }
    }
    return depth;
}

int SealPicture::characterPixels() const {
    int count = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            count += character(x, y) ? 1 : 0;
    return count;
}

QRect SealPicture::characterBox(int top, int bottom) const {
    // A negative bottom means the last row; rows are inclusive, and the box stays null when they
    // hold no character ink.
    if (bottom < 0)
        bottom = m_height - 1;
    QRect box;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < m_width; ++x)
            if (character(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

QPointF SealPicture::characterCentre(int top, int bottom) const {
    double sum = 0;
    QPointF centre;
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (character(x, y)) {
                const double c = coverage(x, y);
                centre += c * QPointF(x + 0.5, y + 0.5);
                sum += c;
            }
        }
    }
    return sum > 0 ? centre / sum : QPointF();
}

int SealPicture::characterWidth(int y) const {
    int left = m_width;
    int right = -1;
    for (int x = 0; x < m_width; ++x) {
        // Anti-aliased pixels under half coverage don't widen the row; a row without any gives 0.
        if (character(x, y) && coverage(x, y) >= 0.5) {
            left = std::min(left, x);
            right = x;
        }
    }
    return right < 0 ? 0 : right - left + 1;
}

std::vector<std::pair<int, int>> SealPicture::characterRows() const {
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < m_height; ++y) {
        bool any = false;
        for (int x = 0; x < m_width && !any; ++x)
            any = character(x, y);
        if (!any)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

double SealPicture::strokeWidth(double share) const {
    // Each character pixel gets the coverage summed over its whole horizontal run and over its
    // whole vertical run.
    std::vector<double> across(size_t(m_width) * m_height, 0);
    std::vector<double> down(across.size(), 0);
    // Sums of coverage over each run of character ink, along rows and columns.
    const auto runs = [&](bool alongRows, std::vector<double>& sums) {
        const int lines = alongRows ? m_height : m_width;
        const int span = alongRows ? m_width : m_height;
        for (int line = 0; line < lines; ++line) {
            int i = 0;
            while (i < span) {
                const auto at = [&](int k) {
                    return alongRows ? QPoint(k, line) : QPoint(line, k);
                };
                if (!character(at(i).x(), at(i).y())) {
                    ++i;
                    continue;
                }
                const int start = i;
                double sum = 0;
                for (; i < span && character(at(i).x(), at(i).y()); ++i)
                    sum += coverage(at(i).x(), at(i).y());
                for (int k = start; k < i; ++k)
                    sums[index(at(k).x(), at(k).y())] = sum;
            }
        }
    };
    runs(true, across);
    runs(false, down);
    // Each pixel weighs its coverage over its stroke's width: a stroke
    // weighs as much as it is long, however wide.
    std::vector<std::pair<double, double>> widths; // width, weight
    double total = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // The shorter run is the width: a fully covered bar 3 rows tall and 20 long has across
            // 20 and down 3, so width 3, and its 60 pixels weigh 1/3 each, 20 in all, which is its
            // length.
            const double width = std::min(across[index(x, y)], down[index(x, y)]);
            if (character(x, y) && width > 0) {
                const double weight = coverage(x, y) / width;
                widths.emplace_back(width, weight);
                total += weight;
            }
        }
    }
    // Sorted by width, the running weight gives a weighted quantile: share 0.5 returns the median
    // width by stroke length. Without character ink the loop never runs and 0 is returned.
    std::sort(widths.begin(), widths.end());
    double sum = 0;
    for (const auto& [width, weight] : widths) {
        sum += weight;
        if (sum >= share * total)
            return width;
    }
    return 0;
}

} // namespace sealpicture

namespace sealpicture {

// The 3 by 3 block includes the pixel itself, so a pixel covered 0.75 or more is never faint, and
// places outside the picture count as not strong. No character ink gives 0.
double SealPicture::faintShare() const {
    const auto strong = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < m_width && y < m_height && character(x, y) &&
               coverage(x, y) >= 0.75;
    };
    double faint = 0;
    double total = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (!character(x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = strong(x + dx, y + dy);
            total += coverage(x, y);
            faint += near ? 0 : coverage(x, y);
        }
    }
    return total > 0 ? faint / total : 0;
}

} // namespace sealpicture
