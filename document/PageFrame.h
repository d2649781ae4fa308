#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace document {

constexpr double PointsPerMillimetre = 72 / 25.4;

// The corner of the page as it is shown from which a position is measured.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// A page as a viewer shows it: the part of it that is shown (its crop box, cut to its media
// box) in default user space, with y upwards, how far it is turned clockwise, and how large a
// unit of that space is: 1/72 inch times the page's /UserUnit.
struct PageFrame {
    QRectF box;
    int rotation = 0;    // 0, 90, 180 or 270
    double userUnit = 1; // points per unit of default user space

    // Width and height as shown, in millimetres (turned a quarter, the page's width is shown as
    // its height).
    QSizeF shownSize() const;
    // From the page as shown (millimetres from its top-left corner, y downwards) to default user
    // space (its units, y upwards).
    QTransform shownToUser() const;

    bool operator==(const PageFrame&) const = default;
};

// A page's /Rotate as a viewer takes it: a multiple of 90 brought into 0 to 270; anything else
// counts as 0.
int normalizedRotation(long long rotate);

// A page's /UserUnit as a reader that follows the standard takes it: a positive finite number,
// anything else counting as 1.
double normalizedUserUnit(std::optional<double> userUnit);

// The frame of a page with these boxes (either corner order), /Rotate and /UserUnit.
PageFrame pageFrame(const QRectF& mediaBox, const std::optional<QRectF>& cropBox, long long rotate,
                    std::optional<double> userUnit = std::nullopt);

// The point `offset` millimetres in from `corner` (rightwards from a left corner, leftwards from
// a right one, downwards from a top corner, upwards from a bottom one), as shown.
QPointF shownPoint(const PageFrame& frame, Corner corner, const QPointF& offset);

// Where a seal `size` millimetres large (width, height) goes with its centre at `centre` (as
// shown): the annotation's rectangle in user space and the transform from the seal's own
// frame (millimetres from its top-left corner, y downwards) into its appearance (points from
// the rectangle's lower-left corner, y upwards), which keeps the seal upright as the page is
// shown. Nothing when the seal would not lie wholly on the page.
struct SealPlacement {
    QRectF rect;
    QTransform sealToAppearance;
};
std::optional<SealPlacement> placeSeal(const PageFrame& frame, const QPointF& centre,
                                       const QSizeF& size);

// The same for the part of such a seal that lies on the page, the rest cut off (a half of a 契印
// at the page's edge): the rectangle is that part, the seal keeping its place and size in it.
// Nothing when no part of it is on the page.
std::optional<SealPlacement> placeSealOnPage(const PageFrame& frame, const QPointF& centre,
                                             const QSizeF& size);

} // namespace document
