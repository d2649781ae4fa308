#pragma once

#include "seal/SealDesign.h"
#include "seal/SealDrawing.h"

class NameColumnWriter;

// 丸印 (代表者印): two rings; the company's name round the band between them, each character
// upright to a reader turning the seal, its top to the outer ring, spread evenly over the top
// and the sides, condensed no further than an engraver's 長体 and made smaller beyond, every one
// at the one stroke weight its most crowded character reaches; the title in the middle in short
// columns read from the right, as even as its length allows (代表取締役印 in three columns of
// two: 代表, 取締, 役印). Throws TextDoesNotFit when the name's characters would be smaller than
// the smallest cell to go round, NothingDrawn when it draws nothing.
class RoundSealLayout {
public:
    static SealDrawing layOut(const QString& name, const SealDesign& design,
                              NameColumnWriter& writer);

    // The columns a title of `length` characters stands in: one for up to three characters,
    // else as few as keep it no taller than wide (two for four, three for five to nine).
    static int titleColumnsFor(qsizetype length);
    // The characters of such a title in its column `column` (0 the right) of `columns`: as many
    // in each as the others, or one more in those on the right.
    static qsizetype titleRowsIn(int column, int columns, qsizetype length);
};
