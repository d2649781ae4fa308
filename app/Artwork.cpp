#include "app/Artwork.h"

#include "platform/Fonts.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

const QColor Vermilion(0xB8, 0x2C, 0x24);
const QColor DeepVermilion(0x7E, 0x16, 0x14);
const QColor Paper(0xFB, 0xF7, 0xF0);

void paintHeaderGround(QPainter& painter, const QRect& rect) {
    QLinearGradient ground(rect.topLeft(), rect.bottomLeft());
    ground.setColorAt(0.0, Vermilion);
    ground.setColorAt(1.0, DeepVermilion);
    painter.fillRect(rect, ground);
}

// A small seal: red oval ring with a character inside.
void paintSealMark(QPainter& painter, const QRectF& box, const QColor& ink, const QString& text) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(ink, qMax<qreal>(1.5, box.width() / 16.0)));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = box.width() / 20.0;
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    QFont font(QStringLiteral("HGS行書体"));
    font.setPixelSize(qRound(box.height() * 0.62));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

const QColor IconInk(0xD0, 0x10, 0x10);

// Below the window's 48 pixels, the window icon's thin ring and brush strokes would blur
// into a pale smudge.
constexpr int SmallIconSize = 48;

// The icon for a panel or a menu: the oval fills the square's height, the ring lies on its
// edge and is thicker, and the character is larger, centred on its ink and drawn with a
// heavier stroke, so that it still reads as a red seal at 16 pixels.
void paintSmallIcon(QPainter& painter, int size) {
    const QRectF oval(size * 0.07, 0, size * 0.86, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawEllipse(oval);

    const qreal ring = qMax<qreal>(1.5, oval.width() / 12.0);
    painter.setPen(QPen(IconInk, ring));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(oval.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));

    QFont font(QStringLiteral("HGS行書体"));
    font.setPixelSize(qRound(oval.height() * 0.66));
    QPainterPath mark;
    mark.addText(0, 0, font, QStringLiteral("印"));
    mark.translate(oval.center() - mark.boundingRect().center());
    painter.setPen(
        QPen(IconInk, qMin(size / 30.0, 0.75), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(IconInk);
    painter.drawPath(mark);
}

} // namespace

namespace Artwork {

QImage headerPicture() {
    QImage image(370, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintHeaderGround(painter, image.rect());
    // A soft sheen that fades out towards the right.
    QLinearGradient sheen(QPointF(0, 0), QPointF(370, 0));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 60));
    sheen.setColorAt(0.6, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(0, 0, 370, 18), sheen);

    paintSealMark(painter, QRectF(10, 5, 26, 30), Paper, QStringLiteral("印"));

    QFont title = fontWithCharHeight(QStringLiteral("メイリオ"), 15);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Paper);
    painter.drawText(QRect(46, 0, 220, 40), Qt::AlignVCenter | Qt::AlignLeft,
                     QStringLiteral("印鑑画像作成"));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage logoPicture() {
    // The header names the program in Japanese already; the corner holds no second name, only
    // the header's ground, which the logo continues.
    QImage image(98, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.translate(-267, -5);
    paintHeaderGround(painter, QRect(0, 0, 370, 40));
    painter.end();
    return image;
}

QImage iconPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (size < SmallIconSize) {
        paintSmallIcon(painter, size);
    } else {
        const qreal scale = size / 48.0;
        const QRectF oval(4 * scale, 1 * scale, 40 * scale, 46 * scale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Paper);
        painter.drawEllipse(oval);
        paintSealMark(painter, oval, IconInk, QStringLiteral("印"));
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace Artwork
