/*
 * Builds the signer chooser and the password box. The constructor lists the offered certificates,
 * disables expired ones, restores the earlier choice and wires every change to refresh().
 * refresh() asks choice() what the widgets now describe and enables OK to match. Both dialogs
 * share okAndCancel(), and PasswordDialog::take() empties its field when the password is read.
 */
#include "platform/SignerDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

// The role of a certificate's row that holds its nickname.
constexpr int NicknameRole = Qt::UserRole;

// A folder under the home folder written from ~, as the user knows it.
QString shownFolder(const QString& folder) {
    const QString home = QDir::homePath();
    // Matching on home plus a slash keeps a sibling such as /home/ann2 from matching /home/ann.
    // For example, /home/ann/.pki/nssdb becomes ~/.pki/nssdb, while the home folder itself is
    // shown unchanged.
    if (folder.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + folder.mid(home.size());
    return folder;
}

// OK and キャンセル, in Japanese whether Qt's texts are installed or not.
QDialogButtonBox* okAndCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // Both captions are set explicitly, so they do not depend on whether a Qt translator is
    // installed.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

SignerDialog::SignerDialog(const std::vector<SignerOffer>& offers, const QString& database,
                           const SignerChoice& initial,
                           std::function<QString(const QString&)> chooseFile, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("署名"));
    auto* intro = new QLabel(QStringLiteral("署名に使う証明書を選んでください。署名には証明書の"
                                            "秘密鍵が要ります。"),
                             this);
    intro->setWordWrap(true);

    // Both radio buttons have this dialog as their parent, so they are mutually exclusive:
    // checking one unchecks the other.
    fromDatabase_ = new QRadioButton(QStringLiteral("証明書データベースの証明書(&D)"), this);
    certificates_ = new QTreeWidget(this);
    certificates_->setRootIsDecorated(false);
    certificates_->setHeaderLabels(
        {QStringLiteral("名前"), QStringLiteral("発行者"), QStringLiteral("有効期限")});
    certificates_->setAccessibleName(QStringLiteral("証明書"));
    certificates_->setAccessibleDescription(
        QStringLiteral("%1 の、秘密鍵のある証明書").arg(shownFolder(database)));
    certificates_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    certificates_->setMinimumWidth(460);
    // A fixed Japanese locale and the yyyy/MM/dd pattern make the expiry column independent of the
    // user's locale. The expiry time is converted to local time first, so the date shown is the
    // local one.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    for (const SignerOffer& offer : offers) {
        const QString until =
            japanese.toString(offer.notAfter.toLocalTime().date(), QStringLiteral("yyyy/MM/dd"));
        auto* row = new QTreeWidgetItem(
            certificates_, {offer.signer, offer.issuer,
                            offer.expired ? until + QStringLiteral(" (期限切れ)") : until});
        // The nickname is what choice() returns. It is kept out of the columns and appears only in
        // the row's data and tooltip.
        row->setData(0, NicknameRole, offer.nickname);
        row->setToolTip(0, offer.nickname);
        // An expired certificate cannot sign: it is shown, for the user to see why it is not
        // offered, but cannot be chosen.
        if (offer.expired)
            row->setFlags(row->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
    none_ = new QLabel(
        QStringLiteral("%1 には秘密鍵のある証明書がありません。").arg(shownFolder(database)), this);
    none_->setWordWrap(true);
    // This label is set only here and depends on whether any offers were given at all.
    none_->setVisible(offers.empty());
    auto* where = new QLabel(QStringLiteral("データベース: %1").arg(shownFolder(database)), this);

    fromFile_ = new QRadioButton(QStringLiteral("PKCS#12 ファイル (.p12、.pfx)(&F)"), this);
    file_ = new QLineEdit(initial.pkcs12, this);
    file_->setAccessibleName(QStringLiteral("PKCS#12 ファイル"));
    browse_ = new QPushButton(QStringLiteral("参照(&B)..."), this);
    // Without auto-default, focusing this button does not make it the default, so Enter presses OK
    // instead of opening the file dialog.
    browse_->setAutoDefault(false);

    reason_ = new QLineEdit(initial.reason, this);
    location_ = new QLineEdit(initial.location, this);
    reason_->setPlaceholderText(QStringLiteral("例: 承認"));
    location_->setPlaceholderText(QStringLiteral("例: 東京本社"));
    auto* reasonLabel = new QLabel(QStringLiteral("理由(&R):"), this);
    auto* locationLabel = new QLabel(QStringLiteral("場所(&L):"), this);
    reasonLabel->setBuddy(reason_);
    locationLabel->setBuddy(location_);
    buttons_ = okAndCancel(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse_);
    auto* details = new QFormLayout;
    details->addRow(reasonLabel, reason_);
    details->addRow(locationLabel, location_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(fromDatabase_);
    layout->addWidget(certificates_, 1);
    layout->addWidget(none_);
    layout->addWidget(where);
    layout->addWidget(fromFile_);
    layout->addLayout(fileRow);
    layout->addLayout(details);
    layout->addWidget(buttons_);

    // Starts where the user left off: the file given before, or else the certificate.
    const bool usesFile = !initial.pkcs12.isEmpty() || offers.empty();
    (usesFile ? fromFile_ : fromDatabase_)->setChecked(true);
    // The certificate chosen before, or else the first that can sign.
    QTreeWidgetItem* first = nullptr;
    // The loop skips expired rows, remembers the first selectable one, and stops at a row whose
    // nickname matches the earlier choice. With rows A (expired), B and C and an earlier choice of
    // C, first becomes B and then C. With no match it stays B.
    for (int i = 0; i < certificates_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = certificates_->topLevelItem(i);
        if (!(row->flags() & Qt::ItemIsSelectable))
            continue;
        if (!first || row->data(0, NicknameRole).toString() == initial.nickname)
            first = row;
        if (row->data(0, NicknameRole).toString() == initial.nickname)
            break;
    }
    if (first)
        certificates_->setCurrentItem(first);

    // Only this button's toggled signal is needed, because checking fromFile_ unchecks
    // fromDatabase_ and fires the same signal.
    connect(fromDatabase_, &QRadioButton::toggled, this, [this] { refresh(); });
    connect(certificates_, &QTreeWidget::itemSelectionChanged, this, [this] { refresh(); });
    // Activating a row (a double-click or Enter) accepts the dialog only when OK is enabled.
    connect(certificates_, &QTreeWidget::itemActivated, this, [this] {
        if (okButton()->isEnabled())
            accept();
    });
    // Choosing a certificate or typing a file chooses where the signer comes from.
    connect(certificates_, &QTreeWidget::itemPressed, this,
            [this] { fromDatabase_->setChecked(true); });
    // textEdited fires only for the user's typing, not for setText(), so the browse handler below
    // checks the file button and refreshes on its own.
    connect(file_, &QLineEdit::textEdited, this, [this] {
        fromFile_->setChecked(true);
        refresh();
    });
    connect(browse_, &QPushButton::clicked, this, [this, chooseFile = std::move(chooseFile)] {
        const QString chosen = chooseFile(file_->text());
        // An empty result means the user cancelled, so the field and the current choice stay as
        // they were.
        if (chosen.isEmpty())
            return;
        file_->setText(chosen);
        fromFile_->setChecked(true);
        refresh();
    });
    // The radio button and current item were set before the connections existed, so the enabled
    // states are computed here once.
    refresh();
}

QPushButton* SignerDialog::okButton() const {
    return buttons_->button(QDialogButtonBox::Ok);
}

SignerChoice SignerDialog::choice() const {
    SignerChoice choice;
    choice.reason = reason_->text().trimmed();
    choice.location = location_->text().trimmed();
    // currentItem() can outlive its selection, so a certificate is reported only while its row is
    // still selected.
    if (fromFile_->isChecked()) {
        choice.pkcs12 = file_->text().trimmed();
    } else if (const QTreeWidgetItem* row = certificates_->currentItem();
               row && row->isSelected()) {
        choice.nickname = row->data(0, NicknameRole).toString();
    }
    return choice;
}

void SignerDialog::refresh() {
    const bool database = fromDatabase_->isChecked();
    // The list stays disabled when there are no rows, even while the database button is checked.
    certificates_->setEnabled(database && certificates_->topLevelItemCount() > 0);
    file_->setEnabled(!database);
    const SignerChoice chosen = choice();
    // Reason and location are optional. Because choice() trims the file name, a field containing
    // only spaces keeps OK disabled.
    okButton()->setEnabled(!chosen.nickname.isEmpty() || !chosen.pkcs12.isEmpty());
}

PasswordDialog::PasswordDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("パスワード"));
    auto* label = new QLabel(text, this);
    // Plain text keeps a prompt such as a file name from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    field_ = new QLineEdit(this);
    field_->setEchoMode(QLineEdit::Password);
    field_->setAccessibleName(QStringLiteral("パスワード"));
    label->setBuddy(field_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addWidget(okAndCancel(this));
    setMinimumWidth(360);
}

// The field is emptied here, so the typed password stays in the widget only until it is read.
QString PasswordDialog::take() {
    QString typed = field_->text();
    field_->clear();
    return typed;
}
