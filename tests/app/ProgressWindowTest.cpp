/*
 * Checks the progress window that a list run over the main window shows, steps and closes. It is
 * frameless, 325 by 88, titled, centred on the main window, kept above it as its transient, and
 * never takes focus. Each test builds the main window with createWindows and recording dialogs,
 * shows it, and gives it a ListRun. ShowProgress points the shared Fm_Splash at a window,
 * StepProgress sets its text and advances the bar, and CloseProgress hides it and clears
 * Fm_Splash. A window that CloseProgress closes is freed only when deferred deletions are
 * delivered, and a second ShowProgress leaves the earlier window up while steps go only to the
 * newer one.
 */
#include "app/FmCreateSign.h"
#include "app/FmSplash.h"
#include "app/ListRun.h"
#include "app/Startup.h"
#include "tests/support/RecordingDialogs.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Members are built in declaration order: dialogs, then the owning pointer, then the reference
// into it, then the ListRun that uses both. Moving progress above owner would hand it a form that
// does not exist yet.
struct ProgressWindow : testing::Test {
    RecordingDialogs dialogs;
    std::unique_ptr<TFm_CreateSign> owner = createWindows(dialogs);
    TFm_CreateSign& form = *owner;
    // The list's run over the main window, whose progress window this is.
    ListRun progress{form, dialogs, std::chrono::milliseconds(25), {}};

    ProgressWindow() {
        form.show();
        QApplication::processEvents(); // the window is centred once it is up
    }
    // A test may have released the main window already.
    ~ProgressWindow() override {
        // CloseProgress is only called while the main window it runs over still exists.
        if (owner)
            progress.CloseProgress();
    }
};

TEST_F(ProgressWindow, OpensABorderlessWindowWithItsTextAndAnEmptyBar) {
    progress.ShowProgress(QStringLiteral("画像出力中"), 5);
    ASSERT_FALSE(Fm_Splash.isNull());
    TFm_Splash& window = *Fm_Splash;
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.size(), QSize(325, 88));
    EXPECT_EQ(window.lbe_Comment->text(), QStringLiteral("画像出力中"));
    EXPECT_EQ(window.lbe_Comment->geometry(), QRect(25, 20, 270, 20));
    EXPECT_EQ(window.pb_FileRead->geometry(), QRect(25, 64, 270, 13));
    EXPECT_EQ(window.Panel1->geometry(), QRect(0, 0, 325, 88));
    EXPECT_FALSE(window.pb_FileRead->isTextVisible());
    EXPECT_EQ(window.maximum(), 5);
    EXPECT_EQ(window.position(), 0);
    EXPECT_EQ(window.pb_FileRead->value(), 0);
}

TEST_F(ProgressWindow, IsTitledWithWhatItIsAndTakesNoFocus) {
    progress.ShowProgress(QStringLiteral("画像出力中"), 1);
    EXPECT_EQ(Fm_Splash->windowTitle(), QStringLiteral("ファイルから生成の進行状況"));
    // It has nothing to type into: the keyboard stays with the main window.
    EXPECT_TRUE(Fm_Splash->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(Fm_Splash->testAttribute(Qt::WA_ShowWithoutActivating));
}

// The window system keeps a window above the one it is transient for: a click on the main window,
// or a question answered there, leaves the progress in sight.
TEST_F(ProgressWindow, StaysAboveTheMainWindowAsItsTransient) {
    progress.ShowProgress(QStringLiteral("画像出力中"), 1);
    ASSERT_NE(Fm_Splash->windowHandle(), nullptr);
    EXPECT_EQ(Fm_Splash->windowHandle()->transientParent(), form.windowHandle());
}

TEST_F(ProgressWindow, StepsSetTheTextAndAdvanceTheBarUpToItsMaximum) {
    progress.ShowProgress(QStringLiteral("画像出力中"), 2);
    progress.StepProgress(QStringLiteral("画像出力中(1/2)"));
    EXPECT_EQ(Fm_Splash->lbe_Comment->text(), QStringLiteral("画像出力中(1/2)"));
    EXPECT_EQ(Fm_Splash->pb_FileRead->value(), 1);
    progress.StepProgress(QStringLiteral("b"));
    progress.StepProgress(QStringLiteral("c"));
    // Two extra steps past a maximum of 2 leave the position at 2 instead of going beyond the bar.
    EXPECT_EQ(Fm_Splash->position(), 2) << "more steps than the maximum leave the bar full";
    EXPECT_EQ(Fm_Splash->pb_FileRead->value(), Fm_Splash->pb_FileRead->maximum());
}

TEST_F(ProgressWindow, AMaximumOfZeroGivesABarThatStepsCannotMove) {
    progress.ShowProgress(QStringLiteral("画像出力中"), 0);
    progress.StepProgress(QStringLiteral("a"));
    EXPECT_EQ(Fm_Splash->position(), 0);
    EXPECT_EQ(Fm_Splash->pb_FileRead->value(), 0);
    // A QProgressBar whose range is 0 to 0 shows a busy animation. So the window keeps a positive
    // maximum even though steps cannot move the bar.
    EXPECT_GT(Fm_Splash->pb_FileRead->maximum(), 0) << "no busy animation";
}

TEST_F(ProgressWindow, ANegativeMaximumIsRefused) {
    EXPECT_THROW(progress.ShowProgress(QStringLiteral("画像出力中"), -1), std::invalid_argument);
}

TEST_F(ProgressWindow, StepAndCloseAfterACloseAreHarmless) {
    progress.ShowProgress(QStringLiteral("画像出力中"), 3);
    // A QPointer follows the window after Fm_Splash is cleared and turns null once the window is
    // deleted. Deletion waits for the posted DeferredDelete, which sendPostedEvents delivers.
    const QPointer<TFm_Splash> window = Fm_Splash.data();
    progress.CloseProgress();
    EXPECT_TRUE(Fm_Splash.isNull());
    EXPECT_FALSE(window->isVisible()) << "hidden at once";
    progress.StepProgress(QStringLiteral("a"));
    progress.CloseProgress();
    EXPECT_TRUE(Fm_Splash.isNull());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "released";
}

TEST_F(ProgressWindow, ASecondShowLeavesTheFirstWindowAndStepsOnlyTheSecond) {
    progress.ShowProgress(QStringLiteral("一"), 3);
    const QPointer<TFm_Splash> first = Fm_Splash.data();
    progress.ShowProgress(QStringLiteral("二"), 3);
    const QPointer<TFm_Splash> second = Fm_Splash.data();
    ASSERT_NE(first, second);
    progress.StepProgress(QStringLiteral("二(1/3)"));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->lbe_Comment->text(), QStringLiteral("一"));
    EXPECT_EQ(second->lbe_Comment->text(), QStringLiteral("二(1/3)"));
    progress.CloseProgress();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The first window never receives a CloseProgress, so it is hidden by hand rather than left
    // showing after the test.
    first->hide();
}

TEST_F(ProgressWindow, IsCentredOverTheMainWindowWhereverItStands) {
    for (const QPoint place : {QPoint(40, 30), QPoint(500, 260)}) {
        form.move(place);
        // Lets the move take effect, so frameGeometry reports the new place.
        QApplication::processEvents();
        progress.ShowProgress(QStringLiteral("画像出力中"), 1);
        const QRect main = form.frameGeometry();
        // With the main window at 40,30 and a frame of 800 by 600, for example, the expected
        // corner is 40 + (800 − 325) / 2 = 277 across and 30 + (600 − 88) / 2 = 286 down, using
        // integer division.
        EXPECT_EQ(Fm_Splash->frameGeometry().topLeft(),
                  main.topLeft() + QPoint((main.width() - 325) / 2, (main.height() - 88) / 2));
        progress.CloseProgress();
    }
}

TEST_F(ProgressWindow, TheStartUpWindowIsHiddenAndGoesWithTheMainWindow) {
    ASSERT_FALSE(Fm_Splash.isNull());
    EXPECT_FALSE(Fm_Splash->isVisible());
    // The hidden start-up window exists from createWindows on and is deleted along with the main
    // window. Resetting owner therefore clears Fm_Splash, and the fixture's destructor then skips
    // CloseProgress.
    owner.reset();
    EXPECT_TRUE(Fm_Splash.isNull());
}

} // namespace
