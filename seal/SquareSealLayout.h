#pragma once

#include "seal/SealDesign.h"
#include "seal/SealDrawing.h"

#include <QList>

class NameColumnWriter;

// 角印: a square frame and the company's name in an even grid of columns, read from the right
// column to the left, each from the top down. Where the name leaves the grid short, the filler
// 印 or 之印 ends it (unless the design turns it off); where no even grid takes the characters, the
// last column holds fewer, spread over its height. Throws ZeroDivide when the name draws nothing,
// TextDoesNotFit when its cells would be too small.
class SquareSealLayout {
public:
    struct Grid {
        int columns = 0;
        int rows = 0;
        QString filler; // added at the end of the name
    };

    // The grid of a name of `length` characters: the nearest to square of the even grids that the
    // name fills, with the filler when `filler`; else the nearest to square that takes it, the
    // filler in its spare cells.
    static Grid gridFor(qsizetype length, bool filler);

    static SealDrawing layOut(const QString& name, const SealDesign& design,
                              NameColumnWriter& writer);
};
