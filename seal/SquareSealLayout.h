#pragma once

#include "seal/SealDesign.h"
#include "seal/SealDrawing.h"
#include "seal/SealFace.h"

#include <QList>

class NameColumnWriter;

// 角印: a square frame and the company's name in an even grid of columns, read from the right
// column to the left, each from the top down, as an engraver lays it. Where the name leaves the
// grid short, the filler 印 or 之印 ends it (unless the design turns it off: 山田 is 山田之印 in
// two columns of two); an even grid's characters may stand up to a quarter taller than wide. Where
// no even grid takes the characters, every character keeps a square cell and the last column, which
// holds fewer, has them centred in its height: no character is stretched over cells. A space
// takes no cell. Throws NothingDrawn when the name draws nothing, TextDoesNotFit when its cells
// would be too small.
class SquareSealLayout {
public:
    struct Grid {
        int columns = 0;
        int rows = 0;
        QString filler; // added at the end of the name
        // An even grid of more than one row that the name and its filler fill: its characters
        // may stand taller than wide.
        bool even = false;
    };

    // The grid of a name of `length` characters: the nearest to square of the even grids of more
    // than one row that the name fills, with the filler when `filler`; else the nearest to square
    // that takes it, the filler in its spare cells.
    static Grid gridFor(qsizetype length, bool filler);

    static SealDrawing layOut(const QString& name, const SealDesign& design,
                              NameColumnWriter& writer);

    // The characters of `name` that take a cell: those with ink.
    static NameColumn cellsOf(const QString& name, NameColumnWriter& writer);
};
