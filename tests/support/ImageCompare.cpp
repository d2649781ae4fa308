/*
 * Compares two pictures colour channel by colour channel and reports only the first pixel that
 * differs, scanning rows from the top, so that a failing test names a single place.
 */
#include "tests/support/ImageCompare.h"

#include <cstdlib>
#include <sstream>

namespace testpictures {

std::string rgbDifference(const QImage& expected, const QImage& actual, int tolerance) {
    std::ostringstream out;
    // A size mismatch is reported before any pixel is read.
    if (expected.size() != actual.size()) {
        out << "size " << actual.width() << "x" << actual.height() << ", expected "
            << expected.width() << "x" << expected.height();
        return out.str();
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            const QRgb a = actual.pixel(x, y);
            // A channel fails when it differs by more than the tolerance; with a tolerance of 2,
            // 100 against 103 fails.
            if (std::abs(qRed(e) - qRed(a)) > tolerance ||
                std::abs(qGreen(e) - qGreen(a)) > tolerance ||
                std::abs(qBlue(e) - qBlue(a)) > tolerance) {
                out << "pixel (" << x << ", " << y << ") is " << qRed(a) << "," << qGreen(a) << ","
                    << qBlue(a) << ", expected " << qRed(e) << "," << qGreen(e) << "," << qBlue(e);
                return out.str();
            }
        }
    }
    // An empty string means the pictures agree.
    return {};
}

} // namespace testpictures
