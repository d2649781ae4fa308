/*
 * The setters replace the kind, the pixels and the transparency settings together. A null image
 * leaves the picture with no graphic.
 */
#include "controls/Picture.h"

void TPicture::SetBitmap(const QImage& bitmap, bool transparent,
                         std::optional<QColor> transparentColor) {
    FKind = bitmap.isNull() ? TGraphicKind::None : TGraphicKind::Bitmap;
    FImage = bitmap;
    FTransparent = transparent;
    FTransparentColor = transparentColor;
}

void TPicture::SetIcon(const QImage& icon) {
    FKind = icon.isNull() ? TGraphicKind::None : TGraphicKind::Icon;
    // An icon is converted to ARGB32, so its alpha survives whatever format it came in.
    FImage = icon.convertToFormat(QImage::Format_ARGB32);
    FTransparent = false;
    FTransparentColor.reset();
}

void TPicture::SetOther(const QImage& picture) {
    FKind = picture.isNull() ? TGraphicKind::None : TGraphicKind::Other;
    FImage = picture;
    FTransparent = false;
    FTransparentColor.reset();
}

// Clear resets every field by assigning a freshly made default picture.
void TPicture::Clear() {
    *this = TPicture();
}

// An explicit colour wins. Without one, the colour of the bottom-left pixel is used, and with no
// image the colour is invalid.
QColor TPicture::BitmapTransparentColor() const {
    if (FTransparentColor)
        return *FTransparentColor;
    if (FImage.isNull())
        return QColor();
    return QColor(FImage.pixel(0, FImage.height() - 1)).toRgb();
}
