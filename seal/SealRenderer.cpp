#include "seal/SealRenderer.h"

#include "platform/Fonts.h"
#include "platform/Rounding.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

const QColor SealRed(255, 0, 0);
constexpr int NameColumn = 200;
constexpr int NameTopRow = 20;
constexpr int OvalPenWidth = 2;
constexpr int DateCharHeight = 9; // 7 points at 96 dots per inch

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

QImage SealRenderer::render(const QString& name, bool dateFlg, const QDate& today,
                            const QLocale& locale) {
    const qsizetype n = name.size(); // UTF-16 code units
    const int h = cellHeightFor(n);

    QPainter painter(&m_working);
    painter.fillRect(m_working.rect(), Qt::white);
    painter.setPen(SealRed);
    m_nameWriter.draw(painter, name, h, NameColumn, NameTopRow);
    painter.end();

    SealBox box = sealBoxFor(n, measureInk(m_working));

    painter.begin(&m_working);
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
