/*
 * Holds the model side of TplButton: construction defaults, property setters, the window shape of
 * rounded styles, following the parent's colour, and the resize, change and parent events. Setters
 * store a value and then call Refresh, which repaints at once, or Invalidate, which repaints
 * later. When a style is rounded, the shape is kept in BtnRgn and applied as the widget mask. It
 * is rebuilt from the current size and RoundDiameter when the style changes, the diameter changes
 * or the button is resized. ParentChanged runs at construction when a parent is given and on every
 * ParentChange event.
 */
#include "controls/plButton.h"

#include "controls/RoundRectShape.h"
#include "controls/TplButtonAccessible.h"
#include "platform/SystemColors.h"

#include <QAccessible>
#include <QEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QShortcut>

#include <stdexcept>

// The ground starts as the system button-face colour. The accessibility factory is registered
// before anything can query the button.
TplButton::TplButton(QWidget* parent) : QWidget(parent), FColor(SystemColors::BtnFace) {
    TplButtonAccessible::install();
    resize(75, 26);
    // Tab focus only, so Qt never gives focus on a click. MouseDown takes the focus itself when
    // HasFocus is on.
    setFocusPolicy(Qt::TabFocus);
    // Every pixel is painted by the button: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The captions and the image must exist before ParentChanged runs, because it writes into
    // FCaptionA.
    FCaptionA = std::make_unique<TplBtnCaption>(this);
    FCaptionB = std::make_unique<TplBtnCaption>(this);
    FImage = std::make_unique<TplBtnImage>(this);
    // A parent given here arrives before the button can see it change.
    if (parent)
        ParentChanged();
}

TplButton::~TplButton() = default;

void TplButton::SetButtonStyle(TplButtonStyle Value) {
    if (Value != FButtonStyle) {
        FButtonStyle = Value;
        // Between two rounded styles the shape is rebuilt. Leaving a rounded style clears both the
        // mask and the stored region. A change between two non-rounded styles leaves the shape
        // alone.
        if (IsRounded()) {
            DropRoundShape();
            MakeRoundShape();
        } else if (BtnRgn) {
            clearMask();
            BtnRgn.reset();
        }
    }
    Refresh();
}

void TplButton::SetGradation(bool Value) {
    if (Value == FGradation)
        return;
    FGradation = Value;
    // Turning gradation on switches ParentColor off. Turning it off does not switch ParentColor
    // back on.
    if (Value)
        SetParentColor(false);
    Refresh();
}

void TplButton::SetGradBeginColor(const QColor& Value) {
    if (Value == FGradBeginColor)
        return;
    FGradBeginColor = Value;
    Refresh();
}

void TplButton::SetGradEndColor(const QColor& Value) {
    if (Value == FGradEndColor)
        return;
    FGradEndColor = Value;
    Refresh();
}

void TplButton::SetHasFocus(bool Value) {
    if (Value == FHasFocus)
        return;
    FHasFocus = Value;
    QAccessible::State changed;
    // Only the focusable bit is reported, because state() derives focusable from HasFocus.
    changed.focusable = true;
    TplButtonAccessible::announceStateChange(this, changed);
    Refresh();
}

void TplButton::SetImage(const TplBtnImage& Value) {
    // Assign copies the fields directly, skipping the image's own setter rules, so the repaint
    // happens here, once.
    FImage->Assign(Value);
    Refresh();
}

void TplButton::SetDisableImage(bool Value) {
    if (Value == FDisableImage)
        return;
    FDisableImage = Value;
    Refresh();
}

void TplButton::SetCaptionA(const TplBtnCaption& Value) {
    FCaptionA->Assign(Value);
    Refresh();
}

void TplButton::SetCaptionB(const TplBtnCaption& Value) {
    FCaptionB->Assign(Value);
    Refresh();
}

void TplButton::SetCaptionLineSpace(int Value) {
    if (Value == FCaptionLineSpace)
        return;
    FCaptionLineSpace = Value;
    Refresh();
}

void TplButton::SetCaptionTop(int Value) {
    if (Value == FCaptionTop)
        return;
    FCaptionTop = Value;
    // An explicit top stops the centring; otherwise painting would overwrite the new value.
    FCaptionVertCenter = false;
    Refresh();
}

void TplButton::SetCaptionVertCenter(bool Value) {
    if (Value == FCaptionVertCenter)
        return;
    FCaptionVertCenter = Value;
    if (Value)
        Refresh();
}

void TplButton::SetFlatFrameType(TplBtnFrameType Value) {
    if (Value == FFlatFrameType)
        return;
    FFlatFrameType = Value;
    Refresh();
}

void TplButton::SetRoundDiameter(int Value) {
    if (Value == FRoundDiameter)
        return;
    FRoundDiameter = Value;
    if (!IsRounded())
        return;
    DropRoundShape();
    MakeRoundShape();
    Refresh();
}

void TplButton::SetColor(const QColor& Value) {
    if (Value == FColor)
        return;
    FColor = Value;
    FParentColor = false;
    // Unlike the other setters, the colour repaints later through Invalidate rather than at once.
    Invalidate();
}

void TplButton::SetParentColor(bool Value) {
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    // Without a parent the flag is only stored; ParentChanged takes the colour once a parent
    // arrives. Turning the flag off keeps the last colour taken from the parent.
    if (parentWidget())
        TakeParentColor();
}

void TplButton::SetTabStop(bool Value) {
    setFocusPolicy(Value ? Qt::TabFocus : Qt::NoFocus);
}

void TplButton::SetShortcut(const QKeySequence& Value) {
    if (Value == FShortcut)
        return;
    FShortcut = Value;
    // The QShortcut is created on the first change and is parented to the button, so it is deleted
    // with it. Its window context lets the key fire wherever the focus is inside the window.
    if (!m_shortcut) {
        m_shortcut = new QShortcut(this);
        m_shortcut->setContext(Qt::WindowShortcut);
        connect(m_shortcut, &QShortcut::activated, this, [this] {
            if (isEnabled())
                Click();
        });
    }
    m_shortcut->setKey(Value);
}

void TplButton::CaptionChanged() {
    TplButtonAccessible::announceNameChange(this);
}

void TplButton::Refresh() {
    // A Refresh issued while PaintButton is running is dropped rather than starting a nested
    // repaint. The paint already under way draws the new state.
    if (m_painting)
        return;
    repaint();
}

bool TplButton::IsRounded() const {
    return FButtonStyle == bsRoundRect || FButtonStyle == bsRoundRectNoFrame;
}

void TplButton::MakeRoundShape() {
    // Throws std::logic_error carrying objectName before any region is built.
    if (!parentWidget())
        throw std::logic_error(QStringLiteral("コントロール '%1' に親ウィンドウがありません")
                                   .arg(objectName())
                                   .toStdString());
    // The region is built from the size at this moment, which is why every resize has to rebuild
    // it.
    BtnRgn = roundrect::region(width(), height(), FRoundDiameter);
    setMask(*BtnRgn);
}

void TplButton::DropRoundShape() {
    // Only the stored region is dropped here; the mask stays until the next setMask replaces it.
    BtnRgn.reset();
}

void TplButton::ParentChanged() {
    if (FParentColor)
        TakeParentColor();
    // fgParent makes the caption default happen only the first time a parent is present. Any later
    // reparenting keeps CaptionA as it is.
    if (!parentWidget() || fgParent)
        return;
    fgParent = true;
    FCaptionA->SetCaption(objectName());
}

void TplButton::TakeParentColor() {
    if (!FParentColor)
        return;
    // Takes the parent's active Window colour. Without a parent the old colour is kept, but a
    // repaint is still scheduled.
    if (parentWidget())
        FColor = parentWidget()->palette().color(QPalette::Active, QPalette::Window);
    Invalidate();
}

void TplButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // resized is emitted before the shape is rebuilt and the button is repainted.
    emit resized();
    // A button without a parent is not reshaped, because MakeRoundShape would throw from inside
    // the resize event.
    if (IsRounded() && parentWidget()) {
        DropRoundShape();
        MakeRoundShape();
    }
    Refresh();
}

void TplButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::EnabledChange:
        // Qt tells assistive technology of the change itself.
        if (!isEnabled()) {
            // Disabling drops the press tracking, so a release that comes after re-enabling cannot
            // click.
            m_captured = false;
            m_clickPending = false;
        }
        Invalidate();
        break;
    case QEvent::PaletteChange:
        // The palette change is forwarded; TakeParentColor does nothing unless ParentColor is set.
        TakeParentColor();
        break;
    default:
        break;
    }
}

bool TplButton::event(QEvent* event) {
    // The base handler runs first, and its result is returned unchanged. ParentChange is only
    // observed here, not consumed.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        ParentChanged();
    return handled;
}
