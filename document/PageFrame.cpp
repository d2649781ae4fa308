#include "document/PageFrame.h"

#include <cmath>

namespace document {

namespace {

// Positions within this much of the page's edge, in millimetres, count as on it.
constexpr double EdgeTolerance = 1e-6;

} // namespace

QSizeF PageFrame::shownSize() const {
    const double unitsPerMillimetre = PointsPerMillimetre / userUnit;
    const QSizeF size(box.width() / unitsPerMillimetre, box.height() / unitsPerMillimetre);
    return rotation == 90 || rotation == 270 ? size.transposed() : size;
}

QTransform PageFrame::shownToUser() const {
    const double k = PointsPerMillimetre / userUnit;
    const double left = box.left();
    const double right = box.right();
    const double bottom = box.top(); // the smaller y: QRectF's top is its least y
    const double top = box.bottom();
    // Turned clockwise, the page's lower-left corner comes to the top left at 90°, its lower-
    // right at 180° and its upper-right at 270°; rightwards as shown runs up, left and down the
    // page, and downwards as shown runs right, up and left.
    switch (rotation) {
    case 90:
        return QTransform(0, k, k, 0, left, bottom);
    case 180:
        return QTransform(-k, 0, 0, k, right, bottom);
    case 270:
        return QTransform(0, -k, -k, 0, right, top);
    default:
        return QTransform(k, 0, 0, -k, left, top);
    }
}

int normalizedRotation(long long rotate) {
    if (rotate % 90 != 0)
        return 0;
    const long long turned = ((rotate % 360) + 360) % 360;
    return static_cast<int>(turned);
}

double normalizedUserUnit(std::optional<double> userUnit) {
    return userUnit && std::isfinite(*userUnit) && *userUnit > 0 ? *userUnit : 1;
}

PageFrame pageFrame(const QRectF& mediaBox, const std::optional<QRectF>& cropBox, long long rotate,
                    std::optional<double> userUnit) {
    const QRectF media = mediaBox.normalized();
    QRectF shown = media;
    if (cropBox) {
        // A crop box reaching past the media box is cut to it; one outside it shows the media box.
        const QRectF cut = cropBox->normalized().intersected(media);
        if (cut.width() > 0 && cut.height() > 0)
            shown = cut;
    }
    return {shown, normalizedRotation(rotate), normalizedUserUnit(userUnit)};
}

QPointF shownPoint(const PageFrame& frame, Corner corner, const QPointF& offset) {
    const QSizeF size = frame.shownSize();
    const bool fromRight = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool fromBottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    return {fromRight ? size.width() - offset.x() : offset.x(),
            fromBottom ? size.height() - offset.y() : offset.y()};
}

std::optional<SealPlacement> placeSeal(const PageFrame& frame, const QPointF& centre,
                                       const QSizeF& size) {
    const QRectF shown(centre - QPointF(size.width() / 2, size.height() / 2), size);
    const QSizeF page = frame.shownSize();
    if (size.isEmpty() || shown.left() < -EdgeTolerance || shown.top() < -EdgeTolerance ||
        shown.right() > page.width() + EdgeTolerance ||
        shown.bottom() > page.height() + EdgeTolerance)
        return std::nullopt;
    const QTransform sealToUser =
        QTransform::fromTranslate(shown.left(), shown.top()) * frame.shownToUser();
    const QRectF rect = sealToUser.mapRect(QRectF(QPointF(0, 0), size));
    return SealPlacement{rect, sealToUser * QTransform::fromTranslate(-rect.left(), -rect.top())};
}

std::optional<SealPlacement> placeSealOnPage(const PageFrame& frame, const QPointF& centre,
                                             const QSizeF& size) {
    const QRectF shown(centre - QPointF(size.width() / 2, size.height() / 2), size);
    const QRectF onPage = shown.intersected(QRectF(QPointF(0, 0), frame.shownSize()));
    if (size.isEmpty() || onPage.width() <= EdgeTolerance || onPage.height() <= EdgeTolerance)
        return std::nullopt;
    const QTransform sealToUser =
        QTransform::fromTranslate(shown.left(), shown.top()) * frame.shownToUser();
    const QRectF rect = frame.shownToUser().mapRect(onPage);
    return SealPlacement{rect, sealToUser * QTransform::fromTranslate(-rect.left(), -rect.top())};
}

} // namespace document
