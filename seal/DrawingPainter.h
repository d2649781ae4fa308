#pragma once

#include <QImage>

struct SealDrawing;

// The one drawer of every kind of seal on a picture: `drawing` `height` pixels high and as wide
// as its box in proportion, red on white (Format_RGB32). Each character is filled, then its ink
// thickened where it lies; the fills and the rims come last, so that thickening never reaches
// them. Throws ZeroDivide when the drawing's box has no height.
QImage paintDrawing(const SealDrawing& drawing, int height);
