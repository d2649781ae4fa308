/*
 * Helpers that turn icons and bitmaps into opaque 24-bit bitmaps, grey them for the disabled look,
 * and draw them with an optional colour key. opaqueCopy is their shared step: it forces every
 * alpha byte to opaque, so that keying and greying work on colour alone.
 */
#include "controls/ButtonBitmaps.h"

#include <QPainter>

namespace buttonbitmaps {

namespace {

// The pixels of `image` as 32-bit values with alpha forced to opaque.
QImage opaqueCopy(const QImage& image) {
    // Non-premultiplied ARGB32 keeps alpha in the top byte, so setting that byte leaves the colour
    // bytes as they were.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < copy.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    // Only the label changes here, not the pixels, so nothing is converted again.
    copy.reinterpretAsFormat(QImage::Format_RGB32);
    return copy;
}

} // namespace

QImage IconToBitmap(const QImage& icon) {
    QImage bitmap(icon.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        painter.drawImage(0, 0, icon);
        // The second pass makes partly transparent edges stronger. A pixel with alpha 0.5 ends up
        // with 0.75 coverage over the white ground.
        painter.drawImage(0, 0, icon);
    }
    return bitmap.convertToFormat(QImage::Format_RGB888);
}

QImage MakeDisabledBitmap(const QImage& source) {
    QImage dest = opaqueCopy(source).convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < dest.height(); ++y) {
        uchar* row = dest.scanLine(y);
        for (int x = 0; x < dest.width(); ++x) {
            uchar* pixel = row + 3 * x;
            const int sum = pixel[0] + pixel[1] + pixel[2];
            // Example: the pixel (30, 60, 90) sums to 180; 180 / 3 = 60, 60 / 2 = 30, and 30 + 120
            // gives the grey 150.
            const auto v = static_cast<uchar>(sum / 3 / 2 + 120);
            pixel[0] = pixel[1] = pixel[2] = v;
        }
    }
    return dest;
}

QColor bottomLeftColor(const QImage& bitmap) {
    return QColor(bitmap.pixel(0, bitmap.height() - 1));
}

void drawBitmap(QPainter& painter, QPoint at, const QImage& bitmap,
                std::optional<QColor> transparent) {
    QImage pixels = opaqueCopy(bitmap);
    if (transparent) {
        // The key drops alpha, so only red, green and blue are compared.
        const QRgb key = transparent->rgb() & 0xFFFFFFu;
        // A keyed pixel set to 0 becomes fully transparent. The painter's default source-over mode
        // then leaves the canvas pixel beneath it as it was.
        pixels.reinterpretAsFormat(QImage::Format_ARGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x)
                if ((row[x] & 0xFFFFFFu) == key)
                    row[x] = 0;
        }
    }
    painter.drawImage(at, pixels);
}

} // namespace buttonbitmaps
