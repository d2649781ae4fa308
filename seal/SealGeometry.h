#pragma once

#include <QtGlobal>

class QImage;
class QRect;

// Rows of a picture that hold ink (any pixel that is not pure white).
// Both are 0 when the picture holds no ink at all.
struct InkRows {
    int top = 0;
    int bottom = 0;

    bool operator==(const InkRows&) const = default;
};

// The rows from the higher top to the lower bottom of `a` and `b`.
InkRows unite(InkRows a, InkRows b);

// The oval's box on the working image; right and bottom belong to the box.
struct SealBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const SealBox&) const = default;
};

// Column through which the oval's box is laid out.
inline constexpr int SealCentreColumn = 208;
// Width of the pen the oval is drawn with, just inside its box.
inline constexpr int OvalPenWidth = 2;

// Cell height of the name's characters for a name of `length` characters (as
// a user sees them).
int cellHeightFor(qsizetype length);

// Scans every pixel of `image` for ink.
InkRows measureInk(const QImage& image);
// Scans the pixels of `image` within `area`, where all its ink lies.
InkRows measureInk(const QImage& image, const QRect& area);

// The band `height` rows high that holds `ink` and whose oval, widened by the
// factors for a name of `length` characters, has its middle on the ink's: the
// band of a name much flatter than its cells.
InkRows flatBand(qsizetype length, InkRows ink, int height);

// Widens the ink band by the factors for a name of `length` characters and
// places the oval's left and right edges from the band's height.
SealBox sealBoxFor(qsizetype length, InkRows ink);

// True when all of `box` lies on a working image of `size` × `size` pixels.
bool boxInside(const SealBox& box, int size);

// Column where a date `dateWidth` pixels wide starts under the oval: centred
// when the oval is wider than the date, at the oval's left edge otherwise.
int dateColumnFor(const SealBox& box, int dateWidth);
