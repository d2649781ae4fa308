#pragma once

#include <QImage>

#include <string>

namespace testpictures {

// Where actual's red, green and blue differ from expected's by more than tolerance (or the
// sizes differ), as a readable line; empty when they agree. The fourth byte is not compared.
std::string rgbDifference(const QImage& expected, const QImage& actual, int tolerance = 0);

} // namespace testpictures
