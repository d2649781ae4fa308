#pragma once

#include <QRect>

class QPainter;

// The standard 3-D edges of the windows, drawn around all four sides of a
// rectangle in the system colours: an outer and an inner one-pixel ring,
// each raised (light above and left, dark below and right) or sunken.
enum class Edge3D {
    Raised, // raised outer, raised inner: a raised button
    Sunken, // sunken outer, sunken inner
    Etched, // sunken outer, raised inner: a groove
    Bump,   // raised outer, sunken inner: a ridge
};

// Draws `edge` on the outermost two rings of pixels of `rect`. Each ring's
// top and left lines come first, then its bottom and right lines over them,
// so the top-right and bottom-left corner pixels take the lower-right
// colour. `flat` draws the flat variant: the outer ring in the button
// shadow colour and the inner ring in the button face colour all round.
void drawEdge(QPainter& painter, const QRect& rect, Edge3D edge, bool flat = false);
