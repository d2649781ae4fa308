#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include <optional>

class QPainter;

// The picture work of the button's painting, on 24-bit bitmaps
// (QImage::Format_RGB888: rows of red, green, blue bytes).
namespace buttonbitmaps {

// A 24-bit bitmap of the icon's size, white where the icon is transparent,
// with the icon composited over it twice.
QImage IconToBitmap(const QImage& icon);

// The greyed copy of a bitmap: each pixel becomes
// ((B + G + R) div 3) div 2 + 120 in all three channels, so every grey lies
// between 120 and 247. Any alpha in `source` is ignored.
QImage MakeDisabledBitmap(const QImage& source);

// The colour of a bitmap's bottom-left pixel.
QColor bottomLeftColor(const QImage& bitmap);

// Draws `bitmap` at `at` at its own size, opaque (alpha ignored); with a
// transparent colour, pixels of that colour leave the canvas unchanged.
void drawBitmap(QPainter& painter, QPoint at, const QImage& bitmap,
                std::optional<QColor> transparent);

} // namespace buttonbitmaps
