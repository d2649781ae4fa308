#pragma once

#include "seal/SealGeometry.h"

#include <QList>

// Where and how one character of the column is drawn.
struct GlyphPlacement {
    qreal top = 0;        // row of the working image where the character's cell starts
    qreal squeeze = 1;    // horizontal scale about the column's centre line
    qreal thickening = 0; // pixels by which its ink grows on every side
};

// How a name's column is drawn on the working image so that it fills the
// seal and keeps clear of the oval drawn around it.
struct ColumnPlan {
    int cellHeight = 0;
    qreal centreColumn = 0;
    QList<GlyphPlacement> glyphs; // one per character of the column
    // When the name's ink is much flatter than its cells, the oval is measured
    // from a band as high as the cells (flatBand()) rather than from the ink
    // alone: the band's height; 0 otherwise.
    int flatBandHeight = 0;
    InkRows expectedInk; // the rows the drawing is expected to ink
    SealBox expectedBox;
    // The expected box lies on the working image, and no character had to be
    // narrowed much to keep clear of the oval.
    bool fits = true;
};
