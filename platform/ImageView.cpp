/*
 * Holds one QImage and shows it fitted into the widget. setImage and clear store the picture and
 * schedule a repaint. paintEvent draws into the rectangle that imageRect computes, and mouse moves
 * are re-emitted as plain coordinates.
 */
#include "platform/ImageView.h"

#include "platform/Rounding.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    // Tracking makes moves arrive without a button held down.
    setMouseTracking(true);
}

void ImageView::setImage(const QImage& image) {
    m_image = image;
    update();
}

void ImageView::clear() {
    // Clearing an empty view schedules no repaint.
    if (m_image.isNull())
        return;
    m_image = QImage();
    update();
}

QRect ImageView::imageRect() const {
    if (m_image.isNull())
        return QRect();
    QSize size = m_image.size();
    // The picture is only ever shrunk. For example, 800x600 in a 400x400 view gives factor
    // min(0.5, 0.667) = 0.5, so it is drawn 400x300 at (0, 50).
    if (size.width() > width() || size.height() > height()) {
        const double factor =
            std::min(double(width()) / size.width(), double(height()) / size.height());
        // Keeps a very thin picture at least one pixel across after scaling.
        size = QSize(std::max(1, roundHalfEven(size.width() * factor)),
                     std::max(1, roundHalfEven(size.height() * factor)));
    }
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    const QRect target = imageRect();
    QPainter painter(this);
    // At natural size the picture is drawn as it is, with no smoothing pass.
    if (target.size() == m_image.size()) {
        painter.drawImage(target.topLeft(), m_image);
        return;
    }
    painter.drawImage(
        target, m_image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    emit mouseMoved(pos.x(), pos.y());
    QWidget::mouseMoveEvent(event);
}
