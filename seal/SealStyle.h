#pragma once

#include "seal/SealDesign.h"

#include <QImage>
#include <QRgb>

#include <optional>

class QString;

// How a seal is made for a file: its kind and design, its size, the resolution a picture
// records, its ink and whether the paper is clear. The default is the 90-pixel red 認印 on white
// with no resolution recorded.
struct SealStyle {
    static constexpr int DefaultHeight = 90;
    static constexpr int LeastHeight = 16;
    static constexpr int MostHeight = 4000;
    // The resolution a physical size is drawn at when none is given.
    static constexpr int DefaultDotsPerInch = 600;
    // The least height of a vector seal: below it the page is too small to show the seal.
    static constexpr double LeastVectorMillimetres = 2;
    // The most millimetres and dots per inch a seal is drawn at.
    static constexpr double MostMillimetres = 1000;
    static constexpr int MostDotsPerInch = 9600;
    static constexpr QRgb Red = 0xFFFF0000;
    // Seal vermilion (朱): #E34234.
    static constexpr QRgb Vermilion = 0xFFE34234;
    // The least contrast against white paper that an ink must have to be read: 3:1.
    static constexpr double LeastInkContrast = 3.0;

    int height = DefaultHeight; // of a picture, in pixels
    int dotsPerInch = 0;        // recorded in a picture's file; 0 records none
    double millimetres = 0;     // the physical height asked for; 0: none
    QRgb ink = Red;
    bool alpha = false; // clear paper, the ink's coverage as alpha
    SealDesign design;  // the kind, its face, rim and texts

    // The height in millimetres of a vector seal: the size given, or the kind's usual one.
    double vectorMillimetres() const {
        return millimetres > 0 ? millimetres : usualMillimetresOf(design.kind);
    }

    bool operator==(const SealStyle&) const = default;
};

// Pixels of a seal `millimetres` high at `dotsPerInch`: round(mm ÷ 25.4 × dpi), half to even.
int pixelHeightFor(double millimetres, int dotsPerInch);

// Whether a seal can be `millimetres` high: a finite number above 0 and at most
// MostMillimetres, and for a vector seal at least LeastVectorMillimetres.
bool millimetresAllowed(double millimetres, bool vector);
// Whether a picture can record `dotsPerInch`: 1 to MostDotsPerInch.
bool dotsPerInchAllowed(int dotsPerInch);

// The ink a colour text names: "#RRGGBB" (either case), "red" or "赤", "vermilion" or "朱"
// (Latin names in either case); nothing for any other text.
std::optional<QRgb> inkNamed(const QString& text);

// The contrast of `ink` against white paper, (1.05) ÷ (L + 0.05) with L the colour's relative
// luminance in sRGB (as WCAG measures it): 1 for white, 4 for red, 21 for black.
double contrastWithWhite(QRgb ink);

// Whether `ink` can be read on white paper: a contrast of at least LeastInkContrast.
bool readableInk(QRgb ink);

// The picture of a seal drawn in red on white (as the renderer draws it) in `ink`: a pixel the
// ink covers by a share a (255 less its green) becomes white × (1 − a) + ink × a; with `alpha`,
// the ink's colour with a as its alpha on clear paper (Format_ARGB32, not premultiplied). Red
// on white comes back unchanged.
QImage inkedSeal(QImage redOnWhite, QRgb ink, bool alpha);
