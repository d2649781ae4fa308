// The window's commands from the keyboard alone.
#include "ShownWindow.h"

#include "controls/plButton.h"
#include "platform/ImageView.h"
#include "tests/support/TypeText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Kind = RecordingDialogs::Kind;

// The fixture adds drawSeal to the shown window, so a test can start from a drawn seal.
struct Keyboard : ShownWindow {
    // Draws the seal the way a user does, with Enter in the edit, and asserts that form.IM2 then
    // has an image.
    void drawSeal(const QString& name) {
        form.Edt_Name->setText(name);
        QTest::keyClick(form.Edt_Name, Qt::Key_Return);
        ASSERT_TRUE(form.IM2->hasImage());
    }
};

// Each tooltip must end with its key in parentheses, and the copy action's shortcut must read the
// same.
TEST_F(Keyboard, EachCommandShowsItsKeyInItsTooltip) {
    EXPECT_TRUE(form.plb_Save->toolTip().endsWith(QStringLiteral("(Ctrl+S)")))
        << form.plb_Save->toolTip().toStdString();
    EXPECT_TRUE(form.plbCreateFromFile->toolTip().endsWith(QStringLiteral("(Ctrl+O)")));
    EXPECT_TRUE(form.plb_IMCreate->toolTip().endsWith(QStringLiteral("(Enter)")));
    EXPECT_TRUE(form.pnlIMBG->toolTip().endsWith(QStringLiteral("(Ctrl+Shift+C)")));
    EXPECT_EQ(form.ImgClipCopy->shortcut().toString(), QStringLiteral("Ctrl+Shift+C"))
        << "shown beside the menu's item";
}

// Ctrl+S sent to the edit must save 印鑑_山田.jpg and show exactly one information box. The unchanged
// text shows the shortcut took the key before the edit could type it.
TEST_F(Keyboard, CtrlSSavesTheSeal) {
    drawSeal(QStringLiteral("山田"));
    QTest::keyClick(form.Edt_Name, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(recorded(Kind::Information).size(), 1u);
    EXPECT_TRUE(QFileInfo(home.outputFolder() + QStringLiteral("/印鑑_山田.jpg")).isFile());
    EXPECT_EQ(form.Edt_Name->text(), QStringLiteral("山田")) << "the edit took no key";
}

// Ctrl+O works from the format list too, and opens exactly one dialog, filtered to text files.
TEST_F(Keyboard, CtrlOOpensTheListCommand) {
    form.cmbExt->setFocus();
    QTest::keyClick(form.cmbExt, Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(recorded(Kind::OpenFile).size(), 1u);
    EXPECT_EQ(recorded(Kind::OpenFile)[0].text, QStringLiteral("テキストファイル (*.txt)"));
}

// Plain Ctrl+C copies only the selected text, with no image. Ctrl+Shift+C must put the seal image
// on the clipboard, compared after conversion to RGB32 so the pixels decide.
TEST_F(Keyboard, CtrlShiftCCopiesTheSealWhileCtrlCStaysTheEditsCopy) {
    drawSeal(QStringLiteral("山田"));
    form.Edt_Name->selectAll();
    QTest::keyClick(form.Edt_Name, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("山田"));
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());

    QTest::keyClick(form.Edt_Name, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              form.IM2->image());
}

TEST_F(Keyboard, TheKeysDoNothingWhileAListIsWritten) {
    drawSeal(QStringLiteral("森"));
    // A known text on the clipboard shows whether a copy happened during the write, because any
    // copy would replace it.
    QApplication::clipboard()->setText(QStringLiteral("earlier"));
    bool pressed = false;
    dialogs.queueOpenFileAnswer(listFile(QStringLiteral("山田\r\n佐藤").toUtf8()));
    // When the progress window is first painted, every key of the window is pressed.
    class AtFirstStep : public QObject {
    public:
        std::function<void()> act;
        // Fires on the first paint of the object named lbe_Comment. It returns false, so every
        // event still reaches its target.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (act && event->type() == QEvent::Paint &&
                watched->objectName() == QLatin1String("lbe_Comment")) {
                // act is moved out and cleared before it runs, so the paints caused by the keys
                // pressed inside cannot run it again.
                auto once = std::move(act);
                act = nullptr;
                once();
            }
            return false;
        }
    } atFirstStep;
    atFirstStep.act = [&] {
        pressed = true;
        for (const QKeyCombination key :
             {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::SHIFT | Qt::Key_C})
            QTest::keyClick(&form, key.key(), key.keyboardModifiers());
    };
    // The filter is installed on the application, so it sees the paints of every object, the
    // progress window included.
    QApplication::instance()->installEventFilter(&atFirstStep);
    QTest::keyClick(form.Edt_Name, Qt::Key_O, Qt::ControlModifier);
    // The filter is removed before the local atFirstStep goes out of scope.
    QApplication::instance()->removeEventFilter(&atFirstStep);
    // If the paint never came, the keys were never pressed and the checks below would prove
    // nothing.
    ASSERT_TRUE(pressed);
    EXPECT_EQ(recorded(Kind::OpenFile).size(), 1u) << "no second list command";
    EXPECT_EQ(recorded(Kind::Information).size(), 1u) << "only the list's report";
    // The clipboard still holds the earlier text, so Ctrl+Shift+C copied nothing during the write.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("earlier"));
}

} // namespace
