#pragma once

#include "output/ImageFormat.h"
#include "seal/SealStyle.h"

// The window's choices for the seals it makes (印影の設定): the kind of seal with its face, rim and
// texts; the standard 90-pixel picture, or a size in millimetres drawn at a resolution in dots
// per inch; and the ink.
struct SealSettings {
    static constexpr double DefaultMillimetres = 12;

    bool sized = false; // false: the standard 90-pixel picture
    double millimetres = DefaultMillimetres;
    int dotsPerInch = SealStyle::DefaultDotsPerInch;
    QRgb ink = SealStyle::Red;
    SealDesign design;

    // Whether the name is a company's (角印, 丸印) rather than a surname.
    bool namesCompany() const;
    // The most characters the name edit takes: a surname's five, or a company's name.
    int nameLimit() const;

    // The picture's height in pixels that these settings give.
    int pixelHeight() const;
    // Whether the size can be drawn: its picture is 16 to 4000 pixels high.
    bool sizeDrawable() const;

    // The style of a file in `format`: the size (a vector file is the size given, or 12 mm),
    // the resolution recorded, the ink, and clear paper for a transparent PNG.
    SealStyle styleFor(const output::ListFormat& format) const;
    // The style of the preview and the clipboard's picture: as a PNG's, on white.
    SealStyle pictureStyle() const;

    bool operator==(const SealSettings&) const = default;
};
