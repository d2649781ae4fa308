/*
 * Answers a painter's questions about the page so that it draws in points: 72 dots per inch make
 * one device unit one point, and the millimetre sizes follow from 25.4/72.
 */
#include "output/PdfPathDevice.h"

#include <cmath>

PdfPathDevice::~PdfPathDevice() = default;

int PdfPathDevice::metric(PaintDeviceMetric metric) const {
    constexpr int PointsPerInch = 72;
    constexpr double MillimetresPerPoint = 25.4 / 72;
    switch (metric) {
    case PdmWidth:
        // Rounded up, so a page 100.2 points wide reports 101 and the whole page is covered.
        return int(std::ceil(size_.width()));
    case PdmHeight:
        return int(std::ceil(size_.height()));
    case PdmWidthMM:
        return int(std::lround(size_.width() * MillimetresPerPoint));
    case PdmHeightMM:
        return int(std::lround(size_.height() * MillimetresPerPoint));
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return PointsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    default:
        return 0;
    }
}
