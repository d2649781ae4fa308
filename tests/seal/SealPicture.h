#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include <vector>

namespace sealpicture {

// A finished seal read as a person looking at it would, from its pixels
// alone: the ring is the ink that touches the picture's edge and everything
// joined to it, pixel by pixel (sideways or corner to corner); the characters
// are the rest of the ink. A pixel is ink when it is not pure white; its
// coverage is how far its green has fallen from white (red ink keeps red).
class SealPicture {
public:
    explicit SealPicture(const QImage& seal);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // How far the ring reaches in from the ellipse that touches the
    // picture's four edges, in pixels. A character that touches the ring
    // joins it and takes it far in.
    double ringDepth() const;

    int characterPixels() const;
    // The box of the characters' ink between rows `top` and `bottom`.
    QRect characterBox(int top = 0, int bottom = -1) const;
    // The coverage-weighted centre of the characters' ink between two rows.
    QPointF characterCentre(int top, int bottom) const;
    // How far apart the leftmost and the rightmost pixel of the characters
    // lie in row `y`, counting pixels covered half or more.
    int characterWidth(int y) const;
    // Runs of rows that hold characters' ink, split by rows without any:
    // the characters of a column, where they do not overlap.
    std::vector<std::pair<int, int>> characterRows() const;

    // The width below which lies `share` of the length of the characters'
    // strokes. A pixel's stroke is as wide as the coverage summed over the
    // shorter of the runs of ink across and down through it.
    double strokeWidth(double share) const;

    // The share of the characters' ink, weighted by coverage, that lies more
    // than a pixel from any pixel covered three quarters or more: strokes so
    // thin that they show pink rather than red. Any stroke a pixel and a half
    // wide or more covers some pixel that much, wherever it lies.
    double faintShare() const;

private:
    bool ink(int x, int y) const;
    bool character(int x, int y) const { return ink(x, y) && !m_ring[index(x, y)]; }
    double coverage(int x, int y) const;
    size_t index(int x, int y) const { return size_t(y) * m_width + x; }

    QImage m_seal;
    int m_width;
    int m_height;
    std::vector<bool> m_ring;
};

} // namespace sealpicture
