#include "app/ListRun.h"

#include "app/FmSplash.h"
#include "batch/SealFileBatch.h"
#include "platform/Dialogs.h"
#include "platform/StopSignals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

#include <stdexcept>
#include <utility>

ListRun::ListRun(QWidget& owner, Dialogs& dialogs, std::chrono::milliseconds refreshInterval,
                 std::function<void(const QString& name)> showSeal)
    : m_owner(owner), m_dialogs(dialogs), m_refreshInterval(refreshInterval),
      m_showSeal(std::move(showSeal)) {}

ListRun::~ListRun() {
    CloseProgress();
}

batch::SealRunResult ListRun::run(const batch::SealRunSetup& setup, const batch::NameList& list,
                                  const Kept& kept) {
    m_total = list.nameCount() - kept.lines;
    ShowProgress(QStringLiteral("画像出力中"), static_cast<int>(m_total));
    batch::NameList::Reader names = list.read();
    const auto nextWritten = [&names, &kept](batch::NameLine& line) {
        while (names.nextName(line)) {
            if (!kept.names.contains(line.name))
                return true;
        }
        return false;
    };
    const batch::SealRunResult result = batch::runSeals(setup, nextWritten, m_total, *this);
    if (m_writeFailure)
        std::rethrow_exception(m_writeFailure);
    if (!m_failure.isEmpty())
        throw std::runtime_error(m_failure.toStdString());
    return result;
}

bool ListRun::ending() const {
    return m_closing || stopsignals::received() != 0;
}

bool ListRun::goOn(qsizetype handled) {
    StepProgress(QStringLiteral("画像出力中(%1/%2)").arg(handled + 1).arg(m_total));
    // A stop signal stops the run without a question.
    if (m_stopAsked) {
        m_stopAsked = false;
        if (!ending())
            m_stopChosen = m_dialogs.askQuestion(
                QStringLiteral("中止しますか?\r\nここまでに書き出した画像ファイルは残ります。"));
        // いいえ: the run goes on, and the main window stays.
        if (!m_stopChosen)
            m_closeAsked = false;
    }
    return !ending() && !m_stopChosen;
}

void ListRun::written(const QStringList& paths) {
    for (const QString& path : paths)
        m_writtenPaths.insert(path);
}

void ListRun::nothingDrawn(const batch::NameLine& line) {
    m_undrawn.push_back({line.line, line.name, batch::nothingDrawnReason()});
}

void ListRun::doesNotFit(const batch::NameLine& line, const QString& reason) {
    m_unfitted.push_back({line.line, line.name, reason});
}

bool ListRun::drawFailed(const batch::NameLine& line, const QString& reason) {
    m_failure = QStringLiteral("%1 行目「%2」の印鑑画像を作成できません。%3")
                    .arg(line.line)
                    .arg(batch::shownName(line.name), reason);
    return false;
}

bool ListRun::writeFailed(const batch::SealWriteError& error) {
    // The files of the names before a seal that could not be drawn are put on disk, or the
    // report says why not.
    if (!m_failure.isEmpty()) {
        m_failure += QStringLiteral("\r\n") + QString::fromUtf8(error.what());
        return false;
    }
    // The run ends here with the seal whose file could not be written shown.
    if (!m_writeFailure) {
        m_writeFailure = std::make_exception_ptr(error);
        if (!error.failures().empty() && m_showSeal) {
            try {
                m_showSeal(error.failures().front().line.name);
            } catch (const std::exception&) {
                // The write error is the one to report.
            }
        }
    }
    return false;
}

void ListRun::ShowProgress(const QString& text, int maximum) {
    Fm_Splash = new TFm_Splash(&m_owner);
    QObject::connect(Fm_Splash, &TFm_Splash::stopAsked, Fm_Splash, [this] { askToStop(); });
    m_progressClock.invalidate();
    Fm_Splash->lbe_Comment->setText(text);
    Fm_Splash->setMaximum(maximum);
    const QRect owner = m_owner.frameGeometry();
    Fm_Splash->move(owner.left() + (owner.width() - Fm_Splash->width()) / 2,
                    owner.top() + (owner.height() - Fm_Splash->height()) / 2);
    // Platforms without window blending (the offscreen one of the tests) only warn about it.
    const bool fades = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                       QGuiApplication::platformName() != QLatin1String("minimal");
    if (fades)
        Fm_Splash->setWindowOpacity(0.0);
    Fm_Splash->show();
    if (fades) {
        for (int alpha = 0; alpha <= 255; ++alpha)
            Fm_Splash->setWindowOpacity(alpha / 255.0);
    }
    // A window is drawn once the window system has shown it; let that happen now, so that the
    // text is on screen before the long work begins. The user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (Fm_Splash)
        Fm_Splash->repaint();
}

void ListRun::StepProgress(const QString& text) {
    if (!Fm_Splash)
        return;
    // Letting events through and painting cost more than drawing and writing a seal, so a long
    // list does both as often as a screen shows a new picture, not for every name.
    const bool due =
        !m_progressClock.isValid() || m_progressClock.elapsed() >= m_refreshInterval.count();
    if (due) {
        QCoreApplication::processEvents();
        if (!Fm_Splash)
            return;
    }
    Fm_Splash->lbe_Comment->setText(text);
    Fm_Splash->step();
    if (due) {
        Fm_Splash->repaint();
        m_progressClock.start();
    }
}

void ListRun::CloseProgress() {
    // A deferred release does not happen while a modal box runs its own loop, so the window is
    // hidden now.
    if (Fm_Splash) {
        Fm_Splash->hide();
        Fm_Splash->deleteLater();
    }
    Fm_Splash = nullptr;
}
