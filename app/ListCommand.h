#pragma once

#include "output/ImageFormat.h"

#include <QString>

#include <chrono>
#include <optional>

class Dialogs;
class ListRun;
class QWidget;
class UserSettings;
struct SealSettings;

namespace batch {
class NameList;
}

// The window's list command (ファイルから生成): a name list chosen in the file dialog or dropped
// onto the window is read, asked about when its lines do not look like names or its files are
// there already, written by a ListRun with the progress window up, and reported.
class ListCommand {
public:
    // What the command needs of the window that runs it.
    class Host {
    public:
        virtual QWidget& window() = 0;
        // The output folder, made when missing; empty once its failure has been reported.
        virtual QString saveFolder() = 0;
        // The format chosen in the window, when it is one a list is written in.
        virtual std::optional<output::ListFormat> listFormat() const = 0;
        virtual const SealSettings& sealSettings() const = 0;
        // The window's commands, off while a list is written.
        virtual void setCommandsEnabled(bool enabled) = 0;
        // Shows the seal of `name` in the preview (a name whose file could not be written).
        virtual void showSeal(const QString& name) = 0;

    protected:
        ~Host() = default;
    };

    ListCommand(Host& host, Dialogs& dialogs, UserSettings& settings);

    // The command: the file dialog (where the last list was), then run().
    void chooseAndRun();
    // The command once its file is chosen.
    void run(const QString& fileName);

    // The run under way, or none.
    ListRun* current() const { return m_run; }
    // Whether the last run ended with the window's close asked for and not refused: the window
    // closes once the command is over.
    bool closeChosen() const { return m_closeChosen; }

    // How often the progress window lets events through and is painted at most.
    void setProgressRefreshInterval(std::chrono::milliseconds interval) {
        m_refreshInterval = interval;
    }

private:
    // The run once the list is read: progress, one file per name, the report.
    void write(const QString& dir, const batch::NameList& list);
    // Shows `dir` in the desktop's file manager, or says that it cannot.
    void openFolder(const QString& dir);

    Host& m_host;
    Dialogs& m_dialogs;
    UserSettings& m_settings;
    ListRun* m_run = nullptr;
    bool m_closeChosen = false;
    std::chrono::milliseconds m_refreshInterval{25};
};
