// The main window and the progress window as assistive technology sees them.
#include "ShownWindow.h"

#include "app/FmSplash.h"
#include "app/ListRun.h"
#include "controls/plButton.h"
#include "platform/ImageView.h"
#include "tests/support/AccessibilityRecorder.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

using Kind = RecordingDialogs::Kind;

// The recorder lives for the whole test, so it also hears the events of the window's setup and of
// earlier steps; the progress test clears it just before the one step whose events it counts.
struct WindowAccessibility : ShownWindow {
    AccessibilityRecorder listener;
};

// The names of the controls that label `widget` for assistive technology.
QStringList labelsOf(QWidget* widget) {
    // Gathers the accessible Name of every interface that stands in a Label relation to the
    // widget; an empty list means that no control labels it.
    QStringList names;
    // Each relation is a pair of the labelling interface and its relation flags; only the
    // interface is used.
    for (const auto& [label, relation] : accessibleOf(widget)->relations(QAccessible::Label))
        names.push_back(label->text(QAccessible::Name));
    return names;
}

// The name edit must carry 苗字 both as its own accessible name and through the Label relation,
// while the format list is checked only through the relation.
TEST_F(WindowAccessibility, TheNameEditAndTheFormatListCarryTheirLabels) {
    EXPECT_EQ(accessibleOf(form.Edt_Name)->text(QAccessible::Name), QStringLiteral("苗字"));
    EXPECT_EQ(labelsOf(form.Edt_Name), QStringList{QStringLiteral("苗字")});
    // A list is named on this platform by its item; its label comes by the relation.
    EXPECT_EQ(labelsOf(form.cmbExt), QStringList{QStringLiteral("出力形式")});
}

// `button` is the name of the form member to look up, and `name` is the caption its accessible
// name must equal.
struct ButtonCase {
    const char* button;
    const char* name;
};

class CommandButton : public WindowAccessibility, public testing::WithParamInterface<ButtonCase> {
protected:
    // Maps the case's member name to the form's button; any name other than the first two falls
    // through to plbCreateFromFile.
    TplButton* button() {
        const std::string which = GetParam().button;
        return which == "plb_IMCreate" ? form.plb_IMCreate
               : which == "plb_Save"   ? form.plb_Save
                                       : form.plbCreateFromFile;
    }
};

TEST_P(CommandButton, IsAPushButtonWithItsCaptionAndAPressAction) {
    QAccessibleInterface* iface = accessibleOf(button());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(GetParam().name));
    EXPECT_TRUE(iface->state().focusable);
    EXPECT_FALSE(iface->state().disabled);
    ASSERT_NE(iface->actionInterface(), nullptr);
    EXPECT_TRUE(iface->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // The very interface that accessibleOf gave must be among those reached from the form's own
    // interface, so the button can be found by walking the window and not only by asking for it
    // directly.
    const std::vector<QAccessibleInterface*> tree = accessibleTree(accessibleOf(&form));
    EXPECT_NE(std::find(tree.begin(), tree.end(), iface), tree.end()) << "in the window's tree";
}

INSTANTIATE_TEST_SUITE_P(Buttons, CommandButton,
                         testing::Values(ButtonCase{"plb_IMCreate", "作成"},
                                         ButtonCase{"plb_Save", "画像保存"},
                                         ButtonCase{"plbCreateFromFile", "ファイルから生成"}));

// Both commands are run through the press action of the accessibility interface rather than by a
// click. processEvents after each press lets queued work finish before the result is checked. With
// the name 山田, the saved file is reported as 印鑑_山田.jpg in the output folder, after a CRLF.
TEST_F(WindowAccessibility, PressingTheButtonsRunsTheirCommands) {
    form.Edt_Name->setText(QStringLiteral("山田"));
    accessibleOf(form.plb_IMCreate)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    ASSERT_TRUE(form.IM2->hasImage()) << "the create command drew the seal";

    accessibleOf(form.plb_Save)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    ASSERT_EQ(recorded(Kind::Information).size(), 1u);
    EXPECT_EQ(recorded(Kind::Information)[0].text, QStringLiteral("画像を保存しました。\r\n") +
                                                       home.outputFolder() +
                                                       QStringLiteral("/印鑑_山田.jpg"));
}

TEST_F(WindowAccessibility, TheProgressWindowShowsItsTextAndTheBarsValue) {
    // ShowProgress with a total of 3, then one step, leaves the bar at 1 of 3. Fm_Splash must
    // exist by then, or the window cannot be inspected.
    ListRun progress(form, dialogs, std::chrono::milliseconds(25), {});
    progress.ShowProgress(QStringLiteral("画像出力中"), 3);
    progress.StepProgress(QStringLiteral("画像出力中(1/3)"));
    ASSERT_FALSE(Fm_Splash.isNull());
    QAccessibleInterface* window = accessibleOf(Fm_Splash.data());
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("ファイルから生成の進行状況"));

    QAccessibleInterface* text = nullptr;
    QAccessibleInterface* bar = nullptr;
    // If the tree held several texts or bars, the last of each found would be the one checked.
    for (QAccessibleInterface* iface : accessibleTree(window)) {
        if (iface->role() == QAccessible::StaticText)
            text = iface;
        if (iface->role() == QAccessible::ProgressBar)
            bar = iface;
    }
    ASSERT_NE(text, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(text->text(QAccessible::Name), QStringLiteral("画像出力中(1/3)"));
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("画像出力中(1/3)")) << "named by it";
    ASSERT_NE(bar->valueInterface(), nullptr);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 1);
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 3);

    // A screen reader hears of each step.
    listener.clear();
    progress.StepProgress(QStringLiteral("画像出力中(2/3)"));
    EXPECT_EQ(listener.count(Fm_Splash->lbe_Comment, QAccessible::NameChanged), 1);
    EXPECT_EQ(listener.count(Fm_Splash->pb_FileRead, QAccessible::ValueChanged), 1);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 2);
    progress.CloseProgress();
}

} // namespace
