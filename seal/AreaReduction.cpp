#include "seal/AreaReduction.h"

#include "seal/AreaSumKernels.h"

#include <algorithm>
#include <vector>

using area::AxisWeights;
using area::Channels;

namespace {

// Rows of the box as byte rows of `box.width()` pixels, white where the box leaves the source.
class BoxRows {
public:
    BoxRows(const QImage& source, const QRect& box)
        : m_source(source), m_box(box), m_inside(box & source.rect()),
          m_white(std::size_t(box.width()) * Channels, 0xFF) {
        if (m_inside.width() != box.width())
            m_padded[0] = m_padded[1] = m_white;
    }

    // Row `y` of the box, counted from its top. A row partly outside the source is copied into
    // buffer `slot` (0 or 1), and is valid until the next call for that slot.
    const uchar* row(int y, int slot) {
        const int sourceY = m_box.top() + y;
        if (m_inside.isEmpty() || sourceY < m_inside.top() || sourceY > m_inside.bottom())
            return m_white.data();
        const uchar* line =
            m_source.constScanLine(sourceY) + std::size_t(m_inside.left()) * Channels;
        std::vector<uchar>& padded = m_padded[slot];
        if (padded.empty())
            return line;
        std::copy_n(line, std::size_t(m_inside.width()) * Channels,
                    padded.data() + std::size_t(m_inside.left() - m_box.left()) * Channels);
        return padded.data();
    }

private:
    const QImage& m_source;
    QRect m_box;
    QRect m_inside;
    std::vector<uchar> m_white;
    std::vector<uchar> m_padded[2]; // rows partly outside the source, white around them
};

} // namespace

QImage reduceArea(const QImage& source, const QRect& box, const QSize& target, AreaSums sums) {
    Q_ASSERT(source.depth() == 32);
    if (box.isEmpty() || target.isEmpty())
        return {};
    const area::Kernels& kernels = area::kernelsFor(sums);
    QImage result(target, source.format());
    const AxisWeights across(box.width(), target.width());
    const AxisWeights down(box.height(), target.height());
    const std::size_t rowBytes = std::size_t(box.width()) * Channels;
    // Every target pixel weighs box width × box height units in all.
    const double scale = 1.0 / (double(box.width()) * double(box.height()));

    BoxRows rows(source, box);
    // Room for the source columns past the box that the last target pixels' weights of 0 reach.
    std::vector<qint32> columnSums(rowBytes + std::size_t(across.span) * Channels);
    for (int y = 0; y < target.height(); ++y) {
        std::fill(columnSums.begin(), columnSums.end(), 0);
        const int first = down.first[std::size_t(y)];
        const int* weight = down.weights(y);
        // The rows under the target row, two at a time; an odd one goes with itself, at no
        // weight. Past them the weights are 0.
        const int count = std::min(down.span, box.height() - first);
        for (int i = 0; i < count && weight[i] > 0; i += 2) {
            const uchar* a = rows.row(first + i, 0);
            const bool pair = i + 1 < count;
            const uchar* b = pair ? rows.row(first + i + 1, 1) : a;
            kernels.addRowPair(columnSums.data(), a, weight[i], b, pair ? weight[i + 1] : 0,
                               rowBytes);
        }
        kernels.reduceRow(columnSums.data(), across, scale, result.scanLine(y));
    }
    return result;
}
