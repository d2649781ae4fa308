#include "seal/AreaReduction.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int Channels = 4; // bytes of a pixel, each averaged on its own

// The source pixels under each target pixel along one axis, with their weights. Lengths are
// counted in units of 1 / (source size × target size) of the axis: a source pixel is `target`
// units long and a target pixel `source` units, so every overlap is a whole number and the
// weights of one target pixel add up to the source size.
struct AxisWeights {
    std::vector<int> first;  // the first source pixel under each target pixel
    std::vector<int> offset; // where its weights start in `weight`, and one past the last
    std::vector<int> weight; // the overlaps, source pixel by source pixel

    AxisWeights(int source, int target) {
        first.reserve(size_t(target));
        offset.reserve(size_t(target) + 1);
        for (int t = 0; t < target; ++t) {
            const qint64 begin = qint64(t) * source;
            const qint64 end = begin + source;
            const int from = int(begin / target);
            const int to = int((end + target - 1) / target); // one past the last
            first.push_back(from);
            offset.push_back(int(weight.size()));
            for (int i = from; i < to; ++i) {
                const qint64 lower = std::max(begin, qint64(i) * target);
                const qint64 upper = std::min(end, qint64(i + 1) * target);
                weight.push_back(int(upper - lower));
            }
        }
        offset.push_back(int(weight.size()));
    }

    int count(int t) const { return offset[size_t(t) + 1] - offset[size_t(t)]; }
    const int* weights(int t) const { return weight.data() + offset[size_t(t)]; }
};

// Rows of the box as byte rows of `box.width()` pixels, white where the box leaves the source.
class BoxRows {
public:
    BoxRows(const QImage& source, const QRect& box)
        : m_source(source), m_box(box), m_inside(box & source.rect()),
          m_white(size_t(box.width()) * Channels, 0xFF) {
        if (m_inside.width() != box.width())
            m_padded = m_white;
    }

    // Row `y` of the box, counted from its top.
    const uchar* row(int y) {
        const int sourceY = m_box.top() + y;
        if (m_inside.isEmpty() || sourceY < m_inside.top() || sourceY > m_inside.bottom())
            return m_white.data();
        const uchar* line = m_source.constScanLine(sourceY) + size_t(m_inside.left()) * Channels;
        if (m_padded.empty())
            return line;
        std::copy_n(line, size_t(m_inside.width()) * Channels,
                    m_padded.data() + size_t(m_inside.left() - m_box.left()) * Channels);
        return m_padded.data();
    }

private:
    const QImage& m_source;
    QRect m_box;
    QRect m_inside;
    std::vector<uchar> m_white;
    std::vector<uchar> m_padded; // a row partly outside the source, white around it
};

// Adds `weight` × each byte of `row` to `sums`. A plain loop the compiler widens.
void addWeighted(quint32* sums, const uchar* row, quint32 weight, size_t count) {
    for (size_t i = 0; i < count; ++i)
        sums[i] += weight * row[i];
}

// Divides by `divisor` rounding to the nearest whole number: through a multiplication by the
// reciprocal, then set right by what is left over.
class Divider {
public:
    explicit Divider(quint64 divisor) : m_divisor(divisor), m_reciprocal(1.0 / double(divisor)) {}

    uchar rounded(quint64 sum) const {
        const quint64 n = sum + m_divisor / 2;
        auto q = quint64(double(n) * m_reciprocal);
        if (q * m_divisor > n)
            --q;
        else if (n - q * m_divisor >= m_divisor)
            ++q;
        return uchar(std::min<quint64>(q, 255));
    }

private:
    quint64 m_divisor;
    double m_reciprocal;
};

// Sums each byte over the source columns under each target pixel of one row of column sums,
// and writes the averages.
template <typename Sum>
void reduceRow(const quint32* columnSums, const AxisWeights& across, const Divider& divider,
               uchar* out) {
    const int width = int(across.first.size());
    for (int x = 0; x < width; ++x) {
        Sum sum[Channels] = {};
        const quint32* column = columnSums + size_t(across.first[size_t(x)]) * Channels;
        const int* weight = across.weights(x);
        for (int i = 0, n = across.count(x); i < n; ++i, column += Channels) {
            for (int c = 0; c < Channels; ++c)
                sum[c] += Sum(weight[i]) * column[c];
        }
        for (int c = 0; c < Channels; ++c)
            out[size_t(x) * Channels + size_t(c)] = divider.rounded(sum[c]);
    }
}

} // namespace

QImage reduceArea(const QImage& source, const QRect& box, const QSize& target) {
    Q_ASSERT(source.depth() == 32);
    if (box.isEmpty() || target.isEmpty())
        return {};
    QImage result(target, source.format());
    const AxisWeights across(box.width(), target.width());
    const AxisWeights down(box.height(), target.height());
    const size_t rowBytes = size_t(box.width()) * Channels;
    // Every target pixel weighs box width × box height units in all; a byte sums to 255 times
    // that at most.
    const quint64 total = quint64(box.width()) * quint64(box.height());
    const Divider divider(total);
    const bool narrow = total * 255 <= 0xFFFFFFFFull;

    BoxRows rows(source, box);
    std::vector<quint32> columnSums(rowBytes);
    for (int y = 0; y < target.height(); ++y) {
        std::fill(columnSums.begin(), columnSums.end(), 0u);
        const int first = down.first[size_t(y)];
        const int* weight = down.weights(y);
        for (int i = 0, n = down.count(y); i < n; ++i)
            addWeighted(columnSums.data(), rows.row(first + i), quint32(weight[i]), rowBytes);
        uchar* out = result.scanLine(y);
        if (narrow)
            reduceRow<quint32>(columnSums.data(), across, divider, out);
        else
            reduceRow<quint64>(columnSums.data(), across, divider, out);
    }
    return result;
}
