#include "seal/SealRenderer.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"
#include "seal/AreaReduction.h"
#include "seal/ColumnFitter.h"
#include "seal/OvalStroke.h"

#include <QFontMetrics>
#include <QPainter>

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

QImage SealRenderer::render(const QString& name, bool dateFlg, const QDate& today,
                            const QLocale& locale) {
    SealBox box = drawNameToFit(m_nameWriter.layout(name));

    // The pen runs just inside the box, so the outline touches every edge of
    // the cut-out without being cut by it.
    const qreal inset = OvalPenWidth / 2.0;
    strokeEllipse(m_working,
                  QRectF(box.left + inset, box.top + inset, box.width() - OvalPenWidth,
                         box.height() - OvalPenWidth),
                  OvalPenWidth, SealRed.rgba());
    m_dirty |= QRect(box.left, box.top, box.width(), box.height()).adjusted(-1, -1, 1, 1);

    if (dateFlg) {
        const QFont font = dateFont();
        const QFontMetrics metrics(font);
        const QString date = sealDateText(today, locale);
        const int w = metrics.horizontalAdvance(date);
        const int x = dateColumnFor(box, w);
        QPainter painter(&m_working);
        painter.setFont(font);
        painter.setPen(SealRed);
        painter.drawText(QPoint(x, box.bottom + metrics.ascent()), date);
        m_dirty |= QRect(x, box.bottom, w, metrics.height()).adjusted(-2, -2, 2, 2);
        box.bottom += metrics.height();
    }
    m_box = box;

    const double scale = divideChecked(SealHeight, box.height());
    const QSize target(roundHalfEven(box.width() * scale), roundHalfEven(box.height() * scale));
    // The part of the box outside the working image is paper.
    return reduceArea(m_working, QRect(box.left, box.top, box.width(), box.height()), target);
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
