#pragma once

#include "platform/Dialogs.h"

class QWidget;

// Dialogs shown with QMessageBox and QFileDialog, modal to `parent`.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget* parent) { m_parent = parent; }

    void showError(const QString& text) override;
    void showInformation(const QString& text) override;
    void showPlain(const QString& text) override;
    void showDefaultError(const QString& text) override;
    QString getOpenFileName(const QString& filter) override;

private:
    QWidget* m_parent;
};
