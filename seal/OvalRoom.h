#pragma once

#include "seal/SealGeometry.h"

// How far from the oval's centre line a character's ink may reach, row by
// row, and keep a pixel of clear paper from the oval's pen in the finished
// picture.
class OvalRoom {
public:
    // `pixel`: working-image pixels per pixel of the finished picture.
    OvalRoom(const SealBox& box, qreal pixel);

    // The room over the rows from `top` to `bottom`: at the one farthest from
    // the oval's middle, where it is narrowest. None (0) near the oval's top
    // and bottom.
    qreal across(qreal top, qreal bottom) const;

private:
    qreal m_a; // the ellipse along the inner edge of the pen
    qreal m_b;
    qreal m_middle;
    qreal m_pixel;
};
