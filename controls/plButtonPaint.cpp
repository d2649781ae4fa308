// Painting of TplButton: ground, picture, caption lines and frame.
#include "controls/ButtonBitmaps.h"
#include "controls/RoundRectShape.h"
#include "controls/plButton.h"
#include "platform/Edges3D.h"
#include "platform/SystemColors.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace {

// These are the colour of the bsRoundRect outline and the colour of the inner ring of a pressed
// bsNormal frame.
const QColor RoundFrameColor(0x75, 0x75, 0x75);
const QColor PressedInnerColor(0x80, 0x80, 0x80);

// Draws `text` with its top at `y`; `x` is the text's left edge, centre or
// right edge, as `alignment` says (taEven places its characters from the
// left).
void drawTextAt(QPainter& canvas, const QString& text, int x, int y, TplBtnAlignment alignment) {
    const QFontMetrics metrics = canvas.fontMetrics();
    int left = x;
    if (alignment == taCenter)
        left = x - metrics.horizontalAdvance(text) / 2;
    else if (alignment == taRight)
        left = x - metrics.horizontalAdvance(text);
    // drawText places the baseline at the point, so the ascent is added to put the top at y. For
    // taCenter with x 100 and a text 41 wide, left is 100 - 20 = 80.
    canvas.drawText(QPoint(left, y + metrics.ascent()), text);
}

// The outermost ring of pixels of `rect` in `color`.
void drawRing(QPainter& canvas, const QRect& rect, const QColor& color) {
    // An empty rectangle draws nothing, for example a 2-pixel-wide frame after adjusted(1, 1, -1,
    // -1).
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    // QRect's bottom() and right() are the last pixel inside the rectangle, so these rows stay
    // within it.
    canvas.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    canvas.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    canvas.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

// Sets a flag for the lifetime of the guard.
class FlagGuard {
public:
    // The old value is restored rather than false, so a nested guard leaves an outer guard's true
    // in place.
    explicit FlagGuard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

} // namespace

// With FParentColor set, the button paints straight onto the widget. Otherwise it is composed in
// an image first.
void TplButton::paintEvent(QPaintEvent*) {
    QPainter surface(this);
    if (FParentColor) {
        PaintButton(surface);
        return;
    }
    // Composed off-screen and copied in one step.
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels, so 80x24 at ratio 2 gives 160x48. Setting the ratio
    // lets PaintButton keep logical coordinates. A null image leaves the widget unpainted.
    QImage bitmap(size() * ratio, QImage::Format_RGB32);
    if (bitmap.isNull())
        return;
    bitmap.setDevicePixelRatio(ratio);
    {
        QPainter canvas(&bitmap);
        PaintButton(canvas);
    }
    surface.drawImage(0, 0, bitmap);
}

int TplButton::PressedOffset() const {
    return FHasFocus && fgMouseDown ? 1 : 0;
}

// A disabled button that is neither focused nor has FDisableImage set is drawn as if enabled.
bool TplButton::DisabledLook() const {
    return !isEnabled() && (FHasFocus || FDisableImage);
}

// Steps run in order: ground, picture, caption lines, and the frame last so it lies over
// everything. m_painting stays true throughout.
void TplButton::PaintButton(QPainter& Canvas) {
    const FlagGuard painting(m_painting);
    BtnRect = rect();
    if (FGradation)
        DrawGradation(Canvas);
    else
        Canvas.fillRect(BtnRect, FColor);
    DrawImage(Canvas);

    Canvas.setFont(font());
    Canvas.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    const QFontMetrics metrics = Canvas.fontMetrics();
    // Both lines are spaced with the first line's height.
    const int h = metrics.height();
    const bool hasLineA = !FCaptionA->Caption().isEmpty();
    const bool hasLineB = !FCaptionB->Caption().isEmpty();

    int topA = FCaptionTop;
    if (FCaptionVertCenter) {
        // Example with height 40, h 15 and line space 4. Two lines give (40 - 30 - 4) / 2 = 3, and
        // line B then starts at 22. One line gives (40 - 15) / 2 + 1 = 13. The value is stored so
        // that line B's placement below reads it.
        topA = hasLineB ? (height() - 2 * h - FCaptionLineSpace) / 2 : (height() - h) / 2 + 1;
        FCaptionTop = topA;
    }
    DrawCaption(Canvas, *FCaptionA, topA);

    int topB = hasLineA ? FCaptionTop + h + FCaptionLineSpace : FCaptionTop;
    if (FCaptionVertCenter && !hasLineA) {
        // Line B alone is centred without line A's extra pixel, so height 40 with h 15 gives 12.
        topB = (height() - metrics.height()) / 2;
        FCaptionTop = topB;
    }
    DrawCaption(Canvas, *FCaptionB, topB);

    BtnRect = rect();
    DrawFrame(Canvas);
}

void TplButton::DrawGradation(QPainter& Canvas) {
    const int H = height();
    if (H <= 0)
        return;
    // A single row is handled first because the interpolation divides by H - 1.
    if (H == 1) {
        Canvas.fillRect(QRect(0, 0, width(), 1), FGradBeginColor);
        return;
    }
    const QColor& b = FGradBeginColor;
    const QColor& e = FGradEndColor;
    const auto channel = [H](int begin, int end, int y) {
        // Integer division truncates toward zero. From red 255 to red 0 over H 5, row 2 gets 255 +
        // (-510) / 4 = 128.
        return (begin + (end - begin) * y / (H - 1)) & 0xFF;
    };
    for (int y = 0; y < H; ++y) {
        const QColor row(channel(b.red(), e.red(), y), channel(b.green(), e.green(), y),
                         channel(b.blue(), e.blue(), y));
        Canvas.fillRect(QRect(0, y, width(), 1), row);
    }
}

void TplButton::DrawImage(QPainter& Canvas) {
    const TPicture& picture = FImage->Picture();
    if (!FImage->Visible() || !picture.HasGraphic())
        return;
    const int p = PressedOffset();
    if (FImage->VertCenter()) {
        FImage->SetTop((height() - picture.Height()) / 2);
        // The centre flag is set again after the position is stored.
        FImage->SetVertCenter(true);
    }
    if (FImage->HorzCenter()) {
        FImage->SetLeft((width() - picture.Width()) / 2);
        FImage->SetHorzCenter(true);
    }
    // While pressed, the picture moves one pixel right and down.
    const QPoint at(FImage->Left() + p, FImage->Top() + p);

    using namespace buttonbitmaps;
    QImage dst;
    std::optional<QColor> transparent;
    // An icon's transparent colour is always its bottom-left pixel. A bitmap uses its own
    // transparent colour unless it is drawn disabled, and FImage->TransParent() overrides this
    // with the bottom-left pixel. Other kinds of graphic leave dst null and draw nothing.
    if (picture.Kind() == TGraphicKind::Icon) {
        const QImage src = IconToBitmap(picture.Graphic());
        dst = DisabledLook() ? MakeDisabledBitmap(src) : src;
        transparent = bottomLeftColor(dst);
    } else if (picture.Kind() == TGraphicKind::Bitmap) {
        if (DisabledLook()) {
            dst = MakeDisabledBitmap(picture.Graphic());
        } else {
            dst = picture.Graphic();
            if (picture.BitmapTransparent())
                transparent = picture.BitmapTransparentColor();
        }
        if (FImage->TransParent())
            transparent = bottomLeftColor(dst);
    }
    if (!dst.isNull())
        drawBitmap(Canvas, at, dst, transparent);
}

void TplButton::DrawCaption(QPainter& Canvas, const TplBtnCaption& Caption, int Top) {
    const QString text = Caption.Caption();
    const auto n = int(text.size());
    if (n == 0)
        return;
    TplBtnAlignment alignment = Caption.Alignment();
    // A single character has no gaps to spread, and n - 1 would be zero, so it is centred instead.
    if (alignment == taEven && n == 1)
        alignment = taCenter;

    int x = width() / 2;
    int freeWidth = 0;
    switch (alignment) {
    case taEven:
        x = Caption.Left() + 2;
        // This is the width between the 2-pixel margins: width 100 with Left 5 and Right 5 gives
        // 86.
        freeWidth = width() - Caption.Left() - Caption.Right() - 4;
        break;
    case taLeft:
        x = Caption.Left() + 2;
        break;
    case taRight:
        x = width() - Caption.Right() - 2;
        break;
    case taCenter:
        break;
    }
    int y = Top;
    // Unlike the frame, the caption shifts only when the button also has focus.
    if (FHasFocus && fgMouseDown) {
        ++x;
        ++y;
    }

    const QFontMetrics metrics = Canvas.fontMetrics();
    int gap = 0;
    int remainder = 0;
    if (alignment == taEven) {
        // Example with text "ABCD" 46 wide and freeWidth 86: spare is 40, so gap 13 and remainder
        // 1, giving gaps of 14, 13 and 13. A negative spare gives a negative gap and remainder,
        // which pull the characters together.
        const int spare = freeWidth - metrics.horizontalAdvance(text);
        gap = spare / (n - 1);
        remainder = spare % (n - 1);
    }
    const auto pass = [&](int px, int py) {
        if (alignment != taEven) {
            drawTextAt(Canvas, text, px, py, alignment);
            return;
        }
        int r = remainder;
        int cx = px;
        // Each UTF-16 unit is drawn and measured on its own.
        for (const QChar unit : text) {
            drawTextAt(Canvas, QString(unit), cx, py, taLeft);
            cx += metrics.horizontalAdvance(QString(unit)) + gap;
            if (r > 0) {
                ++cx;
                --r;
            } else if (r < 0) {
                --cx;
                ++r;
            }
        }
    };

    // A disabled caption is a highlight copy one pixel down and right, with the text in the shadow
    // colour over it.
    if (DisabledLook()) {
        Canvas.setPen(SystemColors::BtnHighlight);
        pass(x + 1, y + 1);
        Canvas.setPen(SystemColors::BtnShadow);
    }
    pass(x, y);
}

void TplButton::DrawFrame(QPainter& Canvas) {
    switch (FButtonStyle) {
    case bsNormal:
        // The pressed look depends only on fgMouseDown, not on focus. It is an outer shadow ring
        // with a grey ring one pixel inside.
        if (!fgMouseDown) {
            drawEdge(Canvas, BtnRect, Edge3D::Raised);
        } else {
            drawRing(Canvas, BtnRect, SystemColors::BtnShadow);
            drawRing(Canvas, BtnRect.adjusted(1, 1, -1, -1), PressedInnerColor);
        }
        break;
    case bsFlat:
        switch (FFlatFrameType) {
        case bffFlat:
            drawEdge(Canvas, BtnRect, Edge3D::Bump, true);
            break;
        case bffEtched:
            drawEdge(Canvas, BtnRect, Edge3D::Etched);
            break;
        case bffBump:
            drawEdge(Canvas, BtnRect, Edge3D::Bump);
            break;
        }
        break;
    case bsRoundRect:
        roundrect::drawOutline(Canvas, width(), height(), FRoundDiameter, RoundFrameColor);
        break;
    // These styles draw no frame.
    case bsFlatNoFrame:
    case bsRoundRectNoFrame:
        break;
    }
}
