#include "seal/SealRenderer.h"

#include "seal/NothingDrawn.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"
#include "seal/AreaReduction.h"
#include "seal/ColumnFitter.h"
#include "seal/DateSealLayout.h"
#include "seal/DrawingPainter.h"
#include "seal/InkThickening.h"
#include "seal/KindGeometry.h"
#include "seal/Lettering.h"
#include "seal/OvalStroke.h"
#include "seal/RoundSealLayout.h"
#include "seal/SealDate.h"
#include "seal/SquareSealLayout.h"
#include "seal/TextDoesNotFit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Paper round a square frame in a picture, as a share of the seal's height.
constexpr double CornerPaperShare = 0.02;

const QColor SealRed(255, 0, 0);
constexpr int DateCharHeight = 9; // 7 points at 96 dots per inch

QFont dateFont() {
    QFont font = fontWithCharHeight(QStringLiteral("ＭＳ 明朝"), DateCharHeight);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

// The line along which the oval's pen runs: just inside the box, so the outline touches every
// edge of the cut-out without being cut by it.
QRectF ovalLine(const SealBox& box) {
    const qreal inset = OvalPenWidth / 2.0;
    return QRectF(box.left + inset, box.top + inset, box.width() - OvalPenWidth,
                  box.height() - OvalPenWidth);
}

// Whether a letter `letter` high in a seal `box` high would be drawn under `least` pixels in a
// picture `height` pixels high.
bool tooSmall(qreal letter, qreal box, int height,
              double least = SealRenderer::SmallestLetterPixels) {
    return letter > 0 && letter * height / box < least;
}

// Throws TextDoesNotFit, naming the text, when `outlines` of a seal of `kind` drawn `height`
// pixels high would have letters too small to read: first for the texts of the design, then for
// the name.
void requireReadable(const SealDrawing& outlines, SealKind kind, int height) {
    const qreal box = outlines.box.height();
    if (tooSmall(outlines.smallestDesignLetter, box, height))
        throw TextDoesNotFit(kind == SealKind::Round ? TextDoesNotFit::Text::Title
                                                     : TextDoesNotFit::Text::Top,
                             TextDoesNotFit::Why::TooSmall);
    if (tooSmall(outlines.smallestLetter, box, height,
                 kind == SealKind::Round ? SealRenderer::SmallestRingLetterPixels
                                         : SealRenderer::SmallestLetterPixels))
        throw TextDoesNotFit(TextDoesNotFit::Text::Name, TextDoesNotFit::Why::TooSmall);
}

} // namespace

SealRenderer::SealRenderer() : m_working(WorkingSize, WorkingSize, QImage::Format_RGB32) {
    m_working.fill(Qt::white);
}

void SealRenderer::clearWorkingImage() {
    // Only what the last drawing inked needs paper again.
    const QRect dirty = m_dirty & m_working.rect();
    for (int y = dirty.top(); y <= dirty.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(m_working.scanLine(y)) + dirty.left(), dirty.width(),
                    QRgb(0xFFFFFFFF));
    m_dirty = QRect();
}

ColumnPlan SealRenderer::planAt(const NameColumn& column, int cellHeight) const {
    return ColumnFitter(column, cellHeight, SealHeight, WorkingSize).plan();
}

SealBox SealRenderer::drawName(const NameColumn& column, const ColumnPlan& plan) {
    clearWorkingImage();
    const QRect drawn = NameColumnWriter::draw(m_working, column, plan, SealRed);
    m_dirty = drawn;
    m_cellHeight = plan.cellHeight;
    m_plan = plan;
    InkRows band = measureInk(m_working, drawn);
    if (plan.flatBandHeight > 0 && band != InkRows{})
        band = flatBand(column.size(), band, plan.flatBandHeight);
    return sealBoxFor(column.size(), band);
}

SealBox SealRenderer::drawNameToFit(const NameColumn& column) {
    // The usual cells when the name fits in them, else the largest smaller
    // ones with which it fits: a name too long for the working image, or so
    // long that it cannot move down from the oval's narrow top.
    const int largest = cellHeightFor(column.size());
    ColumnPlan plan = planAt(column, largest);
    if (!plan.fits) {
        int low = 1;
        int high = largest - 1;
        while (low < high) {
            const int middle = (low + high + 1) / 2;
            if (planAt(column, middle).fits)
                low = middle;
            else
                high = middle - 1;
        }
        plan = planAt(column, low);
    }
    // The drawing may ink a row more than the outlines: it decides. A name
    // too long even for one-pixel cells stays cut.
    SealBox box = drawName(column, plan);
    for (int cell = plan.cellHeight - 1; cell >= 1 && !boxInside(box, WorkingSize); --cell)
        box = drawName(column, planAt(column, cell));
    return box;
}

NameColumnWriter& SealRenderer::writerFor(SealTypeface face) {
    std::unique_ptr<NameColumnWriter>& writer = m_writers[std::size_t(face)];
    if (!writer)
        writer = std::make_unique<NameColumnWriter>(face);
    return *writer;
}

SealBox SealRenderer::layOut(const QString& name, bool dateFlg, const QDate& today,
                             const QLocale& locale, SealTypeface face) {
    m_column = writerFor(face).layout(name);
    SealBox box = drawNameToFit(m_column);

    m_ring = ovalLine(box);
    strokeEllipse(m_working, m_ring, OvalPenWidth, SealRed.rgba());
    m_dirty |= QRect(box.left, box.top, box.width(), box.height()).adjusted(-1, -1, 1, 1);

    m_date = QPainterPath();
    if (dateFlg) {
        const QFont font = dateFont();
        const QFontMetrics metrics(font);
        const QString date = sealDateText(today, locale);
        const int w = metrics.horizontalAdvance(date);
        const int x = dateColumnFor(box, w);
        const QPoint baseline(x, box.bottom + metrics.ascent());
        QPainter painter(&m_working);
        painter.setFont(font);
        painter.setPen(SealRed);
        painter.drawText(baseline, date);
        m_date.addText(baseline, font, date);
        m_dirty |= QRect(x, box.bottom, w, metrics.height()).adjusted(-2, -2, 2, 2);
        box.bottom += metrics.height();
    }
    m_box = box;
    return box;
}

QImage SealRenderer::render(const QString& name, bool dateFlg, const QDate& today,
                            const QLocale& locale) {
    const SealBox box = layOut(name, dateFlg, today, locale);
    if (box.height() == 0)
        throw NothingDrawn();
    const double scale = divideChecked(SealHeight, box.height());
    const QSize target(roundHalfEven(box.width() * scale), roundHalfEven(box.height() * scale));
    // The part of the box outside the working image is paper.
    return reduceArea(m_working, QRect(box.left, box.top, box.width(), box.height()), target);
}

QImage SealRenderer::render(const QString& name, const SealStyle& style, const QDate& today,
                            const QLocale& locale) {
    const bool dateFlg = style.design.dated;
    if (!style.design.isPlainMitome()) {
        const SealDrawing outlines = drawing(name, style.design, today, locale);
        requireReadable(outlines, style.design.kind, style.height);
        return inkedSeal(paintedOnPaper(outlines, style.height), style.ink, style.alpha);
    }
    if (style.height == SealHeight) {
        QImage seal = render(name, dateFlg, today, locale);
        requireLegibleColumn();
        if (tooSmall(lastSmallestLetter(), m_box.height(), style.height))
            throw TextDoesNotFit(TextDoesNotFit::Text::Name, TextDoesNotFit::Why::TooSmall);
        return inkedSeal(std::move(seal), style.ink, style.alpha);
    }
    layOut(name, dateFlg, today, locale);
    requireLegibleColumn();
    const SealDrawing outlines = lastDrawing();
    requireReadable(outlines, style.design.kind, style.height);
    return inkedSeal(paintDrawing(outlines, style.height, Rasterizer::Painter), style.ink,
                     style.alpha);
}

QImage SealRenderer::paintedOnPaper(SealDrawing outlines, int height) {
    // A PNG takes the colour of its bottom-left pixel for clear: a rim that reaches the corner
    // (a square frame) is given paper round it in the picture, a fiftieth of the seal's height so
    // that it looks the same at every size, and at the smallest sizes a pixel and a half.
    const bool reachesCorner =
        std::any_of(outlines.rims.cbegin(), outlines.rims.cend(), [](const SealDrawing::Rim& rim) {
            return rim.shape == SealDrawing::Rim::Shape::Square;
        });
    if (!reachesCorner)
        return paintDrawing(outlines, height);
    const auto growBy = [&outlines](int grow) {
        outlines.box = {outlines.box.left - grow, outlines.box.top - grow,
                        outlines.box.right + grow, outlines.box.bottom + grow};
        outlines.inkArea = outlines.inkArea.adjusted(-grow, -grow, grow, grow);
    };
    growBy(int(std::ceil(CornerPaperShare * outlines.box.height())));
    QImage picture = paintDrawing(outlines, height);
    if ((picture.pixel(0, picture.height() - 1) & 0xFFFFFFu) == 0xFFFFFFu)
        return picture;
    growBy(int(std::ceil(1.5 * outlines.box.height() / (height - 3.0))));
    return paintDrawing(outlines, height);
}

SealDrawing SealRenderer::drawing(const QString& name, const SealDesign& design, const QDate& today,
                                  const QLocale& locale) {
    if (design.kind == SealKind::Mitome) {
        // A seal without height cannot be scaled to any size.
        if (layOut(name, design.dated, today, locale, design.faceOrDefault()).height() == 0)
            throw NothingDrawn();
        requireLegibleColumn();
        return mitomeDrawing(design.rimOrDefault());
    }
    NameColumnWriter& writer = writerFor(design.faceOrDefault());
    SealDrawing outlines;
    switch (design.kind) {
    case SealKind::Date:
        outlines = DateSealLayout::layOut(
            name, dateSealText(design.day.isValid() ? design.day : today, design.dateStyle), design,
            writer);
        break;
    case SealKind::Square:
        outlines = SquareSealLayout::layOut(name, design, writer);
        break;
    case SealKind::Round:
    case SealKind::Mitome:
        outlines = RoundSealLayout::layOut(name, design, writer);
        break;
    }
    return outlines;
}

SealDrawing SealRenderer::mitomeDrawing(RimWeight rim) const {
    SealDrawing outlines = lastDrawing();
    if (rim == RimWeight::Thin)
        return outlines;
    // A heavier rim keeps its inner edge where the thin one has it and grows outward, so that
    // the characters keep their paper; the box grows with it.
    const qreal pen = rimShare(rim) * m_box.height();
    const int grow = int(std::ceil(pen - OvalPenWidth));
    SealDrawing::Rim& oval = outlines.rims.front();
    oval.bounds.adjust(-(pen - OvalPenWidth) / 2, -(pen - OvalPenWidth) / 2,
                       (pen - OvalPenWidth) / 2, (pen - OvalPenWidth) / 2);
    oval.width = pen;
    outlines.box = {m_box.left - grow, m_box.top - grow, m_box.right + grow, m_box.bottom + grow};
    outlines.inkArea = outlines.inkArea.adjusted(-grow, -grow, grow, grow + grow);
    // The date under the oval moves down by as much as the rim grows.
    if (!outlines.fills.isEmpty()) {
        outlines.fills.translate(0, grow);
        outlines.box.bottom += grow;
    }
    return outlines;
}

qreal SealRenderer::narrowestCell() const {
    qreal squeeze = 1;
    for (const GlyphPlacement& placement : m_plan.glyphs)
        squeeze = std::min(squeeze, placement.squeeze);
    return m_plan.cellHeight * squeeze;
}

qreal SealRenderer::lastSmallestLetter() const {
    const QRectF ink = Lettering::inkExtentOf(m_column);
    if (ink.isEmpty())
        return 0;
    return std::min(ink.width() * narrowestCell(), ink.height() * m_plan.cellHeight);
}

void SealRenderer::requireLegibleColumn() const {
    if (narrowestCell() < kindgeometry::SmallestCellShare * m_box.height())
        throw TextDoesNotFit();
}

SealDrawing SealRenderer::lastDrawing() const {
    SealDrawing drawing;
    NameColumnWriter::forEachDrawn(m_column, m_plan, m_working.height(),
                                   [&drawing](const CharacterGlyphs& glyphs,
                                              const GlyphPlacement& placement,
                                              const QTransform& toImage) {
                                       QPainterPath outline = toImage.map(glyphs.outline());
                                       outline.setFillRule(Qt::WindingFill);
                                       drawing.glyphs.append({outline, placement.thickening, {}});
                                   });
    drawing.rims.append({SealDrawing::Rim::Shape::Ellipse, m_ring, qreal(OvalPenWidth)});
    drawing.fills = m_date;
    drawing.box = m_box;
    drawing.smallestLetter = lastSmallestLetter();
    drawing.inkArea = QRectF(m_working.rect());
    return drawing;
}

QString dateSeparator(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return QStringLiteral("/");
}

QString sealDateText(const QDate& date, const QLocale& locale) {
    return QStringLiteral("%1%2%3")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(dateSeparator(locale))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}
