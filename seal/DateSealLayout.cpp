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
// A date's numerals are no wider than a dater's: their ink at most this share of its height. A
// face whose numerals are wider has the whole date narrowed to it, the same in every date.
constexpr qreal NumeralShare = 0.6;
// How far a text is condensed before it is made smaller instead, and at most.
constexpr qreal TextSqueeze = 0.75;
constexpr qreal LeastSqueeze = 0.3;

// The side of its tier a text keeps to: the line's.
enum class Anchor { Top, Bottom };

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
        const qreal y = anchor == Anchor::Top ? bottom - cell : top;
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

// What the widest date of `date`'s style is written as: each number two of the face's widest
// numerals at least, 元 taken for a number. Every date is drawn at the size of its widest form,
// so that the numerals of a one-digit month or day are those of a two-digit one.
QString widestFormOf(const QString& date, NameColumnWriter& writer) {
    QChar widest = QLatin1Char('0');
    qreal widestAdvance = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const NameColumn numeral = writer.line(QString(QLatin1Char(digit)));
        if (!numeral.isEmpty() && numeral.front().advance > widestAdvance) {
            widestAdvance = numeral.front().advance;
            widest = QLatin1Char(digit);
        }
    }
    QString form;
    qsizetype run = 0;
    const auto endRun = [&] {
        if (run > 0)
            form += QString(std::max<qsizetype>(run, 2), widest);
        run = 0;
    };
    for (const QChar c : date) {
        if (c.isDigit() || c == QChar(u'元')) {
            ++run;
            continue;
        }
        endRun();
        form += c;
    }
    endRun();
    return form;
}

// How far the date is narrowed: to NumeralShare where the face's numerals are wider.
qreal numeralCondensing(NameColumnWriter& writer) {
    const QRectF numerals = Lettering::inkExtentOf(writer.line(QStringLiteral("0123456789")));
    if (numerals.isEmpty())
        return 1;
    return std::min<qreal>(1, NumeralShare * numerals.height() / numerals.width());
}

// Where the date stands: its cells' height and top left, how far it is narrowed.
struct DatePlace {
    qreal cell = 0;
    qreal condense = 1;
    QPointF origin;
};

// The date in the middle tier, from `top` to `bottom`: as large as its widest form lets its ink
// stand between the lines and within `radius` of the middle, narrowed by `condense`, and smaller
// still where the date itself is wider; its ink centred in the tier and across the seal.
DatePlace placeDate(const NameColumn& date, const NameColumn& widest, qreal top, qreal bottom,
                    qreal radius, qreal condense) {
    const QRectF ink = Lettering::inkExtentOf(date + widest);
    if (ink.isEmpty())
        return {};
    const qreal width = std::max(Lettering::widthOf(date), Lettering::widthOf(widest)) * condense;
    qreal cell = (bottom - top) / ink.height();
    while (cell > 1 && width * cell > 2 * halfChord(radius, ink.height() * cell / 2))
        cell -= 1;
    const QRectF box = Lettering::inkBoxOf(date);
    return {cell, condense,
            QPointF(SealUnits / 2 - (box.left() + box.width() / 2) * cell * condense,
                    (top + bottom) / 2 - (ink.top() + ink.height() / 2) * cell)};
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
    const DatePlace datePlace =
        placeDate(dateLine, writer.line(widestFormOf(date, writer)), middle - offset + lineEdge,
                  middle + offset - lineEdge, inside, numeralCondensing(writer));
    const qreal dateCell = datePlace.cell;
    if (dateCell < SmallestCellShare * SealUnits)
        throw TextDoesNotFit();
    const qreal sideCell = SideTextShare * dateCell;
    const Fit topFit = fitText(Lettering::widthOf(topLine), rim + paper, middle - offset - lineEdge,
                               Anchor::Top, inside, sideCell, TextSqueeze);
    const Fit nameFit =
        fitText(Lettering::widthOf(nameLine), middle + offset + lineEdge, SealUnits - rim - paper,
                Anchor::Bottom, inside, sideCell, TextSqueeze);
    if (!topLine.isEmpty() && !topFit.found)
        throw TextDoesNotFit(TextDoesNotFit::Text::Top);
    if (!nameFit.found)
        throw TextDoesNotFit();

    Lettering lettering(drawing, dateCell);
    lettering.addRun(dateLine, dateCell, datePlace.condense, datePlace.origin);
    if (!topLine.isEmpty()) {
        lettering.setDesignText(true);
        lettering.addLine(topLine, topFit.box);
        lettering.setDesignText(false);
    }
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
