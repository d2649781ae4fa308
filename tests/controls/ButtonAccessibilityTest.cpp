// What assistive technology sees of TplButton, through Qt's accessibility API.
#include "ButtonTestSupport.h"

#include "controls/plButton.h"
#include "tests/support/AccessibilityRecorder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The form owns the edit and the button as their Qt parent, so both go away with the form after
// each test.
struct AccessibleButton : testing::Test {
    AccessibilityRecorder listener;
    buttontest::ShownForm shown;
    // shown is declared first, so the form exists before the edit and the button are created
    // inside it.
    QLineEdit* edit = new QLineEdit(&shown.form);
    TplButton* button = new TplButton(&shown.form);
    // The spy is declared after button, so it connects to a button that already exists.
    QSignalSpy clicks{button, &TplButton::clicked};

    AccessibleButton() {
        edit->setGeometry(0, 0, 100, 20);
        button->setGeometry(10, 40, 146, 32);
        button->CaptionA()->SetCaption(QStringLiteral("画像保存"));
        // Without a tab stop, the focus test shows that the button can still be focused.
        button->SetTabStop(false);
        edit->show();
        button->show();
        // The focus starts on the edit so that tests can check whether the button's actions take
        // it away.
        edit->setFocus();
        // The events sent during setup are cleared, so each test counts only the changes it
        // causes.
        listener.clear();
    }

    QAccessibleInterface* accessible() { return accessibleOf(button); }
    QAccessibleActionInterface* actions() { return accessible()->actionInterface(); }
};

TEST_F(AccessibleButton, IsAPushButtonNamedByItsCaption) {
    QAccessibleInterface* iface = accessible();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("画像保存"));
    button->CaptionB()->SetCaption(QStringLiteral("PNG"));
    // A caption B is joined to caption A with one space in the accessible name.
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("画像保存 PNG"));
    button->setToolTip(QStringLiteral("保存します (Ctrl+S)"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("保存します (Ctrl+S)"));
    // It is the window's child for assistive technology too.
    EXPECT_GE(accessibleOf(&shown.form)->indexOfChild(iface), 0);
}

TEST_F(AccessibleButton, ItsPressActionClicksItOnceFromTheEventLoop) {
    ASSERT_NE(actions(), nullptr);
    EXPECT_TRUE(actions()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions()->doAction(QAccessibleActionInterface::pressAction());
    // doAction only queues the click, which runs on the next pass of the event loop.
    EXPECT_EQ(clicks.count(), 0) << "the caller is answered first";
    QApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(edit->hasFocus()) << "pressing it for a screen reader leaves the focus";
}

TEST_F(AccessibleButton, ADisabledButtonOffersNoActionAndIsUnavailable) {
    button->setEnabled(false);
    EXPECT_TRUE(actions()->actionNames().isEmpty());
    EXPECT_TRUE(accessible()->state().disabled);
    actions()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(clicks.count(), 0);
    // Disabling gives one change of the disabled state, and enabling again below makes the count
    // 2.
    EXPECT_EQ(listener.stateChanges(button, [](const QAccessible::State& s) { return s.disabled; }),
              1);
    button->setEnabled(true);
    EXPECT_FALSE(accessible()->state().disabled);
    EXPECT_EQ(listener.stateChanges(button, [](const QAccessible::State& s) { return s.disabled; }),
              2);
}

TEST_F(AccessibleButton, IsFocusableWhileItTakesTheFocusEvenWithoutATabStop) {
    EXPECT_TRUE(accessible()->state().focusable);
    EXPECT_FALSE(accessible()->state().focused);
    EXPECT_TRUE(actions()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    actions()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(accessible()->state().focused);

    // With SetHasFocus(false) the button is no longer focusable and loses its set-focus action,
    // and exactly one focusable change is announced.
    button->SetHasFocus(false);
    EXPECT_FALSE(accessible()->state().focusable);
    EXPECT_FALSE(actions()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));
    EXPECT_EQ(
        listener.stateChanges(button, [](const QAccessible::State& s) { return s.focusable; }), 1);
}

TEST_F(AccessibleButton, ThePressedStateFollowsTheMouseAndIsAnnounced) {
    const auto pressed = [](const QAccessible::State& s) { return s.pressed; };
    EXPECT_FALSE(accessible()->state().pressed);
    // The point (20, 10) is inside the button's 146 by 32 area, so the release below counts as a
    // click.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(accessible()->state().pressed);
    EXPECT_EQ(listener.stateChanges(button, pressed), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(accessible()->state().pressed);
    EXPECT_EQ(listener.stateChanges(button, pressed), 2) << "one change each way";
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(AccessibleButton, ANewCaptionIsAnnouncedAsANewName) {
    button->CaptionA()->SetCaption(QStringLiteral("保存"));
    EXPECT_EQ(listener.count(button, QAccessible::NameChanged), 1);
    // Setting the same caption again must send no NameChanged.
    button->CaptionA()->SetCaption(QStringLiteral("保存"));
    EXPECT_EQ(listener.count(button, QAccessible::NameChanged), 1) << "no change, no event";
    TplButton other;
    other.CaptionA()->SetCaption(QStringLiteral("作成"));
    // Copying a caption from another button announces the new name, as SetCaption does.
    button->SetCaptionA(*other.CaptionA());
    EXPECT_EQ(listener.count(button, QAccessible::NameChanged), 2);
    EXPECT_EQ(accessible()->text(QAccessible::Name), QStringLiteral("作成"));
}

TEST_F(AccessibleButton, ItsShortcutClicksItWhileEnabledAndIsItsKeyBinding) {
    button->SetShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // The shortcut is given to assistive technology as the text "Ctrl+S" of the press action.
    EXPECT_EQ(actions()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              QStringList{QStringLiteral("Ctrl+S")});
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(edit->hasFocus()) << "the key does not take the focus";
    button->setEnabled(false);
    // The same key pressed while the button is disabled must not click it, so the count stays at
    // 1.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
