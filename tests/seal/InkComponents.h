#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include <vector>

// A seal's ink read as a person looking at it would: the pieces of ink that paper parts, pixel by
// pixel (sideways or corner to corner). A pixel is ink when it is not pure white (or, on clear
// paper, not clear at all), so two pieces that touch even faintly are one.
class InkComponents {
public:
    struct Component {
        QRect box;
        int pixels = 0;
        double nearest = 0;  // the least distance of its pixels from the picture's centre
        double farthest = 0; // the greatest
        bool touchesEdge = false;
    };

    explicit InkComponents(const QImage& seal);

    const std::vector<Component>& components() const { return m_components; }
    // The component the pixel belongs to; -1 for paper.
    int at(int x, int y) const { return m_labels[std::size_t(y) * m_width + x]; }
    QPointF centre() const { return QPointF(m_width / 2.0, m_height / 2.0); }

    // Whether paper at (x, y) is shut in by ink: no path of paper joins it to the picture's edge.
    bool enclosed(int x, int y) const;

    // The width of the strokes of component `index`, however it is turned: from the distance to
    // paper of the pixels along their middles (those no nearer paper than any neighbour), the
    // median of them, counting as ink the pixels it covers half or more. In pixels.
    double strokeWidth(int index) const;

private:
    bool ink(int x, int y) const;
    bool halfCovered(int x, int y) const;

    QImage m_seal;
    int m_width;
    int m_height;
    std::vector<int> m_labels;
    std::vector<Component> m_components;
};
