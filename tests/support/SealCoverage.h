#pragma once

#include <QImage>

// How much of each pixel of a seal the ink covers, 0 to 255, read as a person would see it:
// the alpha of a picture on clear paper, or how far green has fallen from white in red ink on
// white paper.
namespace sealcoverage {

int coverage(const QImage& picture, int x, int y);

// Compares two seals of the same size pixel by pixel.
struct InkMatch {
    double inkRatio = 0;       // the second's ink over the first's, summed coverage
    double meanDifference = 0; // of coverage, over the pixels either inks, in 0..1
};
InkMatch compare(const QImage& expected, const QImage& actual);

} // namespace sealcoverage
