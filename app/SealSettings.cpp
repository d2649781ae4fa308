#include "app/SealSettings.h"

int SealSettings::pixelHeight() const {
    return sized ? pixelHeightFor(millimetres, dotsPerInch) : SealStyle::DefaultHeight;
}

bool SealSettings::sizeDrawable() const {
    const int height = pixelHeight();
    return height >= SealStyle::LeastHeight && height <= SealStyle::MostHeight;
}

SealStyle SealSettings::styleFor(const output::ListFormat& format) const {
    SealStyle style;
    style.ink = ink;
    style.alpha = format.alpha;
    if (sized) {
        style.height = pixelHeight();
        style.dotsPerInch = dotsPerInch;
        style.millimetres = millimetres;
    }
    return style;
}

SealStyle SealSettings::pictureStyle() const {
    return styleFor({output::ImageFormat::Png});
}
