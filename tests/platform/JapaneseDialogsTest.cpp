// The boxes and the file dialog as the user meets them: in Japanese, with the report's second
// button.
#include "platform/QtDialogs.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Acts on the modal box or dialog that `show` opens, once it is up, then returns what `show`
// returned.
template <typename Result>
Result whileShown(const std::function<void(QWidget*)>& act, const std::function<Result()>& show) {
    // A zero timer fires only once an event loop runs, which here is the one the modal box or
    // dialog starts inside show, so act finds it as the active modal widget and must close it for
    // show to return.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(modal);
    });
    return show();
}

// Qt's Japanese texts for the life of the object.
struct Japanese {
    // Null when Qt's Japanese files are not found; a QTranslator removes itself from the
    // application when destroyed, so the English texts come back once the object goes.
    std::unique_ptr<QTranslator> translator{installQtTranslations(nullptr)};
};

TEST(QtTranslations, GiveQtsOwnTextsInJapaneseUntilTheyAreRemoved) {
    // Texts from three Qt contexts, the button captions, the file dialog and the command-line
    // parser, all looked up through whatever translators are installed.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    const auto notFound = [] {
        return QCoreApplication::translate(
            "QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.");
    };
    const auto unknownOption = [] {
        return QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'.");
    };
    // English beforehand, so the Japanese results below can come only from the translator in the
    // inner scope.
    ASSERT_EQ(cancel(), QStringLiteral("Cancel"));
    {
        Japanese japanese;
        ASSERT_NE(japanese.translator, nullptr) << "qtbase_ja is missing";
        EXPECT_EQ(cancel(), QStringLiteral("キャンセル"));
        // contains leaves the rest of the multi-line message, with its %1 placeholder, unchecked.
        EXPECT_TRUE(notFound().contains(QStringLiteral("ファイルが見つかりません")))
            << notFound().toStdString();
        EXPECT_TRUE(unknownOption().contains(QStringLiteral("オプション")));
    }
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
}

TEST(QtTranslations, AFolderWithoutThemIsNoError) {
    QTemporaryDir empty;
    // The second argument is the folder to load from; with nothing there the call yields null and
    // installs nothing, so Cancel stays English.
    EXPECT_EQ(installQtTranslations(nullptr, empty.path()), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST(OpenFileDialog, SpeaksJapaneseShowsTheFilterByItsNameAndStartsInTheFolder) {
    Japanese japanese;
    QTemporaryDir folder;
    // Built but not shown; its settings and child widgets are inspected directly.
    const auto dialog =
        makeOpenFileDialog(QStringLiteral("テキストファイル (*.txt)"), folder.path());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("開く"));
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);

    // These object names exist in Qt's widget-based file dialog; the filter appears by its name
    // alone, without " (*.txt)".
    const auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), QStringLiteral("テキストファイル"));

    const auto* buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
    // startsWith leaves room for anything the translation appends after the word.
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->text().startsWith(QStringLiteral("開く")));
    bool fileNameLabel = false;
    // Once a label matches, || keeps the flag set through the remaining labels.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        fileNameLabel = fileNameLabel || label->text().startsWith(QStringLiteral("ファイル名"));
    EXPECT_TRUE(fileNameLabel);
}

TEST(OpenFileDialog, WarnsInJapaneseOfAFileThatIsNotThere) {
    Japanese japanese;
    QTemporaryDir folder;
    const auto dialog =
        makeOpenFileDialog(QStringLiteral("テキストファイル (*.txt)"), folder.path());
    // open() shows the dialog without blocking, so the test goes on to type a name that does not
    // exist in the empty folder.
    dialog->open();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("なし.txt"));
    QString warning;
    // accept is called directly, so the warning box opens and runs its own event loop inside this
    // call, where the zero timer reads its text and closes it; the 0 returned only satisfies
    // whileShown.
    whileShown<int>(
        [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            warning = box->text();
            // done(Ok) ends the box's loop and returns control to accept.
            box->done(QMessageBox::Ok);
        },
        [&] {
            // What pressing Enter in the name field does.
            QMetaObject::invokeMethod(dialog.get(), "accept");
            return 0;
        });
    EXPECT_TRUE(warning.contains(QStringLiteral("ファイルが見つかりません")))
        << warning.toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for another name";
}

// Exactly two buttons: Ok, which both Enter and Escape reach, and the action in ActionRole
// carrying the caption passed in.
TEST(ActionBox, OffersItsActionBesideOkWhichStaysTheDefault) {
    Japanese japanese;
    const auto box = makeActionBox(QStringLiteral("本文"), QStringLiteral("フォルダーを開く"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("情報"));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Ok));
    bool action = false;
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            action = button->text() == QStringLiteral("フォルダーを開く");
    }
    EXPECT_TRUE(action);
}

// One way of answering a box: label names the test instance, answer acts on the box, and chosen is
// the result expected back.
struct AnswerCase {
    const char* label;
    std::function<void(QMessageBox*)> answer;
    bool chosen;
};

class ActionBoxAnswer : public testing::TestWithParam<AnswerCase> {};

// What `show` returns when the box it opens is answered as `answer` says.
bool answered(const AnswerCase& answer, const std::function<bool()>& show) {
    // The act lambda holds answer by reference, which stays valid because the timer fires while
    // show is still running inside this call.
    return whileShown<bool>(
        [&answer](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            answer.answer(box);
        },
        show);
}

TEST_P(ActionBoxAnswer, SaysWhetherTheActionWasChosen) {
    QtDialogs dialogs;
    // showInformationWithAction is true only when the action button closed the box; Ok and
    // rejecting both give false.
    EXPECT_EQ(answered(GetParam(),
                       [&] {
                           return dialogs.showInformationWithAction(
                               QStringLiteral("本文"), QStringLiteral("フォルダーを開く"));
                       }),
              GetParam().chosen);
}

// First button in ActionRole, or null if the box has none.
QAbstractButton* actionOf(QMessageBox* box) {
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            return button;
    }
    return nullptr;
}

// The labels become the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, ActionBoxAnswer,
    testing::Values(
        AnswerCase{"action", [](QMessageBox* box) { actionOf(box)->click(); }, true},
        AnswerCase{"ok", [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }, false},
        AnswerCase{"escape", [](QMessageBox* box) { box->reject(); }, false}),
    [](const testing::TestParamInfo<AnswerCase>& test) { return std::string(test.param.label); });

TEST(QuestionBox, AsksWithYesAndNoInJapaneseNoBeingTheDefault) {
    Japanese japanese;
    const auto box = makeQuestionBox(QStringLiteral("上書きしますか?"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->text(), QStringLiteral("上書きしますか?"));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    // With their keys: はい(&Y), いいえ(&N).
    EXPECT_TRUE(box->button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")));
    EXPECT_TRUE(box->button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")));
    // No is also what Return presses, which is why the "enter" answer below expects false.
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
}

class QuestionAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(QuestionAnswer, IsYesOnlyForYes) {
    QtDialogs dialogs;
    EXPECT_EQ(
        answered(GetParam(), [&] { return dialogs.askQuestion(QStringLiteral("中止しますか?")); }),
        GetParam().chosen);
}

// Only clicking Yes gives true; Escape and Return both land on No.
INSTANTIATE_TEST_SUITE_P(
    Answers, QuestionAnswer,
    testing::Values(
        AnswerCase{"yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, true},
        AnswerCase{"no", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, false},
        AnswerCase{"escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        AnswerCase{"enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false}),
    [](const testing::TestParamInfo<AnswerCase>& test) { return std::string(test.param.label); });

TEST(ChoiceBox, AsksWithItsOwnButtonsInOrderTheLastAnsweringEscape) {
    const QStringList choices = {QStringLiteral("上書き(&O)"), QStringLiteral("既存を飛ばす(&S)"),
                                 QStringLiteral("キャンセル")};
    // Index 1 picks the default button; the last caption becomes the escape button.
    const auto box = makeChoiceBox(QStringLiteral("上書きしますか?"), choices, 1, nullptr,
                                   QStringLiteral("詳細"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->informativeText(), QStringLiteral("詳細"));
    ASSERT_EQ(box->buttons().size(), 3);
    // Captions are compared as sorted lists, so here only the set of texts is checked, '&' markers
    // included; which index each button stands for is checked by ChoiceAnswer.
    QStringList captions;
    for (QAbstractButton* button : box->buttons())
        captions << button->text();
    std::sort(captions.begin(), captions.end());
    QStringList sorted = choices;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(captions, sorted);
    EXPECT_EQ(box->defaultButton()->text(), choices[1]);
    EXPECT_EQ(box->escapeButton()->text(), choices[2]);
}

// chosen is the index into the caption list that askChoice should return.
struct ChoiceCase {
    const char* label;
    std::function<void(QMessageBox*)> answer;
    int chosen;
};

class ChoiceAnswer : public testing::TestWithParam<ChoiceCase> {};

// Matches the caption exactly, '&' markers included; null when no button carries it.
QAbstractButton* captioned(QMessageBox* box, const QString& caption) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

TEST_P(ChoiceAnswer, IsTheIndexOfTheButtonPressed) {
    QtDialogs dialogs;
    const int chosen = whileShown<int>(
        [](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // GetParam is static in gtest's parameter interface, so this capture-less lambda can
            // call it.
            GetParam().answer(box);
        },
        [&] {
            return dialogs.askChoice(QStringLiteral("上書きしますか?"),
                                     {QStringLiteral("上書き(&O)"),
                                      QStringLiteral("既存を飛ばす(&S)"),
                                      QStringLiteral("キャンセル")},
                                     1);
        });
    EXPECT_EQ(chosen, GetParam().chosen);
}

// Escape answers with the last index and Return with the default index 1, the same as clicking
// those buttons.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChoiceAnswer,
    testing::Values(
        ChoiceCase{"first",
                   [](QMessageBox* box) { captioned(box, QStringLiteral("上書き(&O)"))->click(); },
                   0},
        ChoiceCase{
            "second",
            [](QMessageBox* box) { captioned(box, QStringLiteral("既存を飛ばす(&S)"))->click(); },
            1},
        ChoiceCase{"last",
                   [](QMessageBox* box) { captioned(box, QStringLiteral("キャンセル"))->click(); },
                   2},
        ChoiceCase{"escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, 2},
        ChoiceCase{"enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, 1}),
    [](const testing::TestParamInfo<ChoiceCase>& test) { return std::string(test.param.label); });

} // namespace
