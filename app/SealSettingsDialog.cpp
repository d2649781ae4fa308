/*
 * A dialog for editing SealSettings. The constructor builds every control, then loads the given
 * settings into them, and settings() reads the controls back into a new SealSettings. showKind,
 * showSize and showInk keep several things in step with the controls: which rows are shown, the
 * pixel-height label and the OK button, and the ink swatch. m_givenMillimetres keeps a height the
 * user typed apart from the kind's usual one, and m_otherInk holds the colour for その他. accept()
 * refuses a date or round seal whose text cannot be drawn, and keeps the dialog open on the field
 * at fault.
 */
#include "app/SealSettingsDialog.h"

#include "output/OutputNames.h"
#include "platform/Dialogs.h"
#include "seal/DesignTextCheck.h"
#include "seal/SealDate.h"
#include "seal/SealKinds.h"
#include "seal/SealRenderer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The settings serve SVG and PDF too: no smaller than a vector seal can be.
constexpr double LeastMillimetres = SealStyle::LeastVectorMillimetres;
// The size and resolution limits of this dialog's spin boxes, and the most characters either text
// edit takes.
constexpr double MostMillimetres = 200;
constexpr int LeastDotsPerInch = 72;
constexpr int MostDotsPerInch = 4800;
constexpr int LongestText = 20;

// The order of the date-style list; each item shows today's date written in that style.
const DateStyle DateStyles[] = {DateStyle::Western, DateStyle::Short, DateStyle::Era,
                                DateStyle::EraKanji};

// The list's item whose data is `value`; the first when none is.
template <typename T> void choose(QComboBox* list, T value) {
    // findData gives -1 when no item matches, so std::max falls back to the first item.
    list->setCurrentIndex(std::max(0, list->findData(int(value))));
}

} // namespace

// m_otherInk starts from the settings' ink even when that ink is red or vermilion, so the colour
// dialog opens on it.
SealSettingsDialog::SealSettingsDialog(const SealSettings& settings, Dialogs& dialogs,
                                       QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_otherInk(settings.ink) {
    setWindowTitle(QStringLiteral("印影の設定"));
    // The controls must exist before any value is loaded into them.
    createControls();
    const SealDesign& design = settings.design;
    choose(kindList, design.kind);
    // Item 0, whose data is -1, stands for following the kind; an unset face or rim selects it.
    faceList->setCurrentIndex(design.face ? std::max(0, faceList->findData(int(*design.face))) : 0);
    rimList->setCurrentIndex(design.rim ? std::max(0, rimList->findData(int(*design.rim))) : 0);
    topText->setText(design.top);
    // An invalid day means the date the seal is made, so the date edit shows today instead.
    todayCheck->setChecked(!design.day.isValid());
    dayEdit->setDate(design.day.isValid() ? design.day : QDate::currentDate());
    choose(dateStyleList, design.dateStyle);
    titleText->setText(design.title);
    fillerCheck->setChecked(design.filler);
    (settings.sized ? givenSize : standardSize)->setChecked(true);
    // A height given that is the kind's usual one follows the kind, as a height not given does.
    if (settings.sized && settings.millimetres != usualMillimetresOf(design.kind))
        m_givenMillimetres = settings.millimetres;
    dotsPerInch->setValue(settings.dotsPerInch);
    // Called directly because currentIndexChanged does not fire when the chosen kind is already at
    // index 0. The call also records m_shownKind before any height is compared against it.
    showKind();
    // Only a colour other than the two presets counts as a colour of its own for その他.
    m_hasOtherInk = settings.ink != SealStyle::Red && settings.ink != SealStyle::Vermilion;
    if (settings.ink == SealStyle::Red)
        redInk->setChecked(true);
    else if (settings.ink == SealStyle::Vermilion)
        vermilionInk->setChecked(true);
    else
        otherInk->setChecked(true);
    // Comes after the size radio, the resolution and m_givenMillimetres are set, so that the
    // height shown uses them.
    showSize();
    showInk();
}

QWidget* SealSettingsDialog::createKindBox() {
    auto* kindBox = new QGroupBox(QStringLiteral("印影の種類"), this);
    kindList = new QComboBox(kindBox);
    for (const SealKindRow& row : sealKinds())
        kindList->addItem(QString::fromUtf16(row.japanese), int(row.kind));
    faceList = new QComboBox(kindBox);
    // The item with data -1 means following the kind; showRowsOf fills in its text with the kind's
    // own face or rim.
    faceList->addItem(QString(), -1);
    for (const TypefaceRow& row : sealTypefaces())
        faceList->addItem(QString::fromUtf16(row.japanese), int(row.face));
    rimList = new QComboBox(kindBox);
    rimList->addItem(QString(), -1);
    for (const RimRow& row : rimWeights())
        rimList->addItem(QString::fromUtf16(row.japanese), int(row.rim));
    topText = new QLineEdit(kindBox);
    topText->setMaxLength(LongestText);
    topText->setPlaceholderText(QStringLiteral("受付、経理部 など (空でも可)"));
    todayCheck = new QCheckBox(QStringLiteral("作成した日"), kindBox);
    dayEdit = new QDateEdit(kindBox);
    dayEdit->setCalendarPopup(true);
    dayEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Holds the checkbox and the date edit as one field, so that setRowVisible shows or hides them
    // together.
    m_dayRow = new QWidget(kindBox);
    // The row's key (Alt+D) gives its first control the focus; Tab reaches the controls
    // themselves.
    m_dayRow->setFocusPolicy(Qt::ClickFocus);
    m_dayRow->setFocusProxy(todayCheck);
    auto* dayLayout = new QHBoxLayout(m_dayRow);
    dayLayout->setContentsMargins(0, 0, 0, 0);
    dayLayout->addWidget(todayCheck);
    dayLayout->addWidget(dayEdit, 1);
    dateStyleList = new QComboBox(kindBox);
    const QDate example = QDate::currentDate();
    for (const DateStyle style : DateStyles)
        dateStyleList->addItem(dateSealText(example, style), int(style));
    titleText = new QLineEdit(kindBox);
    titleText->setMaxLength(LongestText);
    titleText->setPlaceholderText(SealDesign::DefaultTitle);
    fillerCheck = new QCheckBox(QStringLiteral("升目の余りを「印」「之印」で埋める(&I)"), kindBox);

    m_kindLayout = new QFormLayout(kindBox);
    m_kindLayout->addRow(QStringLiteral("種類(&K)"), kindList);
    m_kindLayout->addRow(QStringLiteral("書体(&F)"), faceList);
    m_kindLayout->addRow(QStringLiteral("枠の太さ(&R)"), rimList);
    m_kindLayout->addRow(QStringLiteral("上段の文字(&T)"), topText);
    m_kindLayout->addRow(QStringLiteral("日付(&D)"), m_dayRow);
    m_kindLayout->addRow(QStringLiteral("日付の書き方(&Y)"), dateStyleList);
    m_kindLayout->addRow(QStringLiteral("中央の文字(&C)"), titleText);
    m_kindLayout->addRow(QString(), fillerCheck);
    // The edits' names for assistive technology are their rows' labels.
    for (int row = 0; row < m_kindLayout->rowCount(); ++row) {
        auto* label =
            qobject_cast<QLabel*>(m_kindLayout->itemAt(row, QFormLayout::LabelRole)
                                      ? m_kindLayout->itemAt(row, QFormLayout::LabelRole)->widget()
                                      : nullptr);
        QWidget* field = m_kindLayout->itemAt(row, QFormLayout::FieldRole)->widget();
        if (label && field)
            field->setAccessibleName(label->text().section(QLatin1Char('('), 0, 0));
    }
    // The day row's field is the container, so its two controls are given names of their own.
    dayEdit->setAccessibleName(QStringLiteral("日付"));
    todayCheck->setAccessibleName(QStringLiteral("作成した日"));

    connect(kindList, &QComboBox::currentIndexChanged, this, &SealSettingsDialog::showKind);
    connect(todayCheck, &QCheckBox::toggled, this,
            [this](bool today) { dayEdit->setEnabled(!today); });
    return kindBox;
}

// Called once from createControls, before the constructor chooses the kind. It leaves the rows of
// the kind selected at that moment showing.
void SealSettingsDialog::keepKindBoxWidth() {
    // As wide as the widest kind's fields need, so that the dialog keeps its width whatever the
    // kind: each kind's rows are shown in turn and measured.
    auto* kindBox = kindList->parentWidget();
    const int chosen = kindList->currentIndex();
    int widest = 0;
    for (const SealKindRow& row : sealKinds()) {
        showRowsOf(row);
        // Without invalidating, sizeHint could return the width measured for the previous kind.
        m_kindLayout->invalidate();
        widest = std::max(widest, kindBox->sizeHint().width());
    }
    kindBox->setMinimumWidth(widest);
    showRowsOf(rowOf(SealKind(kindList->itemData(chosen).toInt())));
}

// Item 0 of the face and rim lists names the face and rim that this kind uses when none is chosen.
void SealSettingsDialog::showRowsOf(const SealKindRow& row) {
    // The first item of the face and rim lists is the kind's own.
    faceList->setItemText(0, QStringLiteral("種類に合わせる (%1)").arg(japaneseNameOf(row.face)));
    rimList->setItemText(0, QStringLiteral("種類に合わせる (%1)").arg(japaneseNameOf(row.rim)));
    // Each kind's own fields, shown for it alone.
    const std::pair<QWidget*, KindText> fields[] = {{topText, KindText::Top},
                                                    {m_dayRow, KindText::Day},
                                                    {dateStyleList, KindText::DateStyle},
                                                    {titleText, KindText::Title},
                                                    {fillerCheck, KindText::Filler}};
    // Only the rows of texts the kind takes are shown.
    for (const auto& [field, text] : fields)
        m_kindLayout->setRowVisible(field, row.takes(text));
}

void SealSettingsDialog::showKind() {
    const auto kind = SealKind(kindList->currentData().toInt());
    showRowsOf(rowOf(kind));
    // The dialog takes its new size at once, not after the box of the fields has taken its own.
    m_kindLayout->activate();
    if (layout())
        layout()->activate();
    dayEdit->setEnabled(!todayCheck->isChecked());
    // A height given for the kind before, unchanged from its usual one, follows the kind.
    if (m_givenMillimetres && m_shownKind &&
        *m_givenMillimetres == usualMillimetresOf(*m_shownKind))
        m_givenMillimetres.reset();
    // Recorded so that the next change of kind can compare the height against this kind's usual
    // one.
    m_shownKind = kind;
    showSize();
}

void SealSettingsDialog::createControls() {
    QWidget* kindBox = createKindBox();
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
    // The empty first column indents the height, resolution and pixel rows under the radio
    // buttons.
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
    // The group makes the three ink buttons exclusive and reports which one was clicked.
    auto* inks = new QButtonGroup(this);
    for (QRadioButton* ink : {redInk, vermilionInk, otherInk})
        inks->addButton(ink);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addWidget(sizeBox);
    layout->addWidget(inkBox);
    layout->addWidget(buttons);
    // The dialog is always as large as its fields need: the same size for a kind however it was
    // reached, and no empty bands when a kind shows fewer fields.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Must run after the size and ink boxes exist, because showRowsOf and the layout activation
    // work on the whole dialog.
    keepKindBoxWidth();

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(givenSize, &QRadioButton::toggled, this, &SealSettingsDialog::showSize);
    // A height counts as given only while the given-size button is checked. showSize sets the box
    // under a QSignalBlocker, so its own changes never reach this handler.
    connect(millimetres, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (givenSize->isChecked())
            m_givenMillimetres = value;
        showSize();
    });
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

// A cancelled colour dialog gives an invalid QColor. In that case, and for a colour too light to
// read, it returns false and leaves m_otherInk and m_hasOtherInk as they were.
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

// On a refusal the error is shown, focus goes to the field at fault, and the dialog stays open.
void SealSettingsDialog::accept() {
    QWidget* field = nullptr;
    if (const QString refused = refusedKindChoice(settings(), field); !refused.isEmpty()) {
        m_dialogs.showError(refused);
        if (field)
            field->setFocus();
        return;
    }
    QDialog::accept();
}

// Only date and round seals are checked: the date seal's top text and the round seal's title. The
// order of checks is control characters first, then a day the date style cannot write, then
// whether the text fits.
QString SealSettingsDialog::refusedKindChoice(const SealSettings& chosen, QWidget*& field) const {
    const SealDesign& design = chosen.design;
    const bool date = design.kind == SealKind::Date;
    const bool round = design.kind == SealKind::Round;
    if (!date && !round)
        return {};
    QLineEdit* edit = date ? topText : titleText;
    const QString label = date ? QStringLiteral("上段の文字") : QStringLiteral("中央の文字");
    field = edit;
    if (const QString reason = output::refusedSealTextReason(edit->text()); !reason.isEmpty())
        return QStringLiteral("%1「%2」には%3。")
            .arg(label, output::shownFileName(edit->text()), reason);
    if (date && design.day.isValid() && !writesDate(design.dateStyle, design.day)) {
        field = dayEdit;
        return QStringLiteral("%1 は和暦では書けません。和暦の日付はグレゴリオ暦に改めた %2 "
                              "(明治6年1月1日) からです。日付か日付の書き方を変えてください。")
            .arg(design.day.toString(Qt::ISODate), firstEraDay().toString(Qt::ISODate));
    }
    // An empty text is not measured.
    if (edit->text().trimmed().isEmpty())
        return {};
    SealRenderer renderer;
    const SealStyle style = chosen.pictureStyle();
    // Measured at the picture's style, as a raster image, because the dialog's settings serve the
    // preview and the clipboard.
    const std::optional<TextDoesNotFit> unfitted = unfittedDesignText(renderer, style, false);
    if (!unfitted)
        return {};
    // The round seal names its title through titleOrDefault.
    const QString text = date ? design.top : design.titleOrDefault();
    if (unfitted->why() == TextDoesNotFit::Why::TooMany)
        return QStringLiteral("%1「%2」は長すぎて%3に収まりません。短くしてください。")
            .arg(label, text, japaneseNameOf(design.kind));
    return QStringLiteral("%1「%2」は、高さ %3 画素の%4では文字が小さすぎて読めません。\r\n"
                          "短くするか、印影を大きくしてください。")
        .arg(label, text)
        .arg(style.height)
        .arg(japaneseNameOf(design.kind));
}

SealSettings SealSettingsDialog::settings() const {
    SealSettings chosen;
    chosen.sized = givenSize->isChecked();
    chosen.millimetres = millimetres->value();
    chosen.dotsPerInch = dotsPerInch->value();
    // The ink stays SealSettings' default red when neither vermilion is checked nor その他 has a
    // colour of its own.
    if (vermilionInk->isChecked())
        chosen.ink = SealStyle::Vermilion;
    else if (otherInk->isChecked() && m_hasOtherInk)
        chosen.ink = m_otherInk;
    SealDesign& design = chosen.design;
    design.kind = SealKind(kindList->currentData().toInt());
    // Data -1 marks the item that follows the kind, and leaves face and rim unset.
    if (faceList->currentData().toInt() >= 0)
        design.face = SealTypeface(faceList->currentData().toInt());
    if (rimList->currentData().toInt() >= 0)
        design.rim = RimWeight(rimList->currentData().toInt());
    design.top = topText->text();
    // With 作成した日 checked, the day is left invalid, meaning the date the seal is made.
    if (!todayCheck->isChecked())
        design.day = dayEdit->date();
    design.dateStyle = DateStyle(dateStyleList->currentData().toInt());
    design.title = titleText->text().trimmed();
    design.filler = fillerCheck->isChecked();
    return chosen;
}

void SealSettingsDialog::showSize() {
    // The height a seal is drawn at without one given is the kind's usual one; a height given is
    // kept until the standard size is chosen again.
    {
        // Blocks the value-changed signal, so that setting the kind's usual height is not recorded
        // as a height the user gave.
        const QSignalBlocker quiet(millimetres);
        millimetres->setValue(givenSize->isChecked() && m_givenMillimetres
                                  ? *m_givenMillimetres
                                  : usualMillimetresOf(SealKind(kindList->currentData().toInt())));
    }
    const SealSettings chosen = settings();
    millimetres->setEnabled(chosen.sized);
    dotsPerInch->setEnabled(chosen.sized);
    // Computed from the box's values even when not sized. The warning appears only for a size that
    // is given and outside the drawable range.
    const int height = pixelHeightFor(chosen.millimetres, chosen.dotsPerInch);
    if (chosen.sizeDrawable() || !chosen.sized)
        pixelHeight->setText(QStringLiteral("画像の高さ %1 画素").arg(height));
    else
        pixelHeight->setText(QStringLiteral("画像の高さ %1 画素: %2 から %3 画素にしてください")
                                 .arg(height)
                                 .arg(SealStyle::LeastHeight)
                                 .arg(SealStyle::MostHeight));
    pixelHeight->setEnabled(chosen.sized);
    // OK is enabled only while the chosen settings give a drawable height.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(chosen.sizeDrawable());
}

void SealSettingsDialog::showInk() {
    // Remembers the checked button, so that a cancelled その他 can return to it.
    for (QRadioButton* ink : {redInk, vermilionInk, otherInk}) {
        if (ink->isChecked())
            m_shownInk = ink;
    }
    QPalette palette = inkSwatch->palette();
    // Filled from settings().ink, so an その他 with no colour of its own shows the default red.
    palette.setColor(QPalette::Window, QColor(settings().ink));
    inkSwatch->setPalette(palette);
    inkSwatch->setToolTip(QColor(settings().ink).name().toUpper());
}
