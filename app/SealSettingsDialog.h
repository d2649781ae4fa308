#pragma once

#include "app/SealSettings.h"

#include <QDialog>

#include <optional>

class Dialogs;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
struct SealKindRow;

// 印影の設定: the kind of seal the window makes (認印, 日付印, 角印, 丸印) with its face, its rim
// and what the kind needs (a date seal's top text, date and how it is written; a round seal's
// title; a square seal's filler), the fields of the other kinds hidden; the size of the seals
// (the standard 90 pixels, or millimetres at a resolution in dots per inch) and their ink (赤,
// 朱, or another colour from the colour dialog; not one too light for white paper). OK is
// refused while the size gives a picture outside 16 to 4000 pixels, and with an error box for a
// top text or title that holds a control character or is too long for the seal at its size, and
// for a day before 1873 in an era style.
class SealSettingsDialog : public QDialog {
    Q_OBJECT

public:
    SealSettingsDialog(const SealSettings& settings, Dialogs& dialogs, QWidget* parent = nullptr);

    // The choices as the dialog shows them.
    SealSettings settings() const;

    // Closes the dialog with its choices, unless a text or the day cannot stand on the seal: that
    // is said in an error box, and the dialog stays.
    void accept() override;

    QComboBox* kindList = nullptr;
    QComboBox* faceList = nullptr; // the kind's own face first
    QComboBox* rimList = nullptr;  // the kind's own rim first
    QLineEdit* topText = nullptr;
    QCheckBox* todayCheck = nullptr; // the date seal's date is the day it is made
    QDateEdit* dayEdit = nullptr;
    QComboBox* dateStyleList = nullptr;
    QLineEdit* titleText = nullptr;
    QCheckBox* fillerCheck = nullptr;
    QRadioButton* standardSize = nullptr;
    QRadioButton* givenSize = nullptr;
    QDoubleSpinBox* millimetres = nullptr;
    QSpinBox* dotsPerInch = nullptr;
    QLabel* pixelHeight = nullptr; // what the size gives
    QRadioButton* redInk = nullptr;
    QRadioButton* vermilionInk = nullptr;
    QRadioButton* otherInk = nullptr;
    QAbstractButton* chooseInk = nullptr; // opens the colour dialog
    QLabel* inkSwatch = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    void createControls();
    QWidget* createKindBox();
    // Shows the fields of the kind chosen and hides the others', and the height the kind takes.
    void showKind();
    // Shows the fields of the kind of `row` and hides the others'.
    void showRowsOf(const SealKindRow& row);
    // Keeps the box of the kind's fields as wide as the widest kind needs it.
    void keepKindBoxWidth();
    void showSize();
    void showInk();
    // Asks the colour dialog for another ink; true when one was chosen. An ink too light to be
    // read on white paper is refused with an error box.
    bool askForInk();
    // Why the kind's texts or date cannot stand on the seal `chosen` makes, and the field to put
    // right; an empty reason when they can.
    QString refusedKindChoice(const SealSettings& chosen, QWidget*& field) const;

    Dialogs& m_dialogs;
    QFormLayout* m_kindLayout = nullptr;
    QWidget* m_dayRow = nullptr;              // the date's check box and edit
    std::optional<SealKind> m_shownKind;      // the kind whose fields are shown
    std::optional<double> m_givenMillimetres; // a height given, other than the kind's usual one
    QRgb m_otherInk;                          // the colour その他 stands for
    bool m_hasOtherInk = false;
    QRadioButton* m_shownInk = nullptr; // the ink chosen before the last click
};
