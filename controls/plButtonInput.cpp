// Mouse, keys and focus of TplButton.
#include "controls/plButton.h"

#include "controls/TplButtonAccessible.h"

#include <QAccessible>
#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

bool isEnterKey(int key) {
    // Covers both the main Return key and the keypad Enter key.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The modifier keys and mouse buttons down now, asked of the window system.
TShiftState CurrentShiftState() {
    // Used for enter and leave, whose events carry neither modifiers nor mouse buttons.
    return shiftStateOf(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
}

TShiftState shiftOf(const QMouseEvent* event) {
    return shiftStateOf(event->modifiers(), event->buttons());
}

// Focus that comes or goes with the whole window (another program, a
// popup) is no change of the window's own focused control.
bool windowSwitch(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

// --- Mouse ---------------------------------------------------------------

void TplButton::SetDown(bool Value) {
    // Only real changes are reported to assistive technology.
    if (Value == fgMouseDown)
        return;
    fgMouseDown = Value;
    QAccessible::State changed;
    changed.pressed = true;
    TplButtonAccessible::announceStateChange(this, changed);
}

void TplButton::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Only a left press arms the capture and the click. Other buttons go straight on to MouseDown.
    if (event->button() == Qt::LeftButton) {
        m_captured = true;
        m_clickPending = true;
        m_pointerInside = true;
    }
    MouseDown(event->button(), shiftOf(event), pos.x(), pos.y());
}

void TplButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click fires OnDblClick instead of
    // arming another click.
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_captured = true;
        // The click is disarmed, so a double click gives one clicked and one doubleClicked. In
        // order: the first press arms, the first release clicks, this event disarms, and the
        // second release does not click.
        m_clickPending = false;
        m_pointerInside = true;
        // A handler may delete the button, for example by closing its dialog. The QPointer then
        // turns null and no member is touched afterwards.
        const QPointer<TplButton> alive(this);
        emit doubleClicked();
        if (!alive)
            return;
    }
    MouseDown(event->button(), shiftOf(event) | ssDouble, pos.x(), pos.y());
}

void TplButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Only an armed press whose release falls inside the widget rectangle clicks. A press that
        // is dragged outside and released there still reaches MouseUp, but does not click.
        const bool click = m_clickPending && rect().contains(pos);
        // The press state is settled before Click, so it is already correct if Click deletes the
        // button and the method returns early.
        m_captured = false;
        m_clickPending = false;
        if (click) {
            const QPointer<TplButton> alive(this);
            Click();
            if (!alive)
                return;
        }
    }
    MouseUp(event->button(), shiftOf(event), pos.x(), pos.y());
}

void TplButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QPointer<TplButton> alive(this);
    // mouseMoved fires for every move, before any state is checked.
    emit mouseMoved(shiftOf(event), pos.x(), pos.y());
    if (!alive)
        return;
    // A release the button never saw (the window was taken away while the button was held)
    // leaves it holding nothing.
    if (m_captured && !(event->buttons() & Qt::LeftButton)) {
        m_captured = false;
        m_clickPending = false;
    }
    if (!HoldsMouse())
        return;
    // A held button gets no leave or enter from Qt on X until the release:
    // the pointer is followed here instead.
    const bool inside = PointerOver(pos);
    // Only crossings count. With a rounded shape the test uses BtnRgn, so a corner cut off by the
    // outline counts as outside.
    if (inside == m_pointerInside)
        return;
    const QPoint global = event->globalPosition().toPoint();
    if (inside)
        PointerEntered(global);
    else
        PointerLeft(global);
}

void TplButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // The guard prevents a second MouseEnter when mouseMoveEvent has already reported the
    // crossing.
    if (!m_pointerInside)
        PointerEntered(QCursor::pos());
}

void TplButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (m_pointerInside)
        PointerLeft(QCursor::pos());
}

bool TplButton::HoldsMouse() const {
    // Holding means either an own armed press or being Qt's current mouse grabber.
    return m_captured || QWidget::mouseGrabber() == this;
}

bool TplButton::PointerOver(QPoint pos) const {
    return BtnRgn ? BtnRgn->contains(pos) : rect().contains(pos);
}

void TplButton::PointerEntered(QPoint globalPos) {
    m_pointerInside = true;
    const QPoint pos = mapFromGlobal(globalPos);
    MouseEnter(CurrentShiftState(), pos.x(), pos.y());
}

void TplButton::PointerLeft(QPoint globalPos) {
    m_pointerInside = false;
    const QPoint pos = mapFromGlobal(globalPos);
    MouseLeave(CurrentShiftState(), pos.x(), pos.y());
}

void TplButton::MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == Qt::LeftButton) {
        // Focus is taken only while HasFocus is on; the Tab-only focus policy would not give it on
        // a click.
        if (FHasFocus)
            setFocus(Qt::MouseFocusReason);
        SetDown(true);
        Refresh();
    }
    emit mouseDown(Button, Shift, X, Y);
}

void TplButton::MouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == Qt::LeftButton) {
        SetDown(false);
        Refresh();
    }
    emit mouseUp(Button, Shift, X, Y);
}

void TplButton::MouseEnter(TShiftState Shift, int X, int Y) {
    if (FOnMouseEnter)
        FOnMouseEnter(this, Shift, X, Y);
    // Entering without a press held only calls the handler and does not show the pressed look.
    if (HoldsMouse()) {
        // Back over the button with the press still held: pressed again.
        SetDown(true);
        Refresh();
    }
}

void TplButton::MouseLeave(TShiftState Shift, int X, int Y) {
    if (FOnMouseExit)
        FOnMouseExit(this, Shift, X, Y);
    // Leaving always clears the pressed look but keeps m_clickPending. So press, leave, come back
    // and release inside: the button is pressed again on entering, and the release still clicks.
    SetDown(false);
    Refresh();
}

void TplButton::Click() {
    SetDown(false);
    // The modal result reaches the window before clicked is emitted, so handlers can already read
    // it from the window.
    if (auto* holder = dynamic_cast<TModalResultHolder*>(window()))
        holder->SetModalResult(FModalResult);
    const QPointer<TplButton> alive(this);
    emit clicked();
    if (alive)
        Invalidate();
}

// --- Keys ----------------------------------------------------------------

bool TplButton::DialogKey(int Key, Qt::KeyboardModifiers Modifiers) {
    // Enter needs the actual Qt keyboard focus; Escape needs only Cancel. For example, Escape with
    // Shift held returns false.
    const bool wanted = (isEnterKey(Key) && hasFocus()) || (Key == Qt::Key_Escape && FCancel);
    const bool plain = !(Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (!wanted || !plain || !FHasFocus)
        return false;
    Click();
    return true;
}

void TplButton::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const QPointer<TplButton> alive(this);
    // Key events carry no mouse buttons, so those are read from the application. KeyDown may
    // rewrite key.
    KeyDown(key, shiftStateOf(event->modifiers(), QGuiApplication::mouseButtons()));
    if (!alive)
        return;
    // keyPressed receives the first typed character even when the key is consumed.
    if (!event->text().isEmpty())
        emit keyPressed(event->text().at(0));
    // A key rewritten to 0 is accepted and goes no further. Any other key goes to the base
    // handler, which leaves it to the parent.
    if (key == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void TplButton::keyReleaseEvent(QKeyEvent* event) {
    int key = event->key();
    KeyUp(key, shiftStateOf(event->modifiers(), QGuiApplication::mouseButtons()));
    QWidget::keyReleaseEvent(event);
}

void TplButton::KeyDown(int& Key, TShiftState Shift) {
    const QPointer<TplButton> alive(this);
    emit keyDown(Key, Shift);
    if (!alive)
        return;
    if (isEnabled() && isEnterKey(Key)) {
        // Enter that no dialog key took clicks without the button's own
        // click steps: no pressed flag, no modal result, no repaint.
        Key = 0;
        emit clicked();
    }
}

void TplButton::KeyUp(int& Key, TShiftState) {
    // Releasing Enter clears the pressed flag and repaints later.
    if (isEnterKey(Key)) {
        SetDown(false);
        Invalidate();
    }
}

// --- Focus ---------------------------------------------------------------

void TplButton::focusInEvent(QFocusEvent* event) {
    // With HasFocus off, focus events are ignored completely and the base handler is not called
    // either.
    if (!FHasFocus)
        return;
    // A window switch only repaints the focus look; entered is not emitted.
    if (!windowSwitch(event->reason()))
        DoEnter();
    else
        Invalidate();
}

void TplButton::focusOutEvent(QFocusEvent* event) {
    if (!FHasFocus)
        return;
    if (!windowSwitch(event->reason()))
        DoExit();
    else
        Invalidate();
}

void TplButton::DoEnter() {
    // The guard also covers subclasses that call DoEnter directly.
    if (!FHasFocus)
        return;
    emit entered();
    Invalidate();
}

void TplButton::DoExit() {
    if (!FHasFocus)
        return;
    emit exited();
    Invalidate();
}
