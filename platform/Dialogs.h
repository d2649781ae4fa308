#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QUrl;

// A certificate the user may sign with: its name in the certificate database, whom it names and
// who issued it, and until when it is valid.
struct SignerOffer {
    QString nickname;
    QString signer;
    QString issuer;
    QDateTime notAfter;
    bool expired = false;
};

// What the user chose to sign with: a certificate of the database (its nickname) or a PKCS#12
// file (its path), one of the two, and the reason and the place the signature gives (either may be
// empty).
struct SignerChoice {
    QString nickname;
    QString pkcs12;
    QString reason;
    QString location;
};

// Every modal box, the file-open dialog and the hand-over to the desktop's file manager go
// through this interface, so the commands can be driven by tests without a window blocking them.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Error box: caption "エラー", error icon, one OK button.
    virtual void showError(const QString& text) = 0;
    // Information box: caption "情報", information icon, one OK button.
    virtual void showInformation(const QString& text) = 0;
    // The information box with a second button, captioned `action`, beside OK (which stays the
    // default and the answer to Escape); true when the user pressed `action`.
    virtual bool showInformationWithAction(const QString& text, const QString& action) = 0;
    // Question box: caption "確認", question icon, the buttons はい and いいえ, いいえ the default
    // and the answer to Escape or closing the box; `details`, when not empty, under the text.
    // True when the user pressed はい.
    virtual bool askQuestion(const QString& text, const QString& details = QString()) = 0;
    // Question box with buttons of its own: as askQuestion's, with one button per choice, in the
    // order given and captioned as given (with their keys: "上書き(&O)"), `defaultChoice` the
    // default; the last choice is the answer to Escape or closing the box. Returns the index of
    // the choice pressed.
    virtual int askChoice(const QString& text, const QStringList& choices, int defaultChoice,
                          const QString& details = QString()) = 0;
    // Plain box: the application's title, no icon, one OK button. `details`,
    // when not empty, are shown under the text, in smaller print.
    virtual void showPlain(const QString& text, const QString& details = QString()) = 0;
    // The default error box for an error that escaped a command: the
    // application's title, error icon, the text as given (see withFullStop).
    virtual void showDefaultError(const QString& text) = 0;
    // File-open dialog starting in `folder` (the working folder when empty); returns the chosen
    // file or an empty string when the user cancelled. `filter` is in Qt's form, e.g.
    // "テキストファイル (*.txt)"; the dialog shows only its name.
    virtual QString getOpenFileName(const QString& filter, const QString& folder) = 0;
    // The file-open dialog choosing one file or several; returns them, or nothing when the user
    // cancelled.
    virtual QStringList getOpenFileNames(const QString& filter, const QString& folder) = 0;
    // A folder chooser titled `title`, starting in `folder`; returns the chosen folder or an empty
    // string when the user cancelled.
    virtual QString getFolder(const QString& title, const QString& folder) = 0;
    // File-save dialog starting at `suggested` (a folder and a file name); returns the chosen
    // path or an empty string when the user cancelled. It does not ask about an existing file:
    // the caller does, with askQuestion().
    virtual QString getSaveFileName(const QString& filter, const QString& suggested) = 0;
    // Colour dialog titled `title`, starting at `initial`; returns the chosen colour, or an
    // invalid one when the user cancelled.
    virtual QColor getColor(const QColor& initial, const QString& title) = 0;
    // A password box: `text` says what the password opens; what is typed is not shown. Returns
    // what was typed, or nothing when the user cancelled. The caller wipes it once used.
    virtual std::optional<QString> askPassword(const QString& text) = 0;
    // The signing dialog: the certificates of the database `database` that can sign, `offers`,
    // to choose one from, or a PKCS#12 file to choose instead, with the reason and the place the
    // signature gives, starting as `initial` has them. Returns the choice, or nothing when the
    // user cancelled.
    virtual std::optional<SignerChoice> chooseSigner(const std::vector<SignerOffer>& offers,
                                                     const QString& database,
                                                     const SignerChoice& initial) = 0;
    // Hands `url` to the desktop (a folder opens in the file manager); false when nothing could
    // take it.
    virtual bool openUrl(const QUrl& url) = 0;
};
