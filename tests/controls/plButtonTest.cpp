#include "controls/plButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct ButtonOnForm : testing::Test {
    QWidget form;
    QLineEdit* edit = new QLineEdit(&form);
    TplButton* button = new TplButton(&form);

    ButtonOnForm() {
        edit->setGeometry(0, 0, 100, 20);
        button->setGeometry(0, 40, 71, 32);
        button->setCaption(QStringLiteral("作成"));
        form.resize(200, 100);
        form.show();
        QApplication::setActiveWindow(&form);
        (void)QTest::qWaitForWindowActive(&form);
        edit->setFocus();
    }
};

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
    EXPECT_EQ(button->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(ButtonOnForm, PaintsItsGroundAndCaption) {
    button->setColor(QColor(0xE6, 0xE6, 0xE6));
    QImage shot(button->size(), QImage::Format_RGB32);
    shot.fill(Qt::blue);
    button->render(&shot);
    EXPECT_EQ(shot.pixel(4, 28), qRgb(0xE6, 0xE6, 0xE6));
    bool dark = false;
    for (int y = 4; y < 24 && !dark; ++y)
        for (int x = 10; x < 60 && !dark; ++x)
            dark = qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(dark) << "caption not painted";
}

} // namespace
