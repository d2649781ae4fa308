#include "app/SealSettingsDialog.h"

#include "platform/Dialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr double LeastMillimetres = 1;
constexpr double MostMillimetres = 200;
constexpr int LeastDotsPerInch = 72;
constexpr int MostDotsPerInch = 4800;

} // namespace

SealSettingsDialog::SealSettingsDialog(const SealSettings& settings, Dialogs& dialogs,
                                       QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_otherInk(settings.ink) {
    setWindowTitle(QStringLiteral("印影の設定"));
    createControls();
    (settings.sized ? givenSize : standardSize)->setChecked(true);
    millimetres->setValue(settings.millimetres);
    dotsPerInch->setValue(settings.dotsPerInch);
    m_hasOtherInk = settings.ink != SealStyle::Red && settings.ink != SealStyle::Vermilion;
    if (settings.ink == SealStyle::Red)
        redInk->setChecked(true);
    else if (settings.ink == SealStyle::Vermilion)
        vermilionInk->setChecked(true);
    else
        otherInk->setChecked(true);
    showSize();
    showInk();
}

void SealSettingsDialog::createControls() {
    auto* sizeBox = new QGroupBox(QStringLiteral("大きさ"), this);
    standardSize = new QRadioButton(QStringLiteral("標準 (高さ 90 画素)"), sizeBox);
    givenSize = new QRadioButton(QStringLiteral("印影の高さと解像度を指定"), sizeBox);
    millimetres = new QDoubleSpinBox(sizeBox);
    millimetres->setRange(LeastMillimetres, MostMillimetres);
    millimetres->setDecimals(1);
    millimetres->setSingleStep(0.5);
    millimetres->setSuffix(QStringLiteral(" mm"));
    dotsPerInch = new QSpinBox(sizeBox);
    dotsPerInch->setRange(LeastDotsPerInch, MostDotsPerInch);
    dotsPerInch->setSingleStep(50);
    dotsPerInch->setSuffix(QStringLiteral(" dpi"));
    pixelHeight = new QLabel(sizeBox);
    auto* heightLabel = new QLabel(QStringLiteral("高さ"), sizeBox);
    heightLabel->setBuddy(millimetres);
    auto* resolutionLabel = new QLabel(QStringLiteral("解像度"), sizeBox);
    resolutionLabel->setBuddy(dotsPerInch);
    auto* sizeLayout = new QGridLayout(sizeBox);
    sizeLayout->addWidget(standardSize, 0, 0, 1, 3);
    sizeLayout->addWidget(givenSize, 1, 0, 1, 3);
    sizeLayout->addWidget(heightLabel, 2, 1);
    sizeLayout->addWidget(millimetres, 2, 2);
    sizeLayout->addWidget(resolutionLabel, 3, 1);
    sizeLayout->addWidget(dotsPerInch, 3, 2);
    sizeLayout->addWidget(pixelHeight, 4, 1, 1, 2);
    sizeLayout->setColumnMinimumWidth(0, 16);

    auto* inkBox = new QGroupBox(QStringLiteral("インクの色"), this);
    redInk = new QRadioButton(QStringLiteral("赤"), inkBox);
    vermilionInk = new QRadioButton(QStringLiteral("朱"), inkBox);
    otherInk = new QRadioButton(QStringLiteral("その他"), inkBox);
    chooseInk = new QPushButton(QStringLiteral("色を選ぶ..."), inkBox);
    inkSwatch = new QLabel(inkBox);
    inkSwatch->setFixedSize(40, 20);
    inkSwatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    inkSwatch->setAutoFillBackground(true);
    auto* inkLayout = new QHBoxLayout(inkBox);
    for (QWidget* control : {static_cast<QWidget*>(redInk), static_cast<QWidget*>(vermilionInk),
                             static_cast<QWidget*>(otherInk), static_cast<QWidget*>(chooseInk),
                             static_cast<QWidget*>(inkSwatch)})
        inkLayout->addWidget(control);
    auto* inks = new QButtonGroup(this);
    for (QRadioButton* ink : {redInk, vermilionInk, otherInk})
        inks->addButton(ink);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sizeBox);
    layout->addWidget(inkBox);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(givenSize, &QRadioButton::toggled, this, &SealSettingsDialog::showSize);
    connect(millimetres, &QDoubleSpinBox::valueChanged, this, &SealSettingsDialog::showSize);
    connect(dotsPerInch, &QSpinBox::valueChanged, this, &SealSettingsDialog::showSize);
    connect(inks, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* clicked) {
        // その他 without a colour of its own asks for one; a cancel leaves the ink as it was.
        if (clicked == otherInk && !m_hasOtherInk && !askForInk())
            m_shownInk->setChecked(true);
        showInk();
    });
    connect(chooseInk, &QAbstractButton::clicked, this, [this] {
        if (askForInk())
            otherInk->setChecked(true);
        showInk();
    });
}

bool SealSettingsDialog::askForInk() {
    const QColor chosen = m_dialogs.getColor(QColor(m_otherInk), QStringLiteral("インクの色"));
    if (!chosen.isValid())
        return false;
    // A seal in an ink too light for white paper would show nothing.
    if (!readableInk(chosen.rgb())) {
        m_dialogs.showError(QStringLiteral("この色 (%1) は白い紙の上では薄すぎて読めません。\r\n"
                                           "白との明暗比が %2:1 以上になる濃い色を選んでください。")
                                .arg(chosen.name().toUpper())
                                .arg(SealStyle::LeastInkContrast, 0, 'f', 0));
        return false;
    }
    m_otherInk = chosen.rgb();
    m_hasOtherInk = true;
    return true;
}

SealSettings SealSettingsDialog::settings() const {
    SealSettings chosen;
    chosen.sized = givenSize->isChecked();
    chosen.millimetres = millimetres->value();
    chosen.dotsPerInch = dotsPerInch->value();
    if (vermilionInk->isChecked())
        chosen.ink = SealStyle::Vermilion;
    else if (otherInk->isChecked() && m_hasOtherInk)
        chosen.ink = m_otherInk;
    return chosen;
}

void SealSettingsDialog::showSize() {
    const SealSettings chosen = settings();
    millimetres->setEnabled(chosen.sized);
    dotsPerInch->setEnabled(chosen.sized);
    const int height = pixelHeightFor(chosen.millimetres, chosen.dotsPerInch);
    if (chosen.sizeDrawable() || !chosen.sized)
        pixelHeight->setText(QStringLiteral("画像の高さ %1 画素").arg(height));
    else
        pixelHeight->setText(QStringLiteral("画像の高さ %1 画素: %2 から %3 画素にしてください")
                                 .arg(height)
                                 .arg(SealStyle::LeastHeight)
                                 .arg(SealStyle::MostHeight));
    pixelHeight->setEnabled(chosen.sized);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(chosen.sizeDrawable());
}

void SealSettingsDialog::showInk() {
    for (QRadioButton* ink : {redInk, vermilionInk, otherInk}) {
        if (ink->isChecked())
            m_shownInk = ink;
    }
    QPalette palette = inkSwatch->palette();
    palette.setColor(QPalette::Window, QColor(settings().ink));
    inkSwatch->setPalette(palette);
    inkSwatch->setToolTip(QColor(settings().ink).name().toUpper());
}
