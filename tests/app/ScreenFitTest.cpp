// Every window of the program opens wholly within the part of the screen that panels and docks
// leave free. CTest runs these on the offscreen platform's own screen and again on a laptop's
// 1366 × 768 screen (as laptop.WindowsFitTheScreen.*).
#include "ShownWindow.h"

#include "app/FmSplash.h"
#include "app/FmStampDocument.h"
#include "app/SealSettingsDialog.h"
#include "app/StampPageView.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/TypeText.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {

// The screen the tests run on: the one CTest names in INKAN_TEST_SCREEN (WIDTHxHEIGHT), if any.
QScreen& testScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_NE(screen, nullptr);
    const QByteArray named = qgetenv("INKAN_TEST_SCREEN");
    if (!named.isEmpty()) {
        const QList<QByteArray> size = named.split('x');
        EXPECT_EQ(screen->geometry().size(), QSize(size.value(0).toInt(), size.value(1).toInt()));
    }
    return *screen;
}

struct WindowsFitTheScreen : ShownWindow {
    QRect available = testScreen().availableGeometry();

    // Where the modal window that `open` brings up stands, with its frame; it is closed again.
    QRect modalFrame(const std::function<void()>& open) {
        QRect frame;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            frame = modal->frameGeometry();
            modal->close();
        });
        open();
        return frame;
    }

    void expectOnScreen(const QRect& frame, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(frame.isEmpty()) << "the window came up";
        EXPECT_TRUE(available.contains(frame))
            << "at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
            << frame.height() << " on " << available.width() << "x" << available.height();
    }
};

TEST_F(WindowsFitTheScreen, TheMainWindowStandsOnTheScreen) {
    QApplication::processEvents(); // it is centred again once it is up
    expectOnScreen(form.frameGeometry(), "印鑑画像作成");
}

TEST_F(WindowsFitTheScreen, StampingADocumentOpensAWindowThatFitsTheScreen) {
    const QString doc = lists.filePath(QStringLiteral("契約書.pdf"));
    testfiles::writeBytes(doc,
                          pdffixtures::document({pdffixtures::Page{}}, pdffixtures::Xref::Table));
    typeText(form.Edt_Name, QStringLiteral("山田"));
    dialogs.queueOpenFileAnswer(doc);
    QSize page;
    QTimer::singleShot(0, [&] {
        if (auto* stamping = qobject_cast<TFm_StampDocument*>(QApplication::activeModalWidget()))
            page = stamping->view()->size();
    });
    const QRect frame =
        modalFrame([this] { QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier); });
    expectOnScreen(frame, "文書に押印");
    // The page is shown large enough to place a seal on it.
    EXPECT_GE(page.height(), available.height() / 2);
}

TEST_F(WindowsFitTheScreen, TheSealSettingsFitTheScreenForEveryKind) {
    for (const SealKind kind :
         {SealKind::Mitome, SealKind::Date, SealKind::Square, SealKind::Round}) {
        SCOPED_TRACE(int(kind));
        SealSettings settings;
        settings.design.kind = kind;
        SealSettingsDialog dialog(settings, dialogs, &form);
        expectOnScreen(modalFrame([&dialog] { dialog.exec(); }), "印影の設定");
    }
}

TEST_F(WindowsFitTheScreen, TheProgressWindowStandsOnTheScreen) {
    QRect frame;
    dialogs.setOnBox([&](const RecordingDialogs::Entry& entry) {
        if (entry.kind == RecordingDialogs::Kind::Information && Fm_Splash)
            frame = Fm_Splash->frameGeometry();
    });
    dialogs.queueOpenFileAnswer(listFile(QStringLiteral("山田\r\n佐藤\r\n").toUtf8()));
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    expectOnScreen(frame, "ファイルから生成の進行状況");
}

} // namespace
