#include "controls/plButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {
const QColor FrameColor(0x75, 0x75, 0x75);
}

TplButton::TplButton(QWidget* parent) : QWidget(parent) {
    // Only a left press takes the focus (see mousePressEvent); the Tab key
    // passes the button by.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TplButton::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    repaint();
}

void TplButton::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    repaint();
}

void TplButton::setCaptionTop(int top) {
    if (top == m_captionTop)
        return;
    m_captionTop = top;
    repaint();
}

void TplButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color);

    const int offset = fgMouseDown ? 1 : 0;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(m_caption);
    const int x = width() / 2 - textWidth / 2 + offset;
    const int y = m_captionTop + offset;
    painter.drawText(QPoint(x, y + metrics.ascent()), m_caption);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(FrameColor, 1));
    painter.setBrush(Qt::NoBrush);
    const qreal radius = m_roundDiameter / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void TplButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

void TplButton::updateShape() {
    QPainterPath path;
    const qreal radius = m_roundDiameter / 2.0;
    path.addRoundedRect(QRectF(rect()), radius, radius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void TplButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        fgMouseDown = true;
        m_clickPending = true;
        repaint();
    }
    QWidget::mousePressEvent(event);
}

void TplButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const bool click = m_clickPending && rect().contains(event->position().toPoint());
        m_clickPending = false;
        fgMouseDown = false;
        if (click)
            emit clicked();
        repaint();
    }
    QWidget::mouseReleaseEvent(event);
}

void TplButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (fgMouseDown) {
        fgMouseDown = false;
        repaint();
    }
}
