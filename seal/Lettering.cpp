/*
 * Adds characters to the drawing it was built on, each as its outline in seal units, how far its
 * ink grows and its ink box. Growth comes either from the weight fixed at construction or from
 * setGrowth, which evenGrowth can feed, and is always capped by the character's own gaps. addLine,
 * addRun and addFilling all pass through add, which also keeps the smallest letter size.
 */
#include "seal/Lettering.h"

#include <algorithm>

namespace {

// Share of a character's narrow gaps that thickening may close.
constexpr qreal GapShare = 0.6;

} // namespace

// Reads the box's height here, once, so the drawing's box must be set first; for example, a cell
// of 300 in a box 1000 high gives max(13.5, 16) = 16.
Lettering::Lettering(SealDrawing& drawing, qreal principalCell)
    : m_drawing(drawing),
      m_weight(std::max(BrushStroke * principalCell, LeastStrokeShare * drawing.box.height())) {}

qreal Lettering::evenGrowth(const NameColumn& characters, qreal scale) const {
    qreal need = 0;
    // -1 marks that no character has set the room yet; with none counted, min(0, -1) is clamped to
    // no growth.
    qreal room = -1;
    for (const CharacterGlyphs& glyphs : characters) {
        const GlyphProfile& profile = glyphs.profile;
        if (!glyphs.face || !profile.hasInk())
            continue;
        // Example: weight 16 and a thin stroke of 0.03 at scale 300 (9) need 3.5 on each side; a
        // narrow gap of 0.05 leaves room 4.5, so 3.5 is kept.
        need = std::max(need, (m_weight - profile.thinStroke() * scale) / 2);
        const qreal own = GapShare * profile.narrowGap() * scale / 2;
        room = room < 0 ? own : std::min(room, own);
    }
    return std::max<qreal>(0, std::min(need, room));
}

void Lettering::add(const CharacterGlyphs& glyphs, qreal width, qreal height,
                    const QTransform& place, const QRectF& shared) {
    if (!glyphs.face || !glyphs.profile.hasInk() || width <= 0 || height <= 0)
        return;
    const qreal scale = std::min(width, height);
    const GlyphProfile& profile = glyphs.profile;
    // A growth set through setGrowth is still held within this character's own room below, and
    // never below 0.
    const qreal grow = m_growth >= 0 ? m_growth : (m_weight - profile.thinStroke() * scale) / 2;
    const qreal room = GapShare * profile.narrowGap() * scale / 2;
    const QTransform toSeal = QTransform::fromScale(width, height) * place;
    QPainterPath outline = toSeal.map(glyphs.outline());
    outline.setFillRule(Qt::WindingFill);
    // The ink's box as the profile measured it, a hair wider for the bands' rounding: cheaper
    // than the outline's own.
    const qreal half = profile.widest() + 0.5 / GlyphProfile::BandsPerCell;
    const QRectF ink(-half, profile.inkTop(), 2 * half, profile.inkBottom() - profile.inkTop());
    m_drawing.glyphs.append(
        {outline, std::max<qreal>(0, std::min(grow, room)), toSeal.mapRect(ink)});
    const QRectF letter = shared.isEmpty() ? ink : shared;
    const qreal size = std::min(letter.width() * width, letter.height() * height);
    // Zero means no letter has been recorded yet, so the first size is kept as it is.
    qreal& smallest = m_designText ? m_drawing.smallestDesignLetter : m_drawing.smallestLetter;
    smallest = smallest > 0 ? std::min(smallest, size) : size;
}

void Lettering::addFilling(const CharacterGlyphs& glyphs, const QRectF& extent, const QRectF& cell,
                           const QTransform& then) {
    if (extent.isEmpty())
        return;
    const qreal width = cell.width() / extent.width();
    const qreal height = cell.height() / extent.height();
    // Puts the extent's horizontal centre on the cell's and its top on the cell's top: an extent
    // top of 0.1 at a height scale of 300 shifts the character up by 30.
    add(glyphs, width, height,
        QTransform::fromTranslate(cell.center().x() - extent.center().x() * width,
                                  cell.top() - extent.top() * height) *
            then,
        extent);
}

QRectF Lettering::inkExtentOf(const NameColumn& characters) {
    qreal top = 1;
    qreal bottom = 0;
    qreal half = 0;
    for (const CharacterGlyphs& glyphs : characters) {
        const GlyphProfile& profile = glyphs.profile;
        if (!profile.hasInk())
            continue;
        top = std::min(top, profile.inkTop());
        bottom = std::max(bottom, profile.inkBottom());
        half = std::max(half, profile.widest());
    }
    // With no inked character, top stays above bottom and the box is empty, which add reads as the
    // character's own ink.
    return bottom > top ? QRectF(-half, top, 2 * half, bottom - top) : QRectF();
}

QRectF Lettering::inkBoxOf(const NameColumn& line) {
    QRectF box;
    qreal x = 0;
    for (const CharacterGlyphs& glyphs : line) {
        if (glyphs.profile.hasInk()) {
            const QRectF ink = glyphs.outline().boundingRect();
            // Characters without ink still advance x; each character's centre line lies at x plus
            // half its advance.
            box |= QRectF(x + glyphs.advance / 2 + ink.left(), glyphs.profile.inkTop(), ink.width(),
                          glyphs.profile.inkBottom() - glyphs.profile.inkTop());
        }
        x += glyphs.advance;
    }
    return box;
}

qreal Lettering::widthOf(const NameColumn& line) {
    qreal width = 0;
    for (const CharacterGlyphs& glyphs : line)
        width += glyphs.advance;
    return width;
}

void Lettering::addRun(const NameColumn& line, qreal cell, qreal condense, QPointF origin) {
    // One extent for the whole line, so every letter's size is measured on the same box.
    const QRectF shared = inkExtentOf(line);
    qreal x = origin.x();
    for (const CharacterGlyphs& glyphs : line) {
        const qreal advance = glyphs.advance * cell * condense;
        add(glyphs, cell * condense, cell, QTransform::fromTranslate(x + advance / 2, origin.y()),
            shared);
        x += advance;
    }
}

qreal Lettering::addLine(const NameColumn& line, const QRectF& box) {
    const qreal cell = box.height();
    const qreal natural = widthOf(line) * cell;
    // Example: four cells of advance in a box 500 wide and 200 high is 800 natural, squeezed to
    // 0.625 and started 250 left of the centre.
    const qreal squeeze = natural > box.width() ? box.width() / natural : 1;
    addRun(line, cell, squeeze, QPointF(box.center().x() - natural * squeeze / 2, box.top()));
    return squeeze;
}
