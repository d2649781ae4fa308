/*
 * Works out, from the window's seal settings, how long a name may be and how tall the picture is,
 * and builds the SealStyle used to draw a file or a picture.
 */
#include "app/SealSettings.h"

namespace {

// A company's name runs to about twenty characters, 株式会社 and all.
constexpr int CompanyNameLimit = 30;
constexpr int SurnameLimit = 5;

} // namespace

bool SealSettings::namesCompany() const {
    return ::namesCompany(design.kind);
}

int SealSettings::nameLimit() const {
    return namesCompany() ? CompanyNameLimit : SurnameLimit;
}

// Settings that are not sized give the standard height, whatever millimetres holds.
int SealSettings::pixelHeight() const {
    return sized ? pixelHeightFor(millimetres, dotsPerInch) : SealStyle::DefaultHeight;
}

bool SealSettings::sizeDrawable() const {
    const int height = pixelHeight();
    return height >= SealStyle::LeastHeight && height <= SealStyle::MostHeight;
}

// When not sized, the height, resolution and millimetres keep SealStyle's own defaults; only ink,
// paper and design are always copied.
SealStyle SealSettings::styleFor(const output::ListFormat& format) const {
    SealStyle style;
    style.ink = ink;
    style.alpha = format.alpha;
    style.design = design;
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
