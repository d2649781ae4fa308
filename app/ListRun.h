#pragma once

#include "batch/NameList.h"
#include "batch/SealRun.h"

#include <QElapsedTimer>
#include <QSet>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <vector>

class Dialogs;
class QWidget;

// The window's side of one run of a name list: the progress window over the main window while
// the seals are written; Esc, a close of the progress window and a close of the main window that
// ask 中止しますか? before the next name; a stop signal that stops the run without a question; and
// what the run skipped or could not do, for the report.
class ListRun : public batch::SealRunReport {
public:
    // `showSeal` shows the seal of a name whose file could not be written, as the run ends.
    ListRun(QWidget& owner, Dialogs& dialogs, std::chrono::milliseconds refreshInterval,
            std::function<void(const QString& name)> showSeal);
    // Closes the progress window.
    ~ListRun() override;
    ListRun(const ListRun&) = delete;
    ListRun& operator=(const ListRun&) = delete;

    // The progress window: opens a new one over the owner with `text` and a bar of `maximum`
    // steps and fades it in; sets a new text and advances the bar by one, letting waiting events
    // through at most once every refresh interval; closes it.
    void ShowProgress(const QString& text, int maximum);
    void StepProgress(const QString& text);
    void CloseProgress();

    // Esc, or a close of the progress window: the user is asked before the next name.
    void askToStop() { m_stopAsked = true; }
    // A close of the main window: asked the same way; a yes stops the run, and the window closes
    // once the report has been read.
    void askToClose() {
        m_stopAsked = true;
        m_closeAsked = true;
    }
    // A stop signal closes the main window: the run stops after the name at hand, and reports
    // nothing.
    void stopForClose() { m_closing = true; }

    // The names of a list whose files are kept rather than written again, and how many of the
    // list's names they are (a name may stand on more than one line).
    struct Kept {
        QSet<QString> names;
        qsizetype lines = 0;
    };

    // Writes the seals of `list` as `setup` says, with the progress window up, passing over the
    // names `kept`. Throws, once the files before it are on disk, the failure that ended the run:
    // a seal that could not be drawn or a file that could not be written (whose seal is shown
    // then).
    batch::SealRunResult run(const batch::SealRunSetup& setup, const batch::NameList& list,
                             const Kept& kept);

    // Whether the run is ending for the program's sake: the main window is closing, or a stop
    // signal came. Nothing is reported then.
    bool ending() const;
    // After the run: whether the user chose to stop it, and the names that drew nothing or did
    // not fit their seal.
    bool stopChosen() const { return m_stopChosen; }
    // Whether the main window closes after the run: its close was asked for and not refused (the
    // user chose to stop, or the run ended before the question came).
    bool closeChosen() const { return m_closeAsked; }
    const std::vector<batch::RefusedLine>& undrawn() const { return m_undrawn; }
    const std::vector<batch::RefusedLine>& unfitted() const { return m_unfitted; }
    // Files that took their names, each counted once however often its name came.
    qsizetype writtenFiles() const { return m_writtenPaths.size(); }

    bool goOn(qsizetype handled) override;
    void written(const QStringList& paths) override;
    void nothingDrawn(const batch::NameLine& line) override;
    void doesNotFit(const batch::NameLine& line, const QString& reason) override;
    bool drawFailed(const batch::NameLine& line, const QString& reason) override;
    bool writeFailed(const batch::SealWriteError& error) override;

private:
    QWidget& m_owner;
    Dialogs& m_dialogs;
    std::chrono::milliseconds m_refreshInterval;
    std::function<void(const QString&)> m_showSeal;
    qsizetype m_total = 0;
    bool m_stopAsked = false;      // Esc or a close of the progress window, not yet asked about
    bool m_closeAsked = false;     // the main window's close, not refused
    bool m_stopChosen = false;     // the user chose to stop the run
    bool m_closing = false;        // the main window is closing
    QElapsedTimer m_progressClock; // since the progress window was last painted
    QSet<QString> m_writtenPaths;
    std::vector<batch::RefusedLine> m_undrawn;
    std::vector<batch::RefusedLine> m_unfitted;
    QString m_failure;                 // a seal that could not be drawn, and what followed
    std::exception_ptr m_writeFailure; // the first file that could not be written
};
