#pragma once

#include "seal/SealDrawing.h"
#include "seal/SealFace.h"

#include <QRectF>
#include <QTransform>

// Puts characters into a seal's drawing, each at the seal's one stroke weight: a character whose
// thin strokes are thinner than the weight is thickened to it, as far as its narrow gaps allow.
// The layouts of the kinds place characters through it.
class Lettering {
public:
    // The share of a cell's height the brush face's thin strokes take: the weight of a seal is
    // that of its principal text, and never below LeastStrokeShare of the seal's height.
    static constexpr qreal BrushStroke = 0.045;
    static constexpr qreal LeastStrokeShare = 0.016;

    // `principalCell`: the cell height of the seal's principal text, in the drawing's units.
    Lettering(SealDrawing& drawing, qreal principalCell);

    qreal strokeWeight() const { return m_weight; }

    // How far the ink of every one of `characters` drawn at `scale` (from cell units to the
    // drawing's) can grow alike: as far as the one with the thinnest strokes needs to reach
    // strokeWeight(), and no further than the most crowded one's narrow gaps allow. Characters of
    // one face grown alike keep one weight, however many strokes each has.
    qreal evenGrowth(const NameColumn& characters, qreal scale) const;
    // Grows the ink of what is added from now on by `growth` on every side (as far as its own
    // gaps allow) rather than to strokeWeight(); a negative growth ends it.
    void setGrowth(qreal growth) { m_growth = growth; }
    // Whether what is added from now on is a text the design adds to the name, whose smallest
    // letter the drawing keeps apart.
    void setDesignText(bool design) { m_designText = design; }

    // Adds `glyphs`, whose cell (x from -advance / 2 to advance / 2, y from 0 to 1 down) is
    // scaled by `width` across and `height` down and then mapped by `place`. `shared`: the box,
    // in cell units, that holds the ink of the characters it stands with (none: its own), whose
    // shorter side as drawn is the size of the letter.
    void add(const CharacterGlyphs& glyphs, qreal width, qreal height, const QTransform& place,
             const QRectF& shared = QRectF());

    // Adds `line` across `box`: cells as high as the box, the line centred in it and condensed
    // to its width where it is wider. Returns the share it was condensed to (1: not at all).
    qreal addLine(const NameColumn& line, const QRectF& box);

    // Adds `line` in cells `cell` high, each character narrowed to `condense` of its width, the
    // first cell's top left at `origin`.
    void addRun(const NameColumn& line, qreal cell, qreal condense, QPointF origin);

    // Adds `glyphs` so that `extent` (in cell units) fills `cell`, then maps it by `then`: a
    // character of a grid or a ring, its ink stretched to the cell as far as the extent of the
    // characters it stands with.
    void addFilling(const CharacterGlyphs& glyphs, const QRectF& extent, const QRectF& cell,
                    const QTransform& then = QTransform());

    // The width of `line` in cells, as its characters advance.
    static qreal widthOf(const NameColumn& line);
    // The box, in cell units about the centre line, that holds the ink of all of `characters`.
    static QRectF inkExtentOf(const NameColumn& characters);
    // The box, in cell units, that holds the ink of `line` set across from x = 0, its cells' top
    // at y = 0.
    static QRectF inkBoxOf(const NameColumn& line);

private:
    SealDrawing& m_drawing;
    qreal m_weight;
    qreal m_growth = -1;
    bool m_designText = false;
};
