#pragma once

#include "seal/SealDesign.h"
#include "seal/SealDrawing.h"

class NameColumnWriter;

// 丸印 (代表者印): two rings; the company's name round the band between them, each character
// upright to a reader turning the seal, its top to the outer ring, spread evenly over the top
// and the sides; the title in the middle in short columns read from the right. Throws
// TextDoesNotFit when the name cannot be condensed enough to go round, ZeroDivide when it draws
// nothing.
class RoundSealLayout {
public:
    static SealDrawing layOut(const QString& name, const SealDesign& design,
                              NameColumnWriter& writer);

    // The columns the title stands in: one for up to three characters, two for up to six,
    // three beyond.
    static int titleColumnsFor(qsizetype length);
};
