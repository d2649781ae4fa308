#include "platform/QtDialogs.h"

#include "platform/AppTitle.h"

#include <QFileDialog>
#include <QMessageBox>

std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString& text, QWidget* parent) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    switch (kind) {
    case BoxKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("エラー");
        break;
    case BoxKind::Information:
        icon = QMessageBox::Information;
        title = QStringLiteral("情報");
        break;
    case BoxKind::Plain:
        title = applicationTitle();
        break;
    case BoxKind::DefaultError:
        icon = QMessageBox::Critical;
        title = applicationTitle();
        break;
    }
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto box = std::make_unique<QMessageBox>(icon, title, QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(shown);
    return box;
}

void QtDialogs::show(BoxKind kind, const QString& text) {
    makeMessageBox(kind, text, m_parent)->exec();
}

void QtDialogs::showError(const QString& text) {
    show(BoxKind::Error, text);
}

void QtDialogs::showInformation(const QString& text) {
    show(BoxKind::Information, text);
}

void QtDialogs::showPlain(const QString& text) {
    show(BoxKind::Plain, text);
}

void QtDialogs::showDefaultError(const QString& text) {
    show(BoxKind::DefaultError, text);
}

QString QtDialogs::getOpenFileName(const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, QString(), QString(), filter);
}
