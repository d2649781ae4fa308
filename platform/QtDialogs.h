#pragma once

#include "platform/Dialogs.h"

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

// The kinds of modal box the program shows.
enum class BoxKind { Error, Information, Plain, DefaultError };

// The box QtDialogs shows for `kind`, built but not yet shown: its title,
// icon and single OK button, and `text` as plain text (never read as
// markup), with CR LF line breaks turned into line feeds. Non-empty `details`
// are shown under the text, in smaller print.
std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString& text,
                                            QWidget* parent = nullptr,
                                            const QString& details = QString());

// The information box with a second button captioned `action`, of the action role, beside OK;
// OK stays the default button and the answer to Escape.
std::unique_ptr<QMessageBox> makeActionBox(const QString& text, const QString& action,
                                           QWidget* parent = nullptr);

// The question box QtDialogs shows: its title "確認", the question icon, `text` and non-empty
// `details` as the information box shows them, Yes and No captioned はい(Y) and いいえ(N), No the
// default and the answer to Escape.
std::unique_ptr<QMessageBox> makeQuestionBox(const QString& text, QWidget* parent = nullptr,
                                             const QString& details = QString());

// The question box with buttons of its own that QtDialogs shows: the question box's title, icon
// and texts, one button per choice in the order given, `defaultChoice` the default and the last
// choice the answer to Escape.
std::unique_ptr<QMessageBox> makeChoiceBox(const QString& text, const QStringList& choices,
                                           int defaultChoice, QWidget* parent = nullptr,
                                           const QString& details = QString());

// The file-open dialog QtDialogs shows, built but not yet shown: an existing file, starting in
// `folder`, with `filter` shown by its name only. It is always Qt's own dialog, so it speaks the
// program's language whatever the desktop's dialogs would: a folder's type is フォルダー, a file's
// type is named in Japanese (with the program's locale, see useJapaneseFormats), the times files
// were changed are written 2026/12/17 9:30, and the columns of its detail view are as wide as
// their Japanese texts, the name taking what is left.
// With `several`, one file or more may be chosen.
std::unique_ptr<QFileDialog> makeOpenFileDialog(const QString& filter, const QString& folder,
                                                QWidget* parent = nullptr, bool several = false);

// The folder chooser QtDialogs shows: Qt's own, in Japanese as the file dialogs are, titled
// `title`, starting in `folder`, showing folders alone.
std::unique_ptr<QFileDialog> makeFolderDialog(const QString& title, const QString& folder,
                                              QWidget* parent = nullptr);

// The file-save dialog QtDialogs shows, built but not yet shown: Qt's own, in Japanese as the
// file-open dialog is, starting at `suggested`, with `filter` shown by its name only, leaving the
// question about an existing file to the caller.
std::unique_ptr<QFileDialog> makeSaveFileDialog(const QString& filter, const QString& suggested,
                                                QWidget* parent = nullptr);

// Dialogs shown with QMessageBox, QFileDialog and QColorDialog, modal to `parent`; URLs opened with
// QDesktopServices.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }

    void showError(const QString& text) override;
    void showInformation(const QString& text) override;
    bool showInformationWithAction(const QString& text, const QString& action) override;
    bool askQuestion(const QString& text, const QString& details = QString()) override;
    int askChoice(const QString& text, const QStringList& choices, int defaultChoice,
                  const QString& details = QString()) override;
    void showPlain(const QString& text, const QString& details = QString()) override;
    void showDefaultError(const QString& text) override;
    QString getOpenFileName(const QString& filter, const QString& folder) override;
    QStringList getOpenFileNames(const QString& filter, const QString& folder) override;
    QString getFolder(const QString& title, const QString& folder) override;
    QString getSaveFileName(const QString& filter, const QString& suggested) override;
    std::optional<QString> askPassword(const QString& text) override;
    std::optional<SignerChoice> chooseSigner(const std::vector<SignerOffer>& offers,
                                             const QString& database,
                                             const SignerChoice& initial) override;
    QColor getColor(const QColor& initial, const QString& title) override;
    bool openUrl(const QUrl& url) override;

private:
    void show(BoxKind kind, const QString& text, const QString& details = QString());

    QWidget* m_parent;
};
