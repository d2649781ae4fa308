#include "platform/QtDialogs.h"

#include "platform/AppTitle.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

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

std::unique_ptr<QMessageBox> makeActionBox(const QString& text, const QString& action,
                                           QWidget* parent) {
    auto box = makeMessageBox(BoxKind::Information, text, parent);
    box->addButton(action, QMessageBox::ActionRole);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QFileDialog> makeOpenFileDialog(const QString& filter, const QString& folder,
                                                QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder, filter);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> makeSaveFileDialog(const QString& filter, const QString& suggested,
                                                QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), suggested, filter);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                       QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(suggested);
    return dialog;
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

bool QtDialogs::showInformationWithAction(const QString& text, const QString& action) {
    const auto box = makeActionBox(text, action, m_parent);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    return clicked && box->buttonRole(clicked) == QMessageBox::ActionRole;
}

bool QtDialogs::askQuestion(const QString& text, const QString& details) {
    const auto box = makeMessageBox(BoxKind::Information, text, m_parent, details);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(QStringLiteral("確認"));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box->button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box->exec() == QMessageBox::Yes;
}

void QtDialogs::showPlain(const QString& text, const QString& details) {
    show(BoxKind::Plain, text, details);
}

void QtDialogs::showDefaultError(const QString& text) {
    show(BoxKind::DefaultError, text);
}

QString QtDialogs::getOpenFileName(const QString& filter, const QString& folder) {
    const auto dialog = makeOpenFileDialog(filter, folder, m_parent);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

QString QtDialogs::getSaveFileName(const QString& filter, const QString& suggested) {
    const auto dialog = makeSaveFileDialog(filter, suggested, m_parent);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

QColor QtDialogs::getColor(const QColor& initial, const QString& title) {
    // Qt's own dialog, in the program's language whatever the desktop's would speak.
    return QColorDialog::getColor(initial, m_parent, title, QColorDialog::DontUseNativeDialog);
}

bool QtDialogs::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}
