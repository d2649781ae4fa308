#include "seal/SealRenderer.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor SealRed(255, 0, 0);
constexpr int NameCentreColumn = 200;
constexpr int NameTopRow = 20;
constexpr int OvalPenWidth = 2;
constexpr int DateCharHeight = 9; // 7 points at 96 dots per inch
// Rows of ink fewer at either end with which a name must still be too long
// for its usual cells before it goes straight to smaller ones: more than the
// glyph outlines ever overstate the ink a drawing measures.
constexpr int TooLongSlack = 4;

QFont dateFont() {
    QFont font = fontWithCharHeight(QStringLiteral("ＭＳ 明朝"), DateCharHeight);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

// Copies `box` of `source` 1:1 into a new white picture; the part of the box
// outside the source stays white.
QImage cropWhite(const QImage& source, const QRect& box) {
    QImage crop(box.size(), QImage::Format_RGB32);
    crop.fill(Qt::white);
    const QRect inside = box & source.rect();
    if (!inside.isEmpty()) {
        QPainter painter(&crop);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(inside.topLeft() - box.topLeft(), source, inside);
    }
    return crop;
}

} // namespace

SealRenderer::SealRenderer() : m_working(WorkingSize, WorkingSize, QImage::Format_RGB32) {
    m_working.fill(Qt::white);
}

SealBox SealRenderer::drawName(const NameColumn& column, int cellHeight) {
    QPainter painter(&m_working);
    painter.fillRect(m_working.rect(), Qt::white);
    painter.setPen(SealRed);
    m_nameWriter.draw(painter, column, cellHeight, NameCentreColumn, NameTopRow);
    painter.end();
    m_cellHeight = cellHeight;
    return sealBoxFor(column.size(), measureInk(m_working));
}

SealBox SealRenderer::drawNameToFit(const NameColumn& column) {
    const qsizetype n = column.size();
    const int largest = cellHeightFor(n);
    const auto inside = [](const SealBox& box) { return boxInside(box, WorkingSize); };
    // The box the glyph outlines give in cells of `cell`, with `slack` rows
    // of ink fewer at either end.
    const auto expected = [&](int cell, int slack) {
        const InkRows ink = expectedInk(column, cell, NameTopRow);
        if (ink.bottom - ink.top <= 2 * slack)
            return sealBoxFor(n, ink);
        return sealBoxFor(n, {ink.top + slack, ink.bottom - slack});
    };
    m_cellHeight = 0;

    // A name that fits in its usual cells is drawn in them, as it always was;
    // the outlines tell beforehand when a name is far too long for that.
    if (inside(expected(largest, TooLongSlack))) {
        const SealBox box = drawName(column, largest);
        if (inside(box))
            return box;
    }

    // Otherwise the largest smaller cell with which the name and its oval
    // fit. The outlines' estimate errs by a row or two on the safe side; the
    // drawing decides the last step.
    int cell = largest - 1;
    while (cell > 1 && !inside(expected(cell, 0)))
        --cell;
    SealBox box;
    while (cell + 1 < largest) {
        const SealBox larger = drawName(column, cell + 1);
        if (!inside(larger))
            break;
        ++cell;
        box = larger;
    }
    if (m_cellHeight != cell)
        box = drawName(column, cell);
    // A name too long even for one-pixel cells stays cut.
    while (cell > 1 && !inside(box))
        box = drawName(column, --cell);
    return box;
}

QImage SealRenderer::render(const QString& name, bool dateFlg, const QDate& today,
                            const QLocale& locale) {
    SealBox box = drawNameToFit(m_nameWriter.layout(name));

    QPainter painter(&m_working);
    // A box more than twice the seal's height is averaged down by more than
    // 2 × 2 pixels per seal pixel, which smooths the outline as well as
    // antialiasing would, at a fraction of the cost.
    painter.setRenderHint(QPainter::Antialiasing, box.height() < 2 * SealHeight);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(SealRed, OvalPenWidth));
    // The pen runs just inside the box, so the outline touches every edge of
    // the cut-out without being cut by it.
    const qreal inset = OvalPenWidth / 2.0;
    painter.drawEllipse(QRectF(box.left + inset, box.top + inset, box.width() - OvalPenWidth,
                               box.height() - OvalPenWidth));

    if (dateFlg) {
        const QFont font = dateFont();
        const QFontMetrics metrics(font);
        const QString date = sealDateText(today, locale);
        const int w = metrics.horizontalAdvance(date);
        const int x = dateColumnFor(box, w);
        painter.setFont(font);
        painter.setPen(SealRed);
        painter.drawText(QPoint(x, box.bottom + metrics.ascent()), date);
        box.bottom += metrics.height();
    }
    painter.end();
    m_box = box;

    const double scale = divideChecked(SealHeight, box.height());
    const QImage crop = cropWhite(m_working, QRect(box.left, box.top, box.width(), box.height()));
    const QSize target(roundHalfEven(box.width() * scale), roundHalfEven(box.height() * scale));
    return crop.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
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
