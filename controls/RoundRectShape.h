#pragma once

#include <QColor>
#include <QRegion>

#include <vector>

class QPainter;

// The pixels of a rounded rectangle width × height whose corners are
// quarters of an ellipse `diameter` pixels wide and high (at most the
// rectangle's own size). A pixel belongs to the shape when its centre lies
// inside the corner ellipse, so the four corners mirror each other. The
// outline is the one-pixel ring of shape pixels next to a pixel outside;
// the window shape is the outline and everything inside it, so the two
// always meet without a gap and without antialiasing.
namespace roundrect {

// The first and last pixel of one row inside the shape.
struct RowSpan {
    int first;
    int last;
};

// One span per row, top to bottom; empty for an empty rectangle.
std::vector<RowSpan> rows(int width, int height, int diameter);

// The shape as a region, for a window mask.
QRegion region(int width, int height, int diameter);

// Draws the one-pixel outline of the shape at (0, 0) in `color`.
void drawOutline(QPainter& painter, int width, int height, int diameter, const QColor& color);

} // namespace roundrect
