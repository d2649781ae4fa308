#pragma once

#include "tests/support/ImageCompare.h"

#include <QImage>

#include <cstdint>

// Pictures that the writers' tests encode. Each breaks a symmetry that a writer could get
// wrong without notice: channel order, row order, column order.
namespace testpictures {

// Blue ground with a red block in the top-left quarter, a green bar down the right edge and a
// yellow bottom-left pixel. RGB32.
QImage redOnBlue(int width, int height);

// Every pixel a random colour from a fixed seed. RGB32.
QImage noise(int width, int height, std::uint32_t seed = 1);

// Red rising from left to right, green from top to bottom: rows that compress best with the
// Sub filter. RGB32.
QImage gradient(int width, int height);

// A seal as the program makes one: white ground, red oval and strokes, 100 x 90. RGB32.
QImage seal();

// One colour everywhere. RGB32.
QImage filled(int width, int height, QRgb colour);

} // namespace testpictures
