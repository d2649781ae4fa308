#include "platform/QtDialogs.h"

#include "platform/AppTitle.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    // Texts break lines with CR LF; the box wants plain line feeds.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, title, shown, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void QtDialogs::showError(const QString& text) {
    showBox(m_parent, QMessageBox::Critical, QStringLiteral("エラー"), text);
}

void QtDialogs::showInformation(const QString& text) {
    showBox(m_parent, QMessageBox::Information, QStringLiteral("情報"), text);
}

void QtDialogs::showPlain(const QString& text) {
    showBox(m_parent, QMessageBox::NoIcon, applicationTitle(), text);
}

void QtDialogs::showDefaultError(const QString& text) {
    showBox(m_parent, QMessageBox::Critical, applicationTitle(), text);
}

QString QtDialogs::getOpenFileName(const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, QString(), QString(), filter);
}
