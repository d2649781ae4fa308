#pragma once

#include <QIcon>
#include <QImage>

// The window's own pictures, drawn at start-up.
namespace Artwork {
QImage headerPicture(); // 370 × 40, with alpha
QImage logoPicture();   // 98 × 16, 32 bits per pixel
// The program's icon, size × size with alpha; the window uses the 48-pixel one.
QImage iconPicture(int size = 48);
} // namespace Artwork
