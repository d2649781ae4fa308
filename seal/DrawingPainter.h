#pragma once

#include <QImage>

struct SealDrawing;

// How the drawer turns outlines into pixels.
enum class Rasterizer {
    // Our own: characters filled cell by cell (fillOutline), rings stroked from each pixel's
    // distance to them (strokeEllipse); square frames and lines through the painter.
    Own,
    // Qt's painter for everything: the 認印's pictures of every height but 90 have always been
    // drawn so, and stay byte for byte what they were.
    Painter,
};

// The one drawer of every kind of seal on a picture: `drawing` `height` pixels high and as wide
// as its box in proportion, red on white (Format_RGB32). Each character is filled, then its ink
// thickened where it lies; the fills and the rims come last, so that thickening never reaches
// them. Throws ZeroDivide when the drawing's box has no height.
QImage paintDrawing(const SealDrawing& drawing, int height,
                    Rasterizer rasterizer = Rasterizer::Own);
