#include "seal/SealRenderer.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"
#include "seal/AreaReduction.h"
#include "seal/ColumnFitter.h"
#include "seal/InkThickening.h"
#include "seal/OvalStroke.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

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

SealBox SealRenderer::layOut(const QString& name, bool dateFlg, const QDate& today,
                             const QLocale& locale) {
    m_column = m_nameWriter.layout(name);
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
    const double scale = divideChecked(SealHeight, box.height());
    const QSize target(roundHalfEven(box.width() * scale), roundHalfEven(box.height() * scale));
    // The part of the box outside the working image is paper.
    return reduceArea(m_working, QRect(box.left, box.top, box.width(), box.height()), target);
}

QImage SealRenderer::render(const QString& name, bool dateFlg, const SealStyle& style,
                            const QDate& today, const QLocale& locale) {
    if (style.height == SealHeight)
        return inkedSeal(render(name, dateFlg, today, locale), style.ink, style.alpha);
    const SealBox box = layOut(name, dateFlg, today, locale);
    const double scale = divideChecked(style.height, box.height());
    QImage picture(roundHalfEven(box.width() * scale), style.height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // As on the working image: each character filled, then its ink thickened where it lies, and
    // the oval last, so that thickening never reaches it.
    const SealDrawing drawing = lastDrawing();
    const QTransform toPicture = drawing.mapping(QRectF(picture.rect()));
    for (qsizetype i = 0; i < drawing.glyphs.size(); ++i) {
        {
            QPainter painter(&picture);
            drawing.paintGlyph(painter, toPicture, i, SealRed, false);
        }
        const SealDrawing::Glyph& glyph = drawing.glyphs[i];
        if (glyph.thickening > 0)
            thickenInk(picture,
                       toPicture.mapRect(glyph.outline.boundingRect())
                           .toAlignedRect()
                           .adjusted(-1, -1, 1, 1),
                       glyph.thickening * scale);
    }
    QPainter painter(&picture);
    drawing.paintRingAndDate(painter, toPicture, SealRed);
    painter.end();
    return inkedSeal(std::move(picture), style.ink, style.alpha);
}

SealDrawing SealRenderer::drawing(const QString& name, bool dateFlg, const QDate& today,
                                  const QLocale& locale) {
    // A seal without height cannot be scaled to any size.
    if (layOut(name, dateFlg, today, locale).height() == 0)
        throw ZeroDivide();
    return lastDrawing();
}

SealDrawing SealRenderer::lastDrawing() const {
    SealDrawing drawing;
    NameColumnWriter::forEachDrawn(m_column, m_plan, m_working.height(),
                                   [&drawing](const CharacterGlyphs& glyphs,
                                              const GlyphPlacement& placement,
                                              const QTransform& toImage) {
                                       QPainterPath outline = toImage.map(glyphs.outline());
                                       outline.setFillRule(Qt::WindingFill);
                                       drawing.glyphs.append({outline, placement.thickening});
                                   });
    drawing.ring = m_ring;
    drawing.penWidth = OvalPenWidth;
    drawing.date = m_date;
    drawing.box = m_box;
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
