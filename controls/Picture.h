#pragma once

#include <QColor>
#include <QImage>

#include <optional>

// What a picture holds.
enum class TGraphicKind { None, Bitmap, Icon, Other };

// A picture that holds no graphic, a bitmap, an icon or another kind of
// graphic (a PNG or JPEG picture, say). The button draws bitmaps and icons
// only. Copies are deep as far as anyone can tell: the pixels are shared
// until one side changes them.
class TPicture {
public:
    TGraphicKind Kind() const { return FKind; }
    bool HasGraphic() const { return FKind != TGraphicKind::None; }
    const QImage& Graphic() const { return FImage; }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }

    // A bitmap is drawn opaque unless it is transparent; a transparent
    // bitmap leaves the pixels of its transparent colour out, by default
    // the colour of its bottom-left pixel.
    void SetBitmap(const QImage& bitmap, bool transparent = false,
                   std::optional<QColor> transparentColor = std::nullopt);
    // An icon keeps its own transparency (its alpha channel).
    void SetIcon(const QImage& icon);
    // A graphic of another kind: kept, but not drawn by the button.
    void SetOther(const QImage& picture);
    void Clear();

    // Copies the contents of `source`.
    void Assign(const TPicture& source) { *this = source; }

    bool BitmapTransparent() const { return FTransparent; }
    // The transparent colour of a transparent bitmap.
    QColor BitmapTransparentColor() const;

private:
    TGraphicKind FKind = TGraphicKind::None;
    QImage FImage;
    bool FTransparent = false;
    std::optional<QColor> FTransparentColor;
};
