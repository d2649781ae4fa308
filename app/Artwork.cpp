#include "app/Artwork.h"

#include "platform/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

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
    QImage image(98, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    // The logo sits on the header at (267, 5); its ground continues the header.
    painter.translate(-267, -5);
    paintHeaderGround(painter, QRect(0, 0, 370, 40));
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font = fontWithCharHeight(QStringLiteral("Meiryo UI"), 11);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    painter.setFont(font);
    painter.setPen(Paper);
    painter.drawText(QRect(0, 0, 84, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("INKAN"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawRoundedRect(QRectF(87, 4, 8, 8), 2, 2);
    painter.end();
    return image;
}

QImage iconPicture() {
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Paper);
    painter.drawEllipse(QRectF(4, 1, 40, 46));
    paintSealMark(painter, QRectF(4, 1, 40, 46), QColor(0xD0, 0x10, 0x10), QStringLiteral("印"));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace Artwork
