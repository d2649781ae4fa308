#pragma once

#include "seal/ColumnPlan.h"
#include "seal/SealFace.h"

// Plans a name's column for cells of a given height: how far down the
// working image it starts, and how much each character is narrowed and
// thickened, so that
// - every character keeps a pixel of clear paper from the oval in the
//   finished picture, narrowed about the centre line no more than it must be;
// - the name still fills the seal: its ink takes a fixed share of the
//   picture's height wherever the oval's factors allow it;
// - no stroke is thinner than the finished picture shows as ink, and
//   characters from other faces are about as heavy as the brush;
// - a name much flatter than its cells (一, 二) sits in the middle of its
//   cells and gets an oval measured from them.
class ColumnFitter {
public:
    // `sealHeight`: the finished picture's height; `workingSize`: the side of
    // the working image the column is drawn on.
    ColumnFitter(const NameColumn& column, int cellHeight, int sealHeight, int workingSize);

    ColumnPlan plan() const;

private:
    struct Glyph {
        const GlyphProfile* profile = nullptr;
        qreal top = 0; // of the character's cell, in cells below the column's top
        qreal thickening = 0;
    };

    void measureColumnInk();
    InkRows inkRows(int columnTop) const;
    int flatBandHeight() const;
    SealBox boxFor(int columnTop) const;
    qreal span(int columnTop) const;
    qreal squeeze(const Glyph& glyph, int columnTop, const SealBox& box) const;
    qreal leastSqueeze(int columnTop) const;
    int chooseColumnTop() const;
    void chooseThickening();

    int m_cell;
    int m_sealHeight;
    int m_workingSize;
    qsizetype m_length;
    QList<Glyph> m_glyphs;
    qreal m_cellsHeight = 0;
    // The ink's extent in pixels below the column's top.
    qreal m_inkTop = 0;
    qreal m_inkBottom = 0;
    bool m_hasInk = false;
    bool m_flat = false;
};
