#include "seal/RoundSealLayout.h"

#include "seal/KindGeometry.h"
#include "seal/Lettering.h"
#include "seal/SealText.h"
#include "seal/TextDoesNotFit.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace kindgeometry;

namespace {

// The inner ring's pen runs at this share of the outer radius.
constexpr qreal InnerRadiusShare = 0.56;
// The inner ring is this share of the outer's weight, never thinner than a thin rim.
constexpr qreal InnerWeight = 0.6;
// The name goes round this many degrees at most, centred on the top, and its characters stand
// at most this many degrees apart.
constexpr qreal NameArc = 300;
constexpr qreal WidestStep = 60;
// Paper between neighbouring characters round the ring, as a share of their height.
constexpr qreal RingSpacing = 0.12;
// How far a character round the ring is condensed at most: an engraver's 長体; a name that needs
// more is made smaller instead.
constexpr qreal RingSqueeze = 0.7;
// Paper between the title's characters, as a share of a cell's side.
constexpr qreal TitlePaperShare = 0.08;

} // namespace

int RoundSealLayout::titleColumnsFor(qsizetype length) {
    if (length <= 3)
        return 1;
    int columns = 2;
    while ((length + columns - 1) / columns > columns)
        ++columns;
    return columns;
}

qsizetype RoundSealLayout::titleRowsIn(int column, int columns, qsizetype length) {
    return length / columns + (column < length % columns ? 1 : 0);
}

SealDrawing RoundSealLayout::layOut(const QString& name, const SealDesign& design,
                                    NameColumnWriter& writer) {
    SealDrawing drawing = emptySeal();
    const QPointF centre(SealUnits / 2, SealUnits / 2);
    const qreal outer = SealUnits / 2;
    const qreal rim = rimShare(design.rimOrDefault()) * SealUnits;
    const qreal innerRim = std::max(InnerWeight * rim, rimShare(RimWeight::Thin) * SealUnits);
    const qreal innerRadius = InnerRadiusShare * outer;
    const qreal paper = PaperShare * SealUnits;
    drawing.rims.append(ring(centre, outer - rim / 2, rim));
    drawing.rims.append(ring(centre, innerRadius, innerRim));

    // The name round the band between the rings.
    const NameColumn characters = writer.line(name);
    requireInk(characters);
    const qsizetype count = characters.size();
    const QRectF extent = Lettering::inkExtentOf(characters);
    const qreal aspect = extent.isEmpty() ? 1 : extent.width() / extent.height();
    const qreal bandInside = innerRadius + innerRim / 2 + paper;
    const qreal bandOutside = outer - rim - paper;
    const qreal step =
        count > 1 ? qDegreesToRadians(std::min(WidestStep, NameArc / (count - 1))) : M_PI;
    qreal cell = bandOutside - bandInside;
    qreal squeeze = 1;
    const qreal smallest = SmallestCellShare * SealUnits;
    for (;; cell -= 1) {
        if (cell < smallest)
            throw TextDoesNotFit();
        // The characters' feet on the circle midway down the band's free part.
        const qreal foot = bandInside + (bandOutside - bandInside - cell) / 2;
        const qreal room = 2 * foot * std::sin(step / 2) - RingSpacing * cell;
        squeeze = std::min<qreal>(1, room / (aspect * cell));
        if (squeeze >= RingSqueeze)
            break;
    }
    const qreal foot = bandInside + (bandOutside - bandInside - cell) / 2;
    Lettering lettering(drawing, cell);
    // Every character round the ring grown alike, as far as its most crowded one can: one weight.
    if (!extent.isEmpty()) {
        const qreal scale = cell * squeeze / extent.height();
        lettering.setGrowth(lettering.evenGrowth(characters, scale));
    }
    for (qsizetype i = 0; i < count; ++i) {
        const qreal angle = (i - (count - 1) / 2.0) * qRadiansToDegrees(step);
        // The ink's foot on the circle, its top outward, turned to its place.
        const qreal width = aspect * cell * squeeze;
        lettering.addFilling(characters[i], extent, QRectF(-width / 2, -cell - foot, width, cell),
                             QTransform().rotate(angle) *
                                 QTransform::fromTranslate(centre.x(), centre.y()));
    }
    lettering.setGrowth(-1);

    // The title in the middle, in columns from the right, each centred in the middle's height.
    const NameColumn title = writer.layout(design.titleOrDefault());
    const int columns = titleColumnsFor(title.size());
    const qsizetype rows = titleRowsIn(0, columns, title.size());
    if (rows == 0)
        return drawing;
    const qreal inside = innerRadius - innerRim / 2 - paper;
    const qreal side = 2 * inside / std::hypot(qreal(columns), qreal(rows));
    if (side < smallest)
        throw TextDoesNotFit(TextDoesNotFit::Text::Title);
    lettering.setDesignText(true);
    const qreal titlePaper = TitlePaperShare * side;
    const QRectF titleExtent = Lettering::inkExtentOf(title);
    qsizetype next = 0;
    for (int column = 0; column < columns; ++column) {
        const qsizetype inColumn = titleRowsIn(column, columns, title.size());
        const qreal x = centre.x() + (columns / 2.0 - column - 0.5) * side;
        const qreal top = centre.y() - inColumn * side / 2;
        for (qsizetype row = 0; row < inColumn; ++row, ++next)
            lettering.addFilling(title[next], titleExtent,
                                 QRectF(x - (side - titlePaper) / 2,
                                        top + row * side + titlePaper / 2, side - titlePaper,
                                        side - titlePaper));
    }
    return drawing;
}
