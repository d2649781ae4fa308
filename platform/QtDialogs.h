#pragma once

#include "platform/Dialogs.h"

#include <memory>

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

// Dialogs shown with QMessageBox and QFileDialog, modal to `parent`.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }

    void showError(const QString& text) override;
    void showInformation(const QString& text) override;
    void showPlain(const QString& text, const QString& details = QString()) override;
    void showDefaultError(const QString& text) override;
    QString getOpenFileName(const QString& filter) override;

private:
    void show(BoxKind kind, const QString& text, const QString& details = QString());

    QWidget* m_parent;
};
