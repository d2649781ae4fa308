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
// A character of an even grid is at most this many times as tall as its column is wide: an
// engraver's 長体, never more.
constexpr qreal TallestCell = 1.25;

const QString Fillers[] = {QString(), QStringLiteral("印"), QStringLiteral("之印")};

} // namespace

SquareSealLayout::Grid SquareSealLayout::gridFor(qsizetype length, bool filler) {
    if (length <= 0)
        return {};
    // An even grid a name fills, with no filler or the shortest that fills it; columns as many as
    // rows or one more, and more than one row unless the name is one character.
    for (const QString& added : Fillers) {
        if (!added.isEmpty() && !filler)
            break;
        const qsizetype cells = length + added.size();
        for (int columns = 1; columns * (columns - 1) <= cells; ++columns) {
            for (const int rows : {columns, columns - 1}) {
                if (rows > 0 && qsizetype(columns) * rows == cells && (rows > 1 || cells == 1))
                    return {columns, rows, added, true};
            }
        }
    }
    // Else the nearest to square that takes the name, the filler in as many of its spare cells
    // as it fills.
    const int columns = int(std::ceil(std::sqrt(double(length))));
    const int rows = int((length + columns - 1) / columns);
    const qsizetype spare = qsizetype(columns) * rows - length;
    return {columns, rows, filler ? Fillers[std::min<qsizetype>(spare, 2)] : QString(), false};
}

NameColumn SquareSealLayout::cellsOf(const QString& name, NameColumnWriter& writer) {
    NameColumn characters = writer.layout(name);
    characters.removeIf([](const CharacterGlyphs& glyphs) { return !glyphs.profile.hasInk(); });
    return characters;
}

SealDrawing SquareSealLayout::layOut(const QString& name, const SealDesign& design,
                                     NameColumnWriter& writer) {
    SealDrawing drawing = emptySeal();
    // The frame's outer edge is the seal's box: a seal of 21 mm is a frame 21 mm square.
    const qreal rim = rimShare(design.rimOrDefault()) * SealUnits;
    drawing.rims.append({SealDrawing::Rim::Shape::Square,
                         QRectF(rim / 2, rim / 2, SealUnits - rim, SealUnits - rim), rim});

    NameColumn characters = cellsOf(name, writer);
    requireInk(characters);
    const Grid grid = gridFor(characters.size(), design.filler);
    characters += writer.layout(grid.filler);

    const qreal inset = rim + FramePaperShare * SealUnits;
    const qreal side = SealUnits - 2 * inset;
    const qreal width = side / grid.columns;
    const qreal pitch = side / grid.rows;
    // An even grid's characters may stand taller than wide, as far as TallestCell; the others
    // keep square cells, a short column's characters centred in it.
    const qreal height = std::min(pitch, grid.even ? TallestCell * width : width);
    if (std::min(width, height) < SmallestCellShare * SealUnits)
        throw TextDoesNotFit();
    Lettering lettering(drawing, std::min(width, height));
    const qreal paper = CellPaperShare * std::min(width, height);
    const QRectF extent = Lettering::inkExtentOf(characters);
    qsizetype next = 0;
    for (int column = 0; column < grid.columns && next < characters.size(); ++column) {
        const qsizetype count = std::min<qsizetype>(grid.rows, characters.size() - next);
        const qreal x = SealUnits - inset - (column + 0.5) * width;
        for (qsizetype row = 0; row < count; ++row, ++next) {
            const qreal y = SealUnits / 2 + (row - (count - 1) / 2.0) * pitch;
            lettering.addFilling(characters[next], extent,
                                 QRectF(x - (width - paper) / 2, y - (height - paper) / 2,
                                        width - paper, height - paper));
        }
    }
    return drawing;
}
