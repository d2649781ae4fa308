#pragma once

#include <QString>

// Every modal box and the file-open dialog go through this interface, so the
// commands can be driven by tests without a window blocking them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Error box: caption "エラー", error icon, one OK button.
    virtual void showError(const QString& text) = 0;
    // Information box: caption "情報", information icon, one OK button.
    virtual void showInformation(const QString& text) = 0;
    // Plain box: the application's title, no icon, one OK button. `details`,
    // when not empty, are shown under the text, in smaller print.
    virtual void showPlain(const QString& text, const QString& details = QString()) = 0;
    // The default error box for an error that escaped a command: the
    // application's title, error icon, the text as given (see withFullStop).
    virtual void showDefaultError(const QString& text) = 0;
    // File-open dialog; returns the chosen file or an empty string when the
    // user cancelled. `filter` is in Qt's form, e.g. "テキストファイル (*.txt)".
    virtual QString getOpenFileName(const QString& filter) = 0;
};
