// 印影の設定 as a user meets it: the same size for a kind however it was reached, the height a kind
// is drawn at without one given, and a key for every field of the kind.
#include "app/SealSettingsDialog.h"
#include "seal/SealKinds.h"
#include "tests/support/RecordingDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

struct SealSettingsLayout : testing::Test {
    RecordingDialogs dialogs;

    // The dialog opened on `kind` (the standard size, unless `settings` say otherwise), shown.
    std::unique_ptr<SealSettingsDialog> openOn(SealKind kind, SealSettings settings = {}) {
        settings.design.kind = kind;
        auto dialog = std::make_unique<SealSettingsDialog>(settings, dialogs);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    static void choose(SealSettingsDialog& dialog, SealKind kind) {
        dialog.kindList->setCurrentIndex(dialog.kindList->findData(int(kind)));
        QApplication::processEvents();
    }

    // The size of the dialog opened on each kind.
    std::map<SealKind, QSize> openedSizes() {
        std::map<SealKind, QSize> sizes;
        for (const SealKindRow& row : sealKinds())
            sizes[row.kind] = openOn(row.kind)->size();
        return sizes;
    }

    // The ink's box holds its choices and nothing more.
    static void expectNoEmptyBands(const SealSettingsDialog& dialog) {
        const QWidget* inkBox = dialog.redInk->parentWidget();
        EXPECT_EQ(inkBox->height(), inkBox->sizeHint().height());
    }
};

TEST_F(SealSettingsLayout, AKindHasOneSizeHoweverItWasReached) {
    const std::map<SealKind, QSize> opened = openedSizes();

    struct Switch {
        SealKind from, to;
    };
    const Switch switches[] = {
        {SealKind::Mitome, SealKind::Date},   {SealKind::Mitome, SealKind::Square},
        {SealKind::Mitome, SealKind::Round},  {SealKind::Date, SealKind::Mitome},
        {SealKind::Date, SealKind::Square},   {SealKind::Date, SealKind::Round},
        {SealKind::Square, SealKind::Mitome}, {SealKind::Square, SealKind::Date},
        {SealKind::Square, SealKind::Round},  {SealKind::Round, SealKind::Mitome},
        {SealKind::Round, SealKind::Date},    {SealKind::Round, SealKind::Square},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(QStringLiteral("%1 → %2")
                         .arg(japaneseNameOf(s.from), japaneseNameOf(s.to))
                         .toStdString());
        const auto dialog = openOn(s.from);
        choose(*dialog, s.to);
        EXPECT_EQ(dialog->size(), opened.at(s.to));
        expectNoEmptyBands(*dialog);
        choose(*dialog, s.from);
        EXPECT_EQ(dialog->size(), opened.at(s.from)) << "and back";
        expectNoEmptyBands(*dialog);
    }
    // Fields shown or hidden, the dialog keeps its width.
    for (const auto& [kind, size] : opened)
        EXPECT_EQ(size.width(), opened.at(SealKind::Mitome).width())
            << japaneseNameOf(kind).toStdString();
}

// Without a height given, a seal is drawn at its kind's usual height (18 mm for a 日付印), and the
// height field says so; a height given is kept whatever the kind.
TEST_F(SealSettingsLayout, TheHeightShownIsTheKindsUsualOneUntilAnotherIsGiven) {
    const auto dialog = openOn(SealKind::Date);
    EXPECT_EQ(dialog->millimetres->value(), 18);
    for (const SealKindRow& row : sealKinds()) {
        choose(*dialog, row.kind);
        EXPECT_EQ(dialog->millimetres->value(), row.usualMillimetres)
            << japaneseNameOf(row.kind).toStdString();
    }
    // Chosen, the field starts at the kind's height and follows the kind while left as it is.
    dialog->givenSize->click();
    choose(*dialog, SealKind::Square);
    EXPECT_EQ(dialog->millimetres->value(), usualMillimetresOf(SealKind::Square));
    // A height typed stays, and is the one the settings take.
    dialog->millimetres->setValue(15);
    choose(*dialog, SealKind::Round);
    EXPECT_EQ(dialog->millimetres->value(), 15);
    EXPECT_EQ(dialog->settings().millimetres, 15);
    EXPECT_TRUE(dialog->settings().sized);
    dialog->standardSize->click();
    EXPECT_EQ(dialog->millimetres->value(), usualMillimetresOf(SealKind::Round));
    EXPECT_FALSE(dialog->settings().sized);
}

TEST_F(SealSettingsLayout, AHeightGivenBeforeIsShownAgain) {
    SealSettings given;
    given.sized = true;
    given.millimetres = 24.5;
    const auto dialog = openOn(SealKind::Date, given);
    EXPECT_TRUE(dialog->givenSize->isChecked());
    EXPECT_EQ(dialog->millimetres->value(), 24.5);
    choose(*dialog, SealKind::Mitome);
    EXPECT_EQ(dialog->millimetres->value(), 24.5);
}

// Every field of a kind has a key of its own (Alt and the letter underlined), the filler's check
// box too, and the key reaches it.
TEST_F(SealSettingsLayout, EveryFieldOfTheKindHasAKeyOfItsOwn) {
    const QRegularExpression mnemonic(QStringLiteral("&([A-Za-z0-9])"));
    for (const SealKindRow& row : sealKinds()) {
        SCOPED_TRACE(japaneseNameOf(row.kind).toStdString());
        const auto dialog = openOn(row.kind);
        QStringList keys;
        QWidget* kindBox = dialog->kindList->parentWidget();
        for (QLabel* label : kindBox->findChildren<QLabel*>()) {
            if (label->isVisibleTo(dialog.get()) && label->buddy())
                keys << mnemonic.match(label->text()).captured(1).toUpper();
        }
        for (QAbstractButton* button : kindBox->findChildren<QCheckBox*>()) {
            // The date's check box shares the key of its row (日付(&D)).
            if (button->isVisibleTo(dialog.get()) && button != dialog->todayCheck)
                keys << mnemonic.match(button->text()).captured(1).toUpper();
        }
        EXPECT_FALSE(keys.contains(QString())) << keys.join(u' ').toStdString();
        EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size())
            << "each key once: " << keys.join(u' ').toStdString();
    }
    const auto square = openOn(SealKind::Square);
    QApplication::setActiveWindow(square.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(square.get()));
    // The check box is pressed as by a click.
    QTest::keyClick(square.get(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(square->fillerCheck->isDown());
    const auto date = openOn(SealKind::Date);
    QApplication::setActiveWindow(date.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(date.get()));
    QTest::keyClick(date.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), date->todayCheck);
}

} // namespace
