// Mouse, keys and focus of TplButton, driven with QTest.
#include "ButtonTestSupport.h"

#include "controls/DialogKeyOffer.h"
#include "controls/plButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using buttontest::caseName;

// A top-level window that takes the buttons' modal result.
class ModalForm : public QWidget, public TModalResultHolder {};

// Counts the key presses of one key that reach a widget.
class KeyCounter : public QObject {
public:
    // Installs itself as an event filter on the widget, so it sees each event before the widget
    // does.
    KeyCounter(QWidget* widget, int key) : m_key(key) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The cast is only reached after the type check, so only a KeyPress event is read as a
        // QKeyEvent.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == m_key)
            ++count;
        // Returning false passes the event on. The widget still gets the key, and counting never
        // changes what it does.
        return false;
    }

private:
    int m_key;
};

// Fixture: a form with an edit at the top and a 71 x 32 button below it. The window is shown and
// activated, and the focus is in the edit, so each test starts with the button unfocused.
struct ButtonOnForm : testing::Test {
    ModalForm form;
    // Declared after form, so the form exists when these initialisers run. The form, as Qt parent,
    // deletes them.
    QLineEdit* edit = new QLineEdit(&form);
    TplButton* button = new TplButton(&form);

    ButtonOnForm() {
        // Parented to the form, which owns it. The key tests all run with it in place.
        new DialogKeyOffer(&form);
        edit->setGeometry(0, 0, 100, 20);
        // Mouse points in the tests are button-local. (30, 15) is inside; (120, 15) and (300, 15)
        // are off the right edge; (30, 60) is below the 32-pixel height.
        button->setGeometry(0, 40, 71, 32);
        button->CaptionA()->SetCaption(QStringLiteral("作成"));
        // IsNoTabStop checks this setting. FocusEventsFireOnlyWithHasFocus turns it back on to Tab
        // into the button.
        button->SetTabStop(false);
        form.resize(200, 100);
        form.show();
        // The window must be active for focus and key events to reach the widgets. The wait's
        // result is dropped, so a test still runs if activation times out.
        QApplication::setActiveWindow(&form);
        (void)QTest::qWaitForWindowActive(&form);
        edit->setFocus();
    }

    // Sends a key press and release to whatever has the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) {
        // Goes to whichever widget holds the focus: the edit unless the test moved it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
};

// The release ends the press, so the button must no longer look down.
TEST_F(ButtonOnForm, LeftClickClicksOnceAndTakesTheFocus) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_FALSE(button->isDown());
}

TEST_F(ButtonOnForm, LooksPressedWhileHeld) {
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_TRUE(button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_FALSE(button->isDown());
}

// The press starts inside, but the release lands 300 pixels in, past the 71-pixel width.
TEST_F(ButtonOnForm, ReleaseOutsideDoesNotClick) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 15));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ButtonOnForm, RightButtonNeitherClicksNorTakesTheFocus) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(30, 15));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button->hasFocus());
}

TEST_F(ButtonOnForm, IsNoTabStop) {
    // The fixture turned off the tab stop, so the TabFocus bit must be clear.
    EXPECT_EQ(button->focusPolicy() & Qt::TabFocus, 0);
}

// Gradation is off, so the ground is one flat colour. The blue fill shows any pixel the render
// left unpainted.
TEST_F(ButtonOnForm, PaintsItsGroundAndCaption) {
    button->SetGradation(false);
    button->SetColor(QColor(0xE6, 0xE6, 0xE6));
    QImage shot(button->size(), QImage::Format_RGB32);
    shot.fill(Qt::blue);
    button->render(&shot);
    // Near the bottom-left corner, below the caption, only the ground colour is expected.
    EXPECT_EQ(shot.pixel(4, 28), qRgb(0xE6, 0xE6, 0xE6));
    // Searches rows 4..23 and columns 10..59 for a pixel with a grey level below 100, which is
    // taken as the caption's text.
    bool dark = false;
    for (int y = 4; y < 24 && !dark; ++y)
        for (int x = 10; x < 60 && !dark; ++x)
            dark = qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(dark) << "caption not painted";
}

// --- Mouse ------------------------------------------------------------------------

class OtherMouseButton : public ButtonOnForm,
                         public testing::WithParamInterface<Qt::MouseButton> {};

// Runs once for the right button and once for the middle one. Neither presses the button nor takes
// the focus, and neither clicks, but each fires mouseDown and mouseUp once.
TEST_P(OtherMouseButton, OnlyFiresTheMouseEvents) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QSignalSpy downs(button, &TplButton::mouseDown);
    QSignalSpy ups(button, &TplButton::mouseUp);
    QTest::mousePress(button, GetParam(), {}, QPoint(30, 15));
    EXPECT_FALSE(button->isDown());
    EXPECT_FALSE(button->hasFocus());
    QTest::mouseRelease(button, GetParam(), {}, QPoint(30, 15));
    EXPECT_EQ(clicks.count(), 0);
    ASSERT_EQ(downs.count(), 1);
    // The first argument of the first mouseDown must be the mouse button that was pressed.
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), GetParam());
    EXPECT_EQ(ups.count(), 1);
}

// Only two values are given, so any parameter other than the right button is named Middle.
INSTANTIATE_TEST_SUITE_P(Button, OtherMouseButton,
                         testing::Values(Qt::RightButton, Qt::MiddleButton), [](const auto& test) {
                             return std::string(test.param == Qt::RightButton ? "Right" : "Middle");
                         });

struct Notification {
    // The shift state passed to the enter or leave callback, including mouse-button flags such as
    // ssLeft.
    TShiftState shift;
    QPoint at;
};

// Records each enter and leave callback. The lambdas hold this, so the recorder must stay alive
// while the button can call them; each test keeps it local to its own body.
struct EnterLeaveRecorder {
    std::vector<Notification> entered;
    std::vector<Notification> left;

    void attach(TplButton* button) {
        button->SetOnMouseEnter([this](QObject*, TShiftState shift, int x, int y) {
            entered.push_back({shift, {x, y}});
        });
        button->SetOnMouseLeave([this](QObject*, TShiftState shift, int x, int y) {
            left.push_back({shift, {x, y}});
        });
    }
};

TEST_F(ButtonOnForm, DraggedOutLooksUnpressedAndBackInPressedAndClicks) {
    QSignalSpy clicks(button, &TplButton::clicked);
    EnterLeaveRecorder events;
    events.attach(button);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    // Moving off the right edge while held makes the button look unpressed and reports one leave.
    // The leave carries ssLeft and the point where the mouse now is.
    QTest::mouseMove(button, QPoint(120, 15));
    EXPECT_FALSE(button->isDown());
    ASSERT_EQ(events.left.size(), 1u);
    EXPECT_TRUE(events.left[0].shift.testFlag(ssLeft));
    EXPECT_EQ(events.left[0].at, QPoint(120, 15));

    // Moving back in while still held makes it look pressed again and reports one enter.
    QTest::mouseMove(button, QPoint(40, 16));
    EXPECT_TRUE(button->isDown());
    ASSERT_EQ(events.entered.size(), 1u);
    EXPECT_TRUE(events.entered[0].shift.testFlag(ssLeft));
    EXPECT_EQ(events.entered[0].at, QPoint(40, 16));

    // The press never ended, so releasing inside still clicks once.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 16));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button->isDown());
}

TEST_F(ButtonOnForm, DraggingOutsideTheRoundedCornerCountsAsLeaving) {
    // With rounded corners the shape, not the widget's rectangle, decides whether the mouse is
    // inside.
    button->SetButtonStyle(bsRoundRect);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    // (69, 1) is inside the 71 x 32 rectangle and still inside the rounded shape.
    QTest::mouseMove(button, QPoint(69, 1));
    EXPECT_TRUE(button->isDown());
    // (70, 0) is inside the rectangle but outside the rounded corner, so it counts as leaving.
    QTest::mouseMove(button, QPoint(70, 0));
    EXPECT_FALSE(button->isDown());
    // Ends the press so the button is not left held.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(70, 0));
}

TEST_F(ButtonOnForm, ReleasedOutsideAfterDraggingOutDoesNotClick) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    // 60 is below the 32-pixel height, so this moves the mouse outside.
    QTest::mouseMove(button, QPoint(30, 60));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 60));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(button->isDown());
}

TEST_F(ButtonOnForm, AReleaseThatNeverCameLeavesNothingPressed) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    QTest::mouseMove(button, QPoint(120, 15));
    // The window was taken away while the button was held: the next the button hears of the
    // mouse is a move with no button down.
    const QPointF inside(30, 15);
    // Sent straight to the button, so the buttons field can say no button is down even though the
    // press was never released.
    QMouseEvent move(QEvent::MouseMove, inside, button->mapToGlobal(inside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    EXPECT_FALSE(button->isDown());
    // This release has no press behind it after the move above, so it must not click.
    QMouseEvent release(QEvent::MouseButtonRelease, inside, button->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(clicks.count(), 0);
}

// The first click counts once. The double click fires doubleClicked once and leaves the button
// looking down, and the release that ends it adds no second click.
TEST_F(ButtonOnForm, DoubleClickClicksOnceAndFiresTheDoubleClick) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QSignalSpy doubles(button, &TplButton::doubleClicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(doubles.count(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button->isDown());
}

// Each click writes the button's modal result to the window, so the form's 7 becomes the button's
// 0. Setting 2 on the button then hands over 2.
TEST_F(ButtonOnForm, ClickHandsTheModalResultToTheWindowAlsoWhenZero) {
    form.SetModalResult(7);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(form.ModalResult(), 0);
    button->SetModalResult(2);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(form.ModalResult(), 2);
}

// A Leave event while held clears the pressed look. The release afterwards only ends the press.
TEST_F(ButtonOnForm, LeavingWhilePressedClearsThePressedFlag) {
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isDown());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 15));
}

// The mouse starts on the form away from the button. Shift is pressed before the mouse enters and
// released before it enters again, so only the first enter and the leave carry ssShift.
TEST_F(ButtonOnForm, EnterAndLeaveCarryTheShiftStateOfTheKeyboard) {
    EnterLeaveRecorder events;
    events.attach(button);
    QTest::mouseMove(&form, QPoint(150, 90));
    QTest::keyPress(edit, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::mouseMove(button, QPoint(30, 15));
    QTest::mouseMove(&form, QPoint(150, 90));
    QTest::keyRelease(edit, Qt::Key_Shift);
    QTest::mouseMove(button, QPoint(31, 15));
    ASSERT_EQ(events.entered.size(), 2u);
    ASSERT_EQ(events.left.size(), 1u);
    EXPECT_TRUE(events.entered[0].shift.testFlag(ssShift));
    EXPECT_EQ(events.entered[0].at, QPoint(30, 15));
    EXPECT_TRUE(events.left[0].shift.testFlag(ssShift));
    EXPECT_FALSE(events.entered[1].shift.testFlag(ssShift));
    // No mouse button is held during these moves, so ssLeft is not set.
    EXPECT_FALSE(events.entered[1].shift.testFlag(ssLeft));
}

// The first render runs the paint code with the button enabled. Processing events before the
// counter is installed flushes pending paints, so the counter sees only the repaints caused by
// setEnabled.
TEST_F(ButtonOnForm, DisablingRepaintsWithTheDisabledLook) {
    button->SetGradation(false);
    const QImage enabled = buttontest::shot(button);
    QApplication::processEvents();
    buttontest::PaintCounter paints(button);
    button->setEnabled(false);
    QApplication::processEvents();
    EXPECT_GE(paints.count, 1);
    EXPECT_NE(buttontest::shot(button), enabled);
}

// --- Keys and focus -----------------------------------------------------------------

TEST_F(ButtonOnForm, AfterAMouseClickEnterClicksAgain) {
    // The mouse click gives the button the focus, so the key presses below go to it.
    QSignalSpy clicks(button, &TplButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    ASSERT_TRUE(button->hasFocus());
    form.SetModalResult(7);
    button->SetModalResult(3);
    // Return clicks and hands the button's modal result 3 to the form, replacing its 7.
    key(Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(form.ModalResult(), 3);
    // The keypad Enter key clicks as well.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 3);
}

// Shift+Return is passed to the keyDown handler, which sees it with ssShift. The button still
// clicks, but the form keeps its 7.
TEST_F(ButtonOnForm, ShiftEnterReachesKeyDownWhichClicksWithoutTheModalResult) {
    QSignalSpy clicks(button, &TplButton::clicked);
    int keyDowns = 0;
    // The key arrives by reference, so a handler can change it; the next test relies on that.
    QObject::connect(button, &TplButton::keyDown, [&](int& key, TShiftState shift) {
        // Adds 1 only for Return with Shift held.
        keyDowns += key == Qt::Key_Return && shift.testFlag(ssShift);
    });
    button->setFocus();
    button->SetModalResult(3);
    form.SetModalResult(7);
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(form.ModalResult(), 7);
}

TEST_F(ButtonOnForm, KeyDownHandlerCanTakeEnterAway) {
    QSignalSpy clicks(button, &TplButton::clicked);
    // Setting the key to 0 takes Enter away, so Ctrl+Return never clicks.
    QObject::connect(button, &TplButton::keyDown, [](int& key, TShiftState) { key = 0; });
    button->setFocus();
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks.count(), 0);
}

// With the focus in the edit, Return goes to the edit's returnPressed and the button stays idle.
TEST_F(ButtonOnForm, EnterInTheEditReachesTheEdit) {
    QSignalSpy clicks(button, &TplButton::clicked);
    QSignalSpy returns(edit, &QLineEdit::returnPressed);
    key(Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(returns.count(), 1);
}

TEST_F(ButtonOnForm, ReleasingEnterClearsThePressedFlag) {
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(30, 15));
    ASSERT_TRUE(button->isDown());
    // Releasing Return clears the pressed flag set by the mouse press.
    QTest::keyRelease(button, Qt::Key_Return);
    EXPECT_FALSE(button->isDown());
    // Released outside, so ending the press cannot click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 15));
}

TEST_F(ButtonOnForm, SpaceDoesNothing) {
    QSignalSpy clicks(button, &TplButton::clicked);
    button->setFocus();
    // Space is not a key that clicks this button.
    key(Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 0);
}

struct EscapeCase {
    // Label used for the test's name and by PrintTo.
    const char* name;
    bool cancel;
    bool hasFocus;
    // Modifiers sent with Escape.
    Qt::KeyboardModifiers modifiers;
    // Whether this case expects a click; it also decides whether the edit should see the key.
    bool clicks;
};

// Makes googletest print a case by its name rather than as raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

class Escape : public ButtonOnForm, public testing::WithParamInterface<EscapeCase> {};

// Escape goes to the edit, which holds the focus. A click must take the key, so the edit sees none
// and the form gets 2. Otherwise the edit sees one Escape and the form's result stays 0.
TEST_P(Escape, ClicksACancelButtonAndConsumesTheKey) {
    QSignalSpy clicks(button, &TplButton::clicked);
    KeyCounter editSaw(edit, Qt::Key_Escape);
    button->SetCancel(GetParam().cancel);
    button->SetHasFocus(GetParam().hasFocus);
    button->SetModalResult(2);
    key(Qt::Key_Escape, GetParam().modifiers);
    EXPECT_EQ(clicks.count(), GetParam().clicks ? 1 : 0);
    EXPECT_EQ(editSaw.count, GetParam().clicks ? 0 : 1);
    EXPECT_EQ(form.ModalResult(), GetParam().clicks ? 2 : 0);
}

// Only Cancel, with HasFocus set and no modifier, expects a click.
INSTANTIATE_TEST_SUITE_P(
    Button, Escape,
    testing::Values(EscapeCase{"Cancel", true, true, {}, true},
                    EscapeCase{"NotCancel", false, true, {}, false},
                    EscapeCase{"CancelWithoutHasFocus", true, false, {}, false},
                    EscapeCase{"CancelWithShift", true, true, Qt::ShiftModifier, false},
                    EscapeCase{"CancelWithCtrl", true, true, Qt::ControlModifier, false},
                    EscapeCase{"CancelWithAlt", true, true, Qt::AltModifier, false}),
    caseName<EscapeCase>);

// The nested button sits in a panel created before later, so it comes first in the form's order
// although it is a grandchild. The fixture's own button is not a cancel button.
TEST_F(ButtonOnForm, EscapeGoesToTheFirstCancelButtonInTheFormsOrder) {
    auto* panel = new QWidget(&form);
    auto* nested = new TplButton(panel);
    auto* later = new TplButton(&form);
    QSignalSpy nestedClicks(nested, &TplButton::clicked);
    QSignalSpy laterClicks(later, &TplButton::clicked);
    nested->SetCancel(true);
    later->SetCancel(true);
    key(Qt::Key_Escape);
    EXPECT_EQ(nestedClicks.count(), 1);
    EXPECT_EQ(laterClicks.count(), 0);
}

// With HasFocus off, clicking leaves the focus in the edit.
TEST_F(ButtonOnForm, WithoutHasFocusAPressKeepsTheFocusWhereItIs) {
    button->SetHasFocus(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_TRUE(edit->hasFocus());
}

// First half: with the tab stop on, Tab moves from the edit to the button and back, firing entered
// and exited once each.
TEST_F(ButtonOnForm, FocusEventsFireOnlyWithHasFocus) {
    QSignalSpy entered(button, &TplButton::entered);
    QSignalSpy exited(button, &TplButton::exited);
    button->SetTabStop(true);
    key(Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(exited.count(), 1);

    // Second half: with HasFocus off, Tab still gives the button the focus but fires neither
    // entered nor exited. Return clicks through keyDown without the modal result, so the form
    // keeps 7.
    button->SetHasFocus(false);
    QSignalSpy clicks(button, &TplButton::clicked);
    key(Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    form.SetModalResult(7);
    key(Qt::Key_Return); // no dialog key: KeyDown clicks
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(form.ModalResult(), 7);
}

} // namespace
