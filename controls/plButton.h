#pragma once

#include "controls/ModalResultHolder.h"
#include "controls/TplBtnCaption.h"
#include "controls/TplBtnImage.h"
#include "controls/plButtonTypes.h"

#include <QColor>
#include <QKeySequence>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class QPainter;
class QShortcut;

// Owner-drawn push button: a flat or gradient ground, a picture, two caption
// lines and a frame that depends on ButtonStyle, all painted by the button
// itself. It looks pressed while the left button is held on it, clicks when
// the left button is released inside, and hands its ModalResult to its
// top-level window (see TModalResultHolder) on every click. Enter and
// Escape reach it as dialog keys through a DialogKeyOffer on its window.
//
// Every property setter compares, stores and repaints at once (Refresh),
// with the exceptions noted at the setter.
//
// Assistive technology sees it as a push button named by its caption
// (TplButtonAccessible).
class TplButton : public QWidget {
    Q_OBJECT

public:
    explicit TplButton(QWidget* parent = nullptr);
    ~TplButton() override;

    // Rounded styles give the control a window shape of the outline's
    // corners. Repaints also when the style does not change. Choosing a
    // rounded style on a control without a parent stores it, then throws.
    TplButtonStyle ButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TplButtonStyle Value);

    // Escape clicks the button (plain field, no repaint).
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }

    // A vertical gradient from GradBeginColor to GradEndColor instead of
    // the flat Color. Switching it on switches ParentColor off.
    bool Gradation() const { return FGradation; }
    void SetGradation(bool Value);
    QColor GradBeginColor() const { return FGradBeginColor; }
    void SetGradBeginColor(const QColor& Value);
    QColor GradEndColor() const { return FGradEndColor; }
    void SetGradEndColor(const QColor& Value);

    // The button takes the focus on a press, answers dialog keys, fires
    // entered()/exited(), shows the pressed offset and the disabled look.
    bool HasFocus() const { return FHasFocus; }
    void SetHasFocus(bool Value);

    // Handed to the top-level window on a click (plain field, no repaint).
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    TplBtnImage* Image() const { return FImage.get(); }
    // The own image takes over `Value`; repaints every time.
    void SetImage(const TplBtnImage& Value);

    // Shows the disabled look while disabled even with HasFocus off.
    bool DisableImage() const { return FDisableImage; }
    void SetDisableImage(bool Value);

    TplBtnCaption* CaptionA() const { return FCaptionA.get(); }
    TplBtnCaption* CaptionB() const { return FCaptionB.get(); }
    // The own line takes over `Value`; repaints every time.
    void SetCaptionA(const TplBtnCaption& Value);
    void SetCaptionB(const TplBtnCaption& Value);

    int CaptionLineSpace() const { return FCaptionLineSpace; }
    void SetCaptionLineSpace(int Value);
    // Top of the first line; painting rewrites it while CaptionVertCenter
    // is set. Setting it switches CaptionVertCenter off.
    int CaptionTop() const { return FCaptionTop; }
    void SetCaptionTop(int Value);
    // Switching it off does not repaint and keeps the last computed top.
    bool CaptionVertCenter() const { return FCaptionVertCenter; }
    void SetCaptionVertCenter(bool Value);

    TplBtnFrameType FlatFrameType() const { return FFlatFrameType; }
    void SetFlatFrameType(TplBtnFrameType Value);

    // Corner diameter of the rounded styles. In another style a new value
    // is only stored; in a rounded one the shape is made anew, which
    // throws (after storing) on a control without a parent.
    int RoundDiameter() const { return FRoundDiameter; }
    void SetRoundDiameter(int Value);

    const TMouseMoveEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TMouseMoveEvent Value) { FOnMouseEnter = std::move(Value); }
    const TMouseMoveEvent& OnMouseLeave() const { return FOnMouseExit; }
    void SetOnMouseLeave(TMouseMoveEvent Value) { FOnMouseExit = std::move(Value); }

    // The ground colour; setting it switches ParentColor off. While
    // ParentColor is set the button takes its parent's window colour and
    // paints straight onto its own surface instead of composing off-screen.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    // Whether Tab stops at the button.
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool Value);

    // A key that clicks the enabled button anywhere in its window, as a
    // mouse click does but without taking the focus; none when empty.
    QKeySequence Shortcut() const { return FShortcut; }
    void SetShortcut(const QKeySequence& Value);

    // Called by the caption lines when their text changes: tells assistive
    // technology that the button's name changed.
    void CaptionChanged();

    // The pressed flag: set by a left press on the button, cleared by the
    // release, a click, the pointer leaving and the release of Enter.
    bool isDown() const { return fgMouseDown; }

    // Repaints at once when visible; inside the button's own paint the
    // repaint is merged into that paint.
    void Refresh();
    // Repaints later, from the event loop.
    void Invalidate() { update(); }

    // Offered Enter (Qt::Key_Return or Qt::Key_Enter) and Escape by the
    // window's DialogKeyOffer; clicks and returns true when the button takes
    // the key: Enter while it has the keyboard focus, Escape when Cancel is
    // set, neither with Shift, Ctrl or Alt, and only with HasFocus.
    bool DialogKey(int Key, Qt::KeyboardModifiers Modifiers);

    // Draws the whole button on `Canvas`, in the button's own coordinates.
    void PaintButton(QPainter& Canvas);

signals:
    // OnClick: a click, or Enter pressed on the focused button.
    void clicked();
    // OnDblClick: the second press of a double click with the left button.
    void doubleClicked();
    // OnEnter and OnExit: the keyboard focus came or went (HasFocus only).
    void entered();
    void exited();
    // OnKeyDown; a handler may change `Key`, 0 consumes it.
    void keyDown(int& Key, TShiftState Shift);
    // OnKeyPress: the character a key press typed.
    void keyPressed(QChar Key);
    void mouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void mouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void mouseMoved(TShiftState Shift, int X, int Y);
    // OnResize.
    void resized();

protected:
    // What the button does on each kind of input; each fires the matching
    // signal above as part of it, so a subclass can reach every step.
    virtual void Click();
    virtual void KeyDown(int& Key, TShiftState Shift);
    virtual void KeyUp(int& Key, TShiftState Shift);
    virtual void MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseEnter(TShiftState Shift, int X, int Y);
    virtual void MouseLeave(TShiftState Shift, int X, int Y);
    virtual void DoEnter();
    virtual void DoExit();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class TplButtonAccessible;

    // Model (plButton.cpp).
    void MakeRoundShape();
    void DropRoundShape();
    bool IsRounded() const;
    void ParentChanged();
    void TakeParentColor();

    // Painting (plButtonPaint.cpp).
    int PressedOffset() const;
    bool DisabledLook() const;
    void DrawGradation(QPainter& Canvas);
    void DrawImage(QPainter& Canvas);
    void DrawCaption(QPainter& Canvas, const TplBtnCaption& Caption, int Top);
    void DrawFrame(QPainter& Canvas);

    // Input (plButtonInput.cpp).
    // Sets the pressed flag; a change is told to assistive technology.
    void SetDown(bool Value);
    bool HoldsMouse() const;
    void PointerEntered(QPoint globalPos);
    void PointerLeft(QPoint globalPos);
    bool PointerOver(QPoint pos) const;

    TplButtonStyle FButtonStyle = bsNormal;
    bool FCancel = false;
    std::unique_ptr<TplBtnCaption> FCaptionA;
    std::unique_ptr<TplBtnCaption> FCaptionB;
    int FCaptionLineSpace = 4;
    int FCaptionTop = 0;
    bool FCaptionVertCenter = true;
    TplBtnFrameType FFlatFrameType = bffFlat;
    bool FGradation = true;
    QColor FGradBeginColor{0xFF, 0xFF, 0xFF};
    QColor FGradEndColor{0xC0, 0xC0, 0xC0};
    bool FHasFocus = true;
    TModalResult FModalResult = 0;
    std::unique_ptr<TplBtnImage> FImage;
    bool FDisableImage = false;
    int FRoundDiameter = 7;
    QRect BtnRect;
    std::optional<QRegion> BtnRgn; // the window shape made last, if any
    TMouseMoveEvent FOnMouseEnter;
    TMouseMoveEvent FOnMouseExit;
    bool fgMouseDown = false;
    bool fgParent = false;

    QColor FColor;
    bool FParentColor = false;
    QKeySequence FShortcut;
    QShortcut* m_shortcut = nullptr;

    bool m_painting = false;     // inside PaintButton
    bool m_captured = false;     // a left press on the button holds the mouse
    bool m_clickPending = false; // releasing inside the button clicks
    bool m_pointerInside = false;
};
