#pragma once

#include "platform/Dialogs.h"

#include <QDialog>

#include <functional>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// 署名: the certificate a document is signed with, chosen from those of the certificate database
// that have their key (an expired one is shown but cannot be chosen), or a PKCS#12 file chosen
// instead; and the reason and the place the signature gives. OK is enabled once a certificate or
// a file is chosen. Keys: Alt+D the database's list, Alt+F the file, Alt+B the file dialog, Alt+R
// the reason, Alt+L the place.
class SignerDialog : public QDialog {
    Q_OBJECT

public:
    // `chooseFile` asks for the PKCS#12 file (the file dialog), starting at the file given so far;
    // it returns an empty string when the user cancelled.
    SignerDialog(const std::vector<SignerOffer>& offers, const QString& database,
                 const SignerChoice& initial, std::function<QString(const QString&)> chooseFile,
                 QWidget* parent = nullptr);

    // What is chosen now: a nickname or a file, never both; empty when nothing is.
    SignerChoice choice() const;

    QRadioButton* databaseChoice() const { return fromDatabase_; }
    QRadioButton* fileChoice() const { return fromFile_; }
    QTreeWidget* certificates() const { return certificates_; }
    QLineEdit* file() const { return file_; }
    QPushButton* browseButton() const { return browse_; }
    QLineEdit* reason() const { return reason_; }
    QLineEdit* location() const { return location_; }
    QPushButton* okButton() const;

private:
    void refresh();

    QRadioButton* fromDatabase_ = nullptr;
    QRadioButton* fromFile_ = nullptr;
    QTreeWidget* certificates_ = nullptr;
    QLabel* none_ = nullptr;
    QLineEdit* file_ = nullptr;
    QPushButton* browse_ = nullptr;
    QLineEdit* reason_ = nullptr;
    QLineEdit* location_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// The password box: `text` over a field that shows nothing of what is typed, OK and キャンセル.
class PasswordDialog : public QDialog {
    Q_OBJECT

public:
    explicit PasswordDialog(const QString& text, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    // What was typed, taken out of the field: the field is emptied.
    QString take();

private:
    QLineEdit* field_ = nullptr;
};
