#include "platform/QtDialogs.h"

#include "platform/AppTitle.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

QString withLineFeeds(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString& text, QWidget* parent,
                                            const QString& details) {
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
    auto box = std::make_unique<QMessageBox>(icon, title, QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(withLineFeeds(text));
    if (!details.isEmpty()) {
        box->setInformativeText(withLineFeeds(details));
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    return box;
}

void QtDialogs::show(BoxKind kind, const QString& text, const QString& details) {
    makeMessageBox(kind, text, m_parent, details)->exec();
}

void QtDialogs::showError(const QString& text) {
    show(BoxKind::Error, text);
}

void QtDialogs::showInformation(const QString& text) {
    show(BoxKind::Information, text);
}

void QtDialogs::showPlain(const QString& text, const QString& details) {
    show(BoxKind::Plain, text, details);
}

void QtDialogs::showDefaultError(const QString& text) {
    show(BoxKind::DefaultError, text);
}

QString QtDialogs::getOpenFileName(const QString& filter) {
    return QFileDialog::getOpenFileName(m_parent, QString(), QString(), filter);
}
