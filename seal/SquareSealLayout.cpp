#include "seal/SquareSealLayout.h"

#include "seal/KindGeometry.h"
#include "seal/Lettering.h"
#include "seal/SealText.h"
#include "seal/TextDoesNotFit.h"

#include <algorithm>
#include <cmath>

using namespace kindgeometry;

namespace {

// Paper between the frame and the characters, as a share of the seal's height.
constexpr qreal FramePaperShare = 0.035;
// Paper between neighbouring characters, as a share of a cell's side.
constexpr qreal CellPaperShare = 0.08;

const QString Fillers[] = {QString(), QStringLiteral("印"), QStringLiteral("之印")};

} // namespace

SquareSealLayout::Grid SquareSealLayout::gridFor(qsizetype length, bool filler) {
    if (length <= 0)
        return {};
    // An even grid a name fills, with no filler or the shortest that fills it; columns as many as
    // rows or one more.
    for (const QString& added : Fillers) {
        if (!added.isEmpty() && !filler)
            break;
        const qsizetype cells = length + added.size();
        for (int columns = 1; columns * (columns - 1) <= cells; ++columns) {
            for (const int rows : {columns, columns - 1}) {
                if (rows > 0 && qsizetype(columns) * rows == cells)
                    return {columns, rows, added};
            }
        }
    }
    // Else the nearest to square that takes the name, the filler in as many of its spare cells
    // as it fills.
    const int columns = int(std::ceil(std::sqrt(double(length))));
    const int rows = int((length + columns - 1) / columns);
    const qsizetype spare = qsizetype(columns) * rows - length;
    return {columns, rows, filler ? Fillers[std::min<qsizetype>(spare, 2)] : QString()};
}

SealDrawing SquareSealLayout::layOut(const QString& name, const SealDesign& design,
                                     NameColumnWriter& writer) {
    SealDrawing drawing = emptySeal();
    // The frame's outer edge is the seal's box: a seal of 21 mm is a frame 21 mm square.
    const qreal rim = rimShare(design.rimOrDefault()) * SealUnits;
    drawing.rims.append({SealDrawing::Rim::Shape::Square,
                         QRectF(rim / 2, rim / 2, SealUnits - rim, SealUnits - rim), rim});

    NameColumn characters = writer.layout(name);
    requireInk(characters);
    const Grid grid = gridFor(characters.size(), design.filler);
    if (grid.columns == 0)
        return drawing;
    characters += writer.layout(grid.filler);

    const qreal inset = rim + FramePaperShare * SealUnits;
    const qreal side = SealUnits - 2 * inset;
    const qreal width = side / grid.columns;
    const qreal height = side / grid.rows;
    if (std::min(width, height) < SmallestCellShare * SealUnits)
        throw TextDoesNotFit();
    Lettering lettering(drawing, std::min(width, height));
    const qreal paper = CellPaperShare * std::min(width, height);
    const QRectF extent = Lettering::inkExtentOf(characters);
    qsizetype next = 0;
    for (int column = 0; column < grid.columns && next < characters.size(); ++column) {
        const qsizetype count = std::min<qsizetype>(grid.rows, characters.size() - next);
        // A short last column spreads its characters over its height.
        const qreal cell = side / count;
        const qreal x = SealUnits - inset - (column + 0.5) * width;
        for (qsizetype row = 0; row < count; ++row, ++next) {
            lettering.addFilling(characters[next], extent,
                                 QRectF(x - (width - paper) / 2, inset + row * cell + paper / 2,
                                        width - paper, cell - paper));
        }
    }
    return drawing;
}
