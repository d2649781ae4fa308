/*
 * Builds RGB32 test pictures whose pixels depend only on their arguments: blocks, seeded noise, a
 * gradient, a painted seal and a flat fill. Each function returns a fresh image of its own.
 */
#include "TestPictures.h"

#include <QPainter>
#include <QPen>

#include <random>

namespace testpictures {

QImage redOnBlue(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QRgb colour = qRgb(0, 0, 255);
            // The red quarter wins over the green bar where they meet. For example, in a
            // 2-pixel-wide picture pixel (0, 0) is red even though x >= width - 2.
            if (x < width / 2 && y < height / 2)
                colour = qRgb(255, 0, 0);
            else if (x >= width - 2)
                colour = qRgb(0, 200, 0);
            picture.setPixel(x, y, colour);
        }
    }
    // This is set last, so yellow replaces whatever the rules above put in the bottom-left corner.
    picture.setPixel(0, height - 1, qRgb(250, 240, 10));
    return picture;
}

QImage noise(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Each mt19937 draw gives 32 bits; forcing the top byte to ff keeps every pixel opaque, as
        // RGB32 expects.
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random() | 0xff000000u);
    }
    return picture;
}

QImage gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    // Integer division keeps the channels below 255: with width 60, x = 59 gives red 250.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 60));
    }
    return picture;
}

QImage seal() {
    QImage picture(100, 90, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 0, 0), 3));
    painter.drawEllipse(QRectF(4, 2, 92, 86));
    painter.setPen(QPen(QColor(220, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(35, 15), QPointF(65, 15));
    painter.drawLine(QPointF(50, 10), QPointF(48, 45));
    painter.drawLine(QPointF(30, 52), QPointF(70, 58));
    painter.drawLine(QPointF(40, 50), QPointF(36, 78));
    painter.drawLine(QPointF(60, 52), QPointF(64, 76));
    painter.end();
    return picture;
}

QImage filled(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace testpictures
