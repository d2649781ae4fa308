// Every command gives the keyboard focus back to the control that held it when it began.
#include "ShownWindow.h"

#include "controls/plButton.h"
#include "platform/ImageView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The five controls a case can name, both as where the focus starts and as where it must end;
// control() turns each into a widget of the form.
enum class Control { Edit, Formats, Create, Save, List };

// One row of the table. The test runs prepare first, then puts the focus on start, then calls run,
// then checks the focus against expected.
struct FocusCase {
    const char* label;
    Control start;                              // where the focus is when the command begins
    // Writing `struct Focus` here declares the fixture below before it is complete, so both
    // callbacks can take it by reference. An empty prepare is skipped.
    std::function<void(struct Focus&)> prepare; // before the command
    std::function<void(struct Focus&)> run;     // the command, as the user starts it
    Control expected;                           // where the focus must be after it
};

// GoogleTest prints a parameter with this function in failure messages, so a failing row shows
// only its label.
void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.label;
}

struct Focus : ShownWindow, testing::WithParamInterface<FocusCase> {
    // The switch has one case for each of the five enumerators, so the null return is reached only
    // for a value outside them.
    QWidget* control(Control which) {
        switch (which) {
        case Control::Edit:
            return form.Edt_Name;
        case Control::Formats:
            return form.cmbExt;
        case Control::Create:
            return form.plb_IMCreate;
        case Control::Save:
            return form.plb_Save;
        case Control::List:
            return form.plbCreateFromFile;
        }
        return nullptr;
    }

    // A left click with no modifiers at the fixed point (20, 15) from the button's top-left
    // corner.
    void click(TplButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 15)); }
};

TEST_P(Focus, GoesBackToTheControlThatHeldItWhenTheCommandBegan) {
    const FocusCase& c = GetParam();
    if (c.prepare)
        c.prepare(*this);
    // prepare has already run, so nothing it does can move the focus the command begins from.
    control(c.start)->setFocus();
    // Without this check, rows whose expected control equals start could pass even though the
    // focus never landed there.
    ASSERT_EQ(QApplication::focusWidget(), control(c.start));
    // Each box and the file dialog take the focus, as real ones do.
    dialogs.setOnBox([](const RecordingDialogs::Entry&) {
        // Every box clears the focus, so a command passes only if it restores the focus itself.
        // Without this, a box that never moved the focus would let every row pass.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    });
    c.run(*this);
    // The window's own record: the control that takes the keyboard whenever the window is active.
    // (Here the progress window takes the activation; the window system gives it back.)
    EXPECT_EQ(form.focusWidget(), control(c.expected));
    // Activating the window again makes Qt give the keyboard to the widget the form recorded. The
    // second check then sees where the user's typing would go.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(QApplication::focusWidget(), control(c.expected));
}

// Gives the save and copy rows a seal to work on: the name is typed and CreateSign is called
// directly, with no command and no focus change.
void withSeal(Focus& w) {
    w.form.Edt_Name->setText(QStringLiteral("山田"));
    w.form.CreateSign(QStringLiteral("山田"), false);
}

// The answer is queued before the click, because the open-file dialog is asked for during the
// click itself.
void clickList(Focus& w, const QString& answer) {
    w.dialogs.queueOpenFileAnswer(answer);
    w.click(w.form.plbCreateFromFile);
}

// In every row, a mouse click expects the focus on the clicked button, while a key or a drop
// expects it back on the control that held it.
INSTANTIATE_TEST_SUITE_P(
    Commands, Focus,
    testing::Values(
        FocusCase{"create clicked with no name", Control::Edit, nullptr,
                  [](Focus& w) { w.click(w.form.plb_IMCreate); }, Control::Create},
        FocusCase{"create by Enter with no name", Control::Edit, nullptr,
                  [](Focus& w) { QTest::keyClick(w.form.Edt_Name, Qt::Key_Return); },
                  Control::Edit},
        FocusCase{"save clicked with no seal", Control::Formats, nullptr,
                  [](Focus& w) { w.click(w.form.plb_Save); }, Control::Save},
        FocusCase{"save by Ctrl+S from the format list", Control::Formats, withSeal,
                  [](Focus& w) { QTest::keyClick(w.form.cmbExt, Qt::Key_S, Qt::ControlModifier); },
                  Control::Formats},
        FocusCase{"list clicked and cancelled", Control::Edit, nullptr,
                  [](Focus& w) { clickList(w, QString()); }, Control::List},
        FocusCase{"list clicked on a missing file", Control::Edit, nullptr,
                  [](Focus& w) { clickList(w, w.lists.filePath(QStringLiteral("なし.txt"))); },
                  Control::List},
        FocusCase{"list clicked on a file that is no text", Control::Edit, nullptr,
                  [](Focus& w) { clickList(w, w.listFile(QByteArray::fromHex("ffd8ffe0"))); },
                  Control::List},
        FocusCase{"list clicked and written", Control::Edit, nullptr,
                  [](Focus& w) { clickList(w, w.listFile("yamada\r\nsato")); }, Control::List},
        FocusCase{"list clicked and ended by a file that cannot be written", Control::Edit,
                  [](Focus& w) {
                      // A folder sits at the path the seal for "sato" would be written to, so the
                      // second name of the list fails to write.
                      QDir().mkpath(w.home.outputFolder() + QStringLiteral("/印鑑_sato.jpg"));
                  },
                  [](Focus& w) { clickList(w, w.listFile("yamada\r\nsato")); }, Control::List},
        FocusCase{"list by Ctrl+O from the edit", Control::Edit, nullptr,
                  [](Focus& w) {
                      w.dialogs.queueOpenFileAnswer(w.listFile("yamada"));
                      // The Ctrl+O key goes straight to the edit, which also holds the focus at
                      // the start.
                      QTest::keyClick(w.form.Edt_Name, Qt::Key_O, Qt::ControlModifier);
                  },
                  Control::Edit},
        FocusCase{"list dropped while the format list has the focus", Control::Formats, nullptr,
                  [](Focus& w) { w.dropFile(&w.form, w.listFile("yamada")); }, Control::Formats},
        FocusCase{"copy by Ctrl+Shift+C from the format list", Control::Formats, withSeal,
                  [](Focus& w) {
                      // The key combination goes straight to the format list, which holds the
                      // focus at the start.
                      QTest::keyClick(w.form.cmbExt, Qt::Key_C,
                                      Qt::ControlModifier | Qt::ShiftModifier);
                  },
                  Control::Formats}));

} // namespace
