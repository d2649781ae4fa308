#pragma once

#include <QList>

class QPainterPath;

// What the column's fitting needs to know of one character's outline, in
// cell units: a full-width character's cell is the square from (-0.5, 0) to
// (0.5, 1), x measured from the column's centre line, y down from the cell's
// top.
class GlyphProfile {
public:
    // Rows of the profile per cell height.
    static constexpr int BandsPerCell = 48;

    GlyphProfile() = default;
    explicit GlyphProfile(const QPainterPath& outline);

    bool hasInk() const { return !m_halfWidths.isEmpty(); }
    qreal inkTop() const { return m_inkTop; }
    qreal inkBottom() const { return m_inkBottom; }

    // Bands of height 1 / BandsPerCell; band i covers y from
    // (firstBand() + i) / BandsPerCell. Each holds how far the outline reaches
    // from the centre line, to either side, within the band.
    int firstBand() const { return m_firstBand; }
    const QList<float>& halfWidths() const { return m_halfWidths; }
    // The farthest any band reaches.
    qreal widest() const { return m_widest; }
    // The bands, in order, that reach further than every band above them or
    // every band below them: only these can touch a curve that narrows
    // towards the top and the bottom before the others do.
    const QList<int>& outermostBands() const { return m_outermost; }

    // Width of the outline's thin strokes (a quarter of the strokes' length is
    // thinner), and of its narrow gaps between strokes (a tenth of the gaps'
    // length is narrower; 1 when there are none).
    qreal thinStroke() const { return m_thinStroke; }
    qreal narrowGap() const { return m_narrowGap; }

private:
    void measureBands(const QPainterPath& outline);
    void measureStrokes(const QPainterPath& outline);

    qreal m_inkTop = 0;
    qreal m_inkBottom = 0;
    int m_firstBand = 0;
    QList<float> m_halfWidths;
    QList<int> m_outermost;
    qreal m_widest = 0;
    qreal m_thinStroke = 0;
    qreal m_narrowGap = 1;
};
