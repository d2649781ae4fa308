#pragma once

#include "seal/SealDesign.h"
#include "seal/SealDrawing.h"

class NameColumnWriter;

// 日付印: a round seal with one ring and two lines across it that make three tiers, the top text
// above, the date in the middle, the largest, and the surname below. The date's numerals keep one
// shape in every date: it is drawn at the size of the widest date of its style (month and day of
// two digits), narrowed only as far as a dater's numerals are, smaller where it is wider still,
// never stretched, its ink centred in its tier. The top text and the name are as large as their
// tiers allow and condensed to the chord of the circle where they stand. Every text keeps paper
// to the ring and the lines. Throws TextDoesNotFit when a text cannot be condensed enough,
// NothingDrawn when the name draws nothing.
class DateSealLayout {
public:
    // `date`: the date's text, as dateSealText() writes it.
    static SealDrawing layOut(const QString& name, const QString& date, const SealDesign& design,
                              NameColumnWriter& writer);
};
