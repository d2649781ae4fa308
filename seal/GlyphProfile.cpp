#include "seal/GlyphProfile.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Pixels per cell of the picture that strokes and gaps are measured on.
constexpr int MeasureScale = 128;

// The least length below or at which `share` of the total weight lies, of
// weights kept by length.
qreal quantile(const std::vector<qreal>& weightByLength, qreal share) {
    qreal total = 0;
    for (const qreal weight : weightByLength)
        total += weight;
    qreal sum = 0;
    for (size_t length = 0; length < weightByLength.size(); ++length) {
        sum += weightByLength[length];
        if (total > 0 && sum >= share * total)
            return qreal(length);
    }
    return 0;
}

// For every pixel of `on` (a picture `width` pixels wide) that equals
// `value`, the length of its run of such pixels along its row or its column;
// with `closedOnly`, runs that touch the picture's edge count 0.
void runLengths(const std::vector<quint8>& on, int width, int height, bool alongRows, quint8 value,
                bool closedOnly, std::vector<int>& lengths) {
    const int lines = alongRows ? height : width;
    const int span = alongRows ? width : height;
    const auto index = [&](int line, int i) {
        return alongRows ? line * width + i : i * width + line;
    };
    for (int line = 0; line < lines; ++line) {
        int i = 0;
        while (i < span) {
            if (on[index(line, i)] != value) {
                ++i;
                continue;
            }
            const int start = i;
            while (i < span && on[index(line, i)] == value)
                ++i;
            const bool open = start == 0 || i == span;
            const int length = closedOnly && open ? 0 : i - start;
            for (int k = start; k < i; ++k)
                lengths[index(line, k)] = length;
        }
    }
}

} // namespace

GlyphProfile::GlyphProfile(const QPainterPath& outline) {
    if (outline.isEmpty() || outline.boundingRect().isEmpty())
        return;
    measureBands(outline);
    measureStrokes(outline);
}

void GlyphProfile::measureBands(const QPainterPath& outline) {
    const QRectF box = outline.boundingRect();
    m_inkTop = box.top();
    m_inkBottom = box.bottom();
    m_firstBand = int(std::floor(m_inkTop * BandsPerCell));
    const int last = int(std::floor(m_inkBottom * BandsPerCell));
    m_halfWidths.fill(0, last - m_firstBand + 1);
    const auto reach = [&](QPointF point, int band) {
        const int i = std::clamp(band - m_firstBand, 0, int(m_halfWidths.size()) - 1);
        m_halfWidths[i] = std::max(m_halfWidths[i], float(std::abs(point.x())));
    };
    // The outline's farthest reach within a band lies at a corner of the
    // outline or where an edge crosses the band's top or bottom.
    for (const QPolygonF& polygon : outline.toSubpathPolygons()) {
        for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[i + 1];
            const int bandA = int(std::floor(a.y() * BandsPerCell));
            const int bandB = int(std::floor(b.y() * BandsPerCell));
            reach(a, bandA);
            reach(b, bandB);
            for (int band = std::min(bandA, bandB) + 1; band <= std::max(bandA, bandB); ++band) {
                const qreal y = qreal(band) / BandsPerCell;
                const QPointF cross(a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()), y);
                reach(cross, band - 1);
                reach(cross, band);
            }
        }
    }
    const qsizetype count = m_halfWidths.size();
    std::vector<bool> outermost(size_t(count), false);
    float fromTop = 0;
    float fromBottom = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (m_halfWidths[i] > fromTop) {
            fromTop = m_halfWidths[i];
            outermost[size_t(i)] = true;
        }
        const qsizetype j = count - 1 - i;
        if (m_halfWidths[j] > fromBottom) {
            fromBottom = m_halfWidths[j];
            outermost[size_t(j)] = true;
        }
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (outermost[size_t(i)])
            m_outermost.append(int(i));
    }
    m_widest = std::max(fromTop, fromBottom);
}

void GlyphProfile::measureStrokes(const QPainterPath& outline) {
    const QRectF box = outline.boundingRect();
    const int width = int(std::ceil(box.width() * MeasureScale)) + 2;
    const int height = int(std::ceil(box.height() * MeasureScale)) + 2;
    // Pixels whose centres the outline covers: half covered or more.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(1, 1);
    painter.scale(MeasureScale, MeasureScale);
    painter.translate(-box.topLeft());
    painter.fillPath(outline, Qt::white);
    painter.end();

    std::vector<quint8> ink(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x)
            ink[size_t(y) * width + x] = qGreen(row[x]) >= 128 ? 1 : 0;
    }
    std::vector<int> across(ink.size());
    std::vector<int> down(ink.size());

    // A stroke is as wide as the shorter of its runs across and down; each
    // pixel counts 1 / width, so that every stroke weighs by its length.
    runLengths(ink, width, height, true, 1, false, across);
    runLengths(ink, width, height, false, 1, false, down);
    std::vector<qreal> strokes(size_t(std::max(width, height)) + 1, 0);
    for (size_t i = 0; i < ink.size(); ++i) {
        if (ink[i]) {
            const int w = std::min(across[i], down[i]);
            strokes[size_t(w)] += 1.0 / w;
        }
    }
    m_thinStroke = quantile(strokes, 0.25) / MeasureScale;

    // Gaps: runs of paper with ink at both ends; each pixel counts alike.
    runLengths(ink, width, height, true, 0, true, across);
    runLengths(ink, width, height, false, 0, true, down);
    std::vector<qreal> gaps(strokes.size(), 0);
    bool anyGap = false;
    for (size_t i = 0; i < ink.size(); ++i) {
        if (ink[i])
            continue;
        const int a = across[i];
        const int d = down[i];
        const int w = a && d ? std::min(a, d) : std::max(a, d);
        if (w > 0) {
            gaps[size_t(w)] += 1;
            anyGap = true;
        }
    }
    if (anyGap)
        m_narrowGap = quantile(gaps, 0.25) / MeasureScale;
}
