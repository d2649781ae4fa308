#include "seal/DateSealLayout.h"

#include "seal/KindGeometry.h"
#include "seal/Lettering.h"
#include "seal/SealText.h"
#include "seal/TextDoesNotFit.h"

#include <algorithm>

using namespace kindgeometry;

namespace {

// The lines across lie this share of the seal's height above and below its middle.
constexpr qreal LineOffset = 0.18;
// The lines are this share of the ring's weight, and never thinner than a thin rim.
constexpr qreal LineWeight = 0.75;
// The top and bottom texts are at most this share of the date's height.
constexpr qreal SideTextShare = 0.75;
// How far a text is condensed before it is made smaller instead, and at most.
constexpr qreal DateSqueeze = 0.6;
constexpr qreal TextSqueeze = 0.75;
constexpr qreal LeastSqueeze = 0.3;

enum class Anchor { Top, Middle, Bottom };

struct Fit {
    QRectF box;
    bool found = false;
};

// The largest cell in which a text `width` cells wide fits the tier from `top` to `bottom`,
// condensed to no less than `squeeze` where it can, else to no less than LeastSqueeze in the
// smallest cell; its box against the tier's side `anchor`, within `radius` of the middle.
Fit fitText(qreal width, qreal top, qreal bottom, Anchor anchor, qreal radius, qreal largest,
            qreal squeeze) {
    const qreal middle = SealUnits / 2;
    const qreal smallest = SmallestCellShare * SealUnits;
    const auto boxFor = [&](qreal cell) {
        qreal y = (top + bottom - cell) / 2;
        if (anchor == Anchor::Top)
            y = bottom - cell;
        else if (anchor == Anchor::Bottom)
            y = top;
        const qreal offset = std::max(std::abs(y - middle), std::abs(y + cell - middle));
        const qreal half = halfChord(radius, offset);
        return QRectF(middle - half, y, 2 * half, cell);
    };
    const qreal tallest = std::min(bottom - top, largest);
    for (qreal cell = tallest; cell >= smallest; cell -= 1) {
        const QRectF box = boxFor(cell);
        if (box.width() >= squeeze * width * cell)
            return {box, true};
    }
    const QRectF box = boxFor(smallest);
    return {box, tallest >= smallest && box.width() >= LeastSqueeze * width * smallest};
}

} // namespace

SealDrawing DateSealLayout::layOut(const QString& name, const QString& date,
                                   const SealDesign& design, NameColumnWriter& writer) {
    SealDrawing drawing = emptySeal();
    const qreal middle = SealUnits / 2;
    const qreal rim = rimShare(design.rimOrDefault()) * SealUnits;
    const qreal lineWidth = std::max(LineWeight * rim, rimShare(RimWeight::Thin) * SealUnits);
    const qreal paper = PaperShare * SealUnits;
    const qreal inside = middle - rim - paper; // where text may reach
    const qreal offset = LineOffset * SealUnits;

    const NameColumn dateLine = writer.line(date);
    const NameColumn topLine = writer.line(design.top);
    const NameColumn nameLine = writer.line(name);
    requireInk(nameLine);

    const qreal lineEdge = lineWidth / 2 + paper;
    const Fit dateFit =
        fitText(Lettering::widthOf(dateLine), middle - offset + lineEdge,
                middle + offset - lineEdge, Anchor::Middle, inside, SealUnits, DateSqueeze);
    if (!dateFit.found)
        throw TextDoesNotFit();
    const qreal sideCell = SideTextShare * dateFit.box.height();
    const Fit topFit = fitText(Lettering::widthOf(topLine), rim + paper, middle - offset - lineEdge,
                               Anchor::Top, inside, sideCell, TextSqueeze);
    const Fit nameFit =
        fitText(Lettering::widthOf(nameLine), middle + offset + lineEdge, SealUnits - rim - paper,
                Anchor::Bottom, inside, sideCell, TextSqueeze);
    if (!nameFit.found || (!topLine.isEmpty() && !topFit.found))
        throw TextDoesNotFit();

    Lettering lettering(drawing, dateFit.box.height());
    lettering.addLine(dateLine, dateFit.box);
    if (!topLine.isEmpty())
        lettering.addLine(topLine, topFit.box);
    lettering.addLine(nameLine, nameFit.box);

    const qreal ringRadius = middle - rim / 2;
    drawing.rims.append(ring(QPointF(middle, middle), ringRadius, rim));
    for (const qreal y : {middle - offset, middle + offset}) {
        const qreal half = halfChord(ringRadius, y - middle);
        drawing.rims.append({SealDrawing::Rim::Shape::Line,
                             QRectF(QPointF(middle - half, y), QPointF(middle + half, y)),
                             lineWidth});
    }
    return drawing;
}
