#pragma once

#include "seal/SealDesign.h"
#include "seal/SealDrawing.h"

class NameColumnWriter;

// 日付印: a round seal with one ring and two lines across it that make three tiers, the top text
// above, the date in the middle, the largest, and the surname below. Each tier's text is as large
// as its tier allows and condensed to the chord of the circle where it stands, keeping paper to
// the ring and the lines. Throws TextDoesNotFit when a text cannot be condensed enough, ZeroDivide
// when the name draws nothing.
class DateSealLayout {
public:
    // `date`: the date's text, as dateSealText() writes it.
    static SealDrawing layOut(const QString& name, const QString& date, const SealDesign& design,
                              NameColumnWriter& writer);
};
