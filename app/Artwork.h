#pragma once

#include <QIcon>
#include <QImage>

// The window's own pictures, drawn at start-up.
namespace Artwork {
QImage headerPicture(); // 370 × 40, with alpha
QImage logoPicture();   // 98 × 16, 32 bits per pixel
QImage iconPicture();   // 48 × 48, with alpha
} // namespace Artwork
