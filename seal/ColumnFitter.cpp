#include "seal/ColumnFitter.h"

#include "seal/OvalRoom.h"

#include <algorithm>
#include <cmath>

namespace {

// The highest row the column starts at.
constexpr int LeastColumnTop = 20;
// Share of the picture's height the name's ink keeps, where the oval's
// factors allow it; a little above what must hold, for the rows that the
// drawing inks differently from the outlines.
constexpr qreal FullSpan = 0.82;
// Least narrowing a character is left with before the column moves further
// down the seal than FullSpan allows.
constexpr qreal AcceptableSqueeze = 0.8;
// Narrowing that counts as the least that can be had.
constexpr qreal SqueezeTolerance = 0.02;
// Ink less high than this share of its cells is flat.
constexpr qreal FlatShare = 2.0 / 3.0;
// Strokes thinner than this many pixels of the finished picture look faint.
constexpr qreal LeastStrokePixels = 2.0;
// The width of the brush face's thin strokes, in cells: characters drawn
// thinner than the brush are thickened to it.
constexpr qreal BrushStroke = 0.045;
// Share of a character's narrow gaps that thickening may close.
constexpr qreal GapShare = 0.6;
// Pixels of thickening too few to show in the finished picture.
constexpr qreal LeastThickening = 0.3;

} // namespace

ColumnFitter::ColumnFitter(const NameColumn& column, int cellHeight, int sealHeight,
                           int workingSize)
    : m_cell(cellHeight), m_sealHeight(sealHeight), m_workingSize(workingSize),
      m_length(column.size()) {
    for (const CharacterGlyphs& glyphs : column) {
        m_glyphs.append({&glyphs.profile, m_cellsHeight, 0});
        m_hasInk = m_hasInk || glyphs.profile.hasInk();
        m_cellsHeight += glyphs.advance;
    }
    measureColumnInk();
    m_flat = m_hasInk && m_inkBottom - m_inkTop < FlatShare * m_cell * m_cellsHeight;
    if (m_flat) {
        // Each character in the middle of its cell.
        for (qsizetype i = 0; i < m_glyphs.size(); ++i) {
            const GlyphProfile& profile = *m_glyphs[i].profile;
            if (profile.hasInk())
                m_glyphs[i].top += (column[i].advance - profile.inkTop() - profile.inkBottom()) / 2;
        }
        measureColumnInk();
    }
    chooseThickening();
    measureColumnInk();
}

void ColumnFitter::measureColumnInk() {
    bool first = true;
    for (const Glyph& glyph : m_glyphs) {
        if (!glyph.profile->hasInk())
            continue;
        const qreal top = m_cell * (glyph.top + glyph.profile->inkTop()) - glyph.thickening;
        const qreal bottom = m_cell * (glyph.top + glyph.profile->inkBottom()) + glyph.thickening;
        m_inkTop = first ? top : std::min(m_inkTop, top);
        m_inkBottom = first ? bottom : std::max(m_inkBottom, bottom);
        first = false;
    }
}

InkRows ColumnFitter::inkRows(int columnTop) const {
    if (!m_hasInk)
        return {};
    return {int(std::floor(columnTop + m_inkTop)), int(std::ceil(columnTop + m_inkBottom)) - 1};
}

int ColumnFitter::flatBandHeight() const {
    return m_flat ? int(std::round(m_cell * m_cellsHeight)) : 0;
}

SealBox ColumnFitter::boxFor(int columnTop) const {
    const InkRows ink = inkRows(columnTop);
    return sealBoxFor(m_length, m_flat ? flatBand(m_length, ink, flatBandHeight()) : ink);
}

qreal ColumnFitter::span(int columnTop) const {
    const InkRows ink = inkRows(columnTop);
    const int height = boxFor(columnTop).height();
    return height > 0 ? (ink.bottom - ink.top + 1) / qreal(height) : 0;
}

qreal ColumnFitter::squeeze(const Glyph& glyph, int columnTop, const SealBox& box) const {
    const GlyphProfile& profile = *glyph.profile;
    const OvalRoom room(box, box.height() / qreal(m_sealHeight));
    const qreal r = glyph.thickening;
    const qreal cellTop = columnTop + m_cell * glyph.top;
    // Most characters are clear of the oval however wide they are.
    if (room.across(cellTop + m_cell * profile.inkTop() - r,
                    cellTop + m_cell * profile.inkBottom() + r) -
            r >=
        m_cell * profile.widest())
        return 1;
    const qreal bandHeight = qreal(m_cell) / GlyphProfile::BandsPerCell;
    qreal least = 1;
    for (const int i : profile.outermostBands()) {
        const qreal top = cellTop + (profile.firstBand() + i) * bandHeight - r;
        const qreal reach = room.across(top, top + bandHeight + 2 * r) - r;
        if (reach <= 0)
            return 0;
        least = std::min(least, reach / (m_cell * profile.halfWidths()[i]));
    }
    return least;
}

qreal ColumnFitter::leastSqueeze(int columnTop) const {
    const SealBox box = boxFor(columnTop);
    qreal least = 1;
    for (const Glyph& glyph : m_glyphs) {
        if (glyph.profile->hasInk())
            least = std::min(least, squeeze(glyph, columnTop, box));
    }
    return least;
}

int ColumnFitter::chooseColumnTop() const {
    // The lowest start in [low, high] for which `holds` (false above it,
    // true below it), or `high` when it never holds.
    const auto firstHolding = [](int low, int high, const auto& holds) {
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (holds(middle))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    };
    const auto fits = [&](int top) { return boxInside(boxFor(top), m_workingSize); };
    const int lowest = LeastColumnTop;
    if (!m_hasInk || !fits(lowest))
        return lowest;
    const int deepest = firstHolding(lowest, m_workingSize, [&](int top) { return !fits(top); });
    const int lowestStart = std::max(lowest, deepest - 1);

    // As far down as the name may go and still fill the seal; further only
    // when a character would be narrowed too much there.
    int limit = firstHolding(lowest, lowestStart, [&](int top) { return span(top) < FullSpan; });
    limit = std::max(lowest, limit - 1);
    qreal target = leastSqueeze(limit);
    if (target < AcceptableSqueeze) {
        limit = firstHolding(limit, lowestStart,
                             [&](int top) { return leastSqueeze(top) >= AcceptableSqueeze; });
        target = leastSqueeze(limit);
    }
    // The highest start that narrows the characters as little as that.
    return firstHolding(lowest, limit,
                        [&](int top) { return leastSqueeze(top) >= target - SqueezeTolerance; });
}

void ColumnFitter::chooseThickening() {
    const int height = boxFor(LeastColumnTop).height();
    if (height <= 0)
        return;
    const qreal pixel = height / qreal(m_sealHeight);
    const qreal wanted = std::max(LeastStrokePixels * pixel, BrushStroke * m_cell);
    for (Glyph& glyph : m_glyphs) {
        const GlyphProfile& profile = *glyph.profile;
        if (!profile.hasInk())
            continue;
        const qreal grow = (wanted - profile.thinStroke() * m_cell) / 2;
        const qreal room = GapShare * profile.narrowGap() * m_cell / 2;
        const qreal thickening = std::min(grow, room);
        glyph.thickening = thickening >= LeastThickening ? thickening : 0;
    }
}

ColumnPlan ColumnFitter::plan() const {
    const int columnTop = chooseColumnTop();
    ColumnPlan plan;
    plan.cellHeight = m_cell;
    plan.flatBandHeight = flatBandHeight();
    plan.expectedInk = inkRows(columnTop);
    plan.expectedBox = boxFor(columnTop);
    plan.centreColumn = (plan.expectedBox.left + plan.expectedBox.right) / 2.0;
    plan.fits = boxInside(plan.expectedBox, m_workingSize);
    for (const Glyph& glyph : m_glyphs) {
        GlyphPlacement placement;
        placement.top = columnTop + m_cell * glyph.top;
        if (glyph.profile->hasInk()) {
            placement.squeeze = squeeze(glyph, columnTop, plan.expectedBox);
            placement.thickening = glyph.thickening;
            plan.fits = plan.fits && placement.squeeze >= AcceptableSqueeze;
        }
        plan.glyphs.append(placement);
    }
    return plan;
}
