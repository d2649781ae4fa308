#include "app/FmCreateSign.h"

#include "app/Artwork.h"
#include "app/ListRun.h"
#include "app/NameLengthValidator.h"
#include "app/OverwriteQuestion.h"
#include "app/PdfModuleLoader.h"
#include "app/SealSettingsDialog.h"
#include "controls/DialogKeyOffer.h"
#include "controls/plButton.h"
#include "document/SealLook.h"
#include "output/ImageFormat.h"
#include "output/OutputNames.h"
#include "output/SaveFolder.h"
#include "output/SealFile.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/NameText.h"
#include "platform/ScreenFit.h"
#include "platform/StopSignals.h"
#include "platform/SystemColors.h"
#include "seal/TextDoesNotFit.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

#include <algorithm>

TFm_CreateSign* Fm_CreateSign = nullptr;

namespace {

const QColor CommandButtonColor(0xE6, 0xE6, 0xE6);

void fill(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* makeLabel(QWidget* parent, const QString& caption, const QRect& geometry,
                  const QFont& font) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    return label;
}

TplButton* makeCommandButton(QWidget* parent, const QString& caption, const QRect& geometry) {
    auto* button = new TplButton(parent);
    button->setGeometry(geometry);
    button->SetColor(CommandButtonColor);
    button->setFont(fontWithCharHeight(QStringLiteral("メイリオ"), 15));
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("Tag", 1);
    button->SetTabStop(false);
    button->SetButtonStyle(bsRoundRect);
    button->SetGradation(false);
    button->Image()->SetLeft(1);
    button->Image()->SetTop(0);
    button->Image()->SetTransParent(true);
    button->Image()->SetVertCenter(false);
    button->SetDisableImage(false);
    button->CaptionA()->SetCaption(caption);
    button->CaptionA()->SetLeft(20);
    // The caption is centred up and down: a fixed top would place it by the line height of the
    // face the window is drawn in, which here leaves the characters above the middle.
    button->SetCaptionVertCenter(true);
    return button;
}

// A control's tooltip: what it does, and the key that does it too.
QString withKey(const QString& what, const QKeySequence& key) {
    return QStringLiteral("%1 (%2)").arg(what, key.toString(QKeySequence::NativeText));
}

} // namespace

TFm_CreateSign::TFm_CreateSign(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_dialogs(dialogs) {
    setObjectName(QStringLiteral("Fm_CreateSign"));
    setWindowTitle(QStringLiteral("印鑑画像作成"));
    setFixedSize(370, 347);
    setWindowIcon(QIcon(QPixmap::fromImage(Artwork::iconPicture())));
    fill(this, SystemColors::BtnFace);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, SystemColors::WindowText);
    setPalette(palette);
    setFont(windowsFont());
    setAcceptDrops(true);

    createControls();
    wireEvents();
    new DialogKeyOffer(this);
}

void TFm_CreateSign::createControls() {
    const QFont labelFont = fontWithCharHeight(QStringLiteral("Meiryo UI"), 15);

    IM_Hedder = new ImageView(this);
    IM_Hedder->setGeometry(0, 0, 370, 40);
    IM_Hedder->setImage(Artwork::headerPicture());

    IM_Logo = new ImageView(this);
    IM_Logo->setGeometry(267, 5, 98, 16);
    IM_Logo->setImage(Artwork::logoPicture());

    Label1 = makeLabel(this, QStringLiteral("苗字"), QRect(22, 71, 30, 19), labelFont);
    Label2 = makeLabel(this, QStringLiteral("印鑑画像"), QRect(22, 121, 60, 19), labelFont);
    Label3 = makeLabel(this, QStringLiteral("出力形式"), QRect(22, 253, 60, 19), labelFont);

    Pnl_ThemeColorBar = new QFrame(this);
    Pnl_ThemeColorBar->setGeometry(0, 40, 379, 5);
    Pnl_ThemeColorBar->setFrameShape(QFrame::NoFrame);
    Pnl_ThemeColorBar->setFocusPolicy(Qt::NoFocus);
    fill(Pnl_ThemeColorBar, SystemColors::Background);

    plb_IMCreate = makeCommandButton(this, QStringLiteral("作成"), QRect(270, 67, 71, 32));

    Edt_Name = new QLineEdit(this);
    Edt_Name->setGeometry(102, 69, 165, 29);
    Edt_Name->setFont(fontWithCharHeight(QStringLiteral("メイリオ"), 15));
    // Five characters as a user sees them, however many UTF-16 units they take; a company's name
    // more.
    m_nameLength = new NameLengthValidator(m_sealSettings.nameLimit(), Edt_Name);
    Edt_Name->setValidator(m_nameLength);
    Edt_Name->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #7a7a7a; "
                                           "background: white; color: black; }"));

    plb_Save = makeCommandButton(this, QStringLiteral("画像保存"), QRect(195, 300, 146, 32));
    plbCreateFromFile =
        makeCommandButton(this, QStringLiteral("ファイルから生成"), QRect(31, 300, 146, 32));

    pnlIMBG = new QFrame(this);
    pnlIMBG->setGeometry(102, 119, 165, 114);
    pnlIMBG->setFrameStyle(QFrame::Box | QFrame::Plain);
    pnlIMBG->setLineWidth(1);
    pnlIMBG->setFocusPolicy(Qt::NoFocus);
    fill(pnlIMBG, SystemColors::Window);
    pnlIMBG->setContextMenuPolicy(Qt::CustomContextMenu);

    IM2 = new ImageView(pnlIMBG);
    IM2->setGeometry(32, 12, 100, 89);
    IM2->setContextMenuPolicy(Qt::CustomContextMenu);

    cmbExt = new QComboBox(this);
    cmbExt->setGeometry(102, 253, 165, 23);
    cmbExt->setEditable(false);
    cmbExt->setFont(fontWithCharHeight(QStringLiteral("ＭＳ Ｐゴシック"), 15));
    cmbExt->addItems(output::listFormatTexts());

    PPM_ImgCopy = new QMenu(this);
    ImgClipCopy = PPM_ImgCopy->addAction(QStringLiteral("クリップボードコピー"));
    PPM_ImgCopy->setDefaultAction(ImgClipCopy);
    PPM_ImgCopy->addSeparator();
    SealSettingsItem = PPM_ImgCopy->addAction(QStringLiteral("印影の設定..."));
    StampDocumentItem = PPM_ImgCopy->addAction(QStringLiteral("文書に押印..."));

    // The labels name the edit and the list for assistive technology.
    Label1->setBuddy(Edt_Name);
    Label3->setBuddy(cmbExt);

    // The commands' own keys. The menu's item is also the window's, so its key works while the
    // menu is closed.
    // Enter in the name edit creates; the keypad's key bears the name users know. Its tooltip
    // names the kind (showKind()).
    plb_Save->SetShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    plb_Save->setToolTip(
        withKey(QStringLiteral("印鑑画像をファイルに保存します"), plb_Save->Shortcut()));
    plbCreateFromFile->SetShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    plbCreateFromFile->setToolTip(
        withKey(QStringLiteral("名前リストのファイルから印鑑画像を作成します"),
                plbCreateFromFile->Shortcut()));
    ImgClipCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(ImgClipCopy);
    SealSettingsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addAction(SealSettingsItem);
    StampDocumentItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    addAction(StampDocumentItem);
    const QString copyTip =
        withKey(QStringLiteral("右クリックで印鑑画像をクリップボードにコピーします"),
                ImgClipCopy->shortcut());
    pnlIMBG->setToolTip(copyTip);
    IM2->setToolTip(copyTip);

    // Tab moves between the name edit and the format list only.
    setTabOrder(Edt_Name, cmbExt);
    Edt_Name->setFocus(Qt::OtherFocusReason);
    showKind();
}

void TFm_CreateSign::showKind() {
    // The label keeps its place; a company's is wider.
    const bool company = m_sealSettings.namesCompany();
    Label1->setText(company ? QStringLiteral("会社名") : QStringLiteral("苗字"));
    Label1->resize(company ? 60 : 30, Label1->height());
    m_nameLength->setMaxCharacters(m_sealSettings.nameLimit());
    // A company's name kept for a surname is cut to the surname's length.
    const QStringList characters = nameCharacters(Edt_Name->text());
    if (characters.size() > m_sealSettings.nameLimit())
        Edt_Name->setText(characters.mid(0, m_sealSettings.nameLimit()).join(QString()));
    plb_IMCreate->setToolTip(
        withKey(QStringLiteral("%1の%2を作成します")
                    .arg(Label1->text(), m_sealSettings.design.kind == SealKind::Mitome
                                             ? QStringLiteral("印鑑画像")
                                             : japaneseNameOf(m_sealSettings.design.kind)),
                QKeySequence(Qt::Key_Enter)));
}

void TFm_CreateSign::wireEvents() {
    connect(plb_IMCreate, &TplButton::clicked, this,
            [this] { runCommandKeepingFocus([this] { plb_IMCreateClick(plb_IMCreate); }); });
    connect(plb_Save, &TplButton::clicked, this,
            [this] { runCommandKeepingFocus([this] { plb_SaveClick(plb_Save); }); });
    connect(ImgClipCopy, &QAction::triggered, this,
            [this] { runCommandKeepingFocus([this] { ImgClipCopyClick(ImgClipCopy); }); });
    connect(SealSettingsItem, &QAction::triggered, this,
            [this] { runCommandKeepingFocus([this] { SealSettingsClick(SealSettingsItem); }); });
    connect(StampDocumentItem, &QAction::triggered, this,
            [this] { runCommandKeepingFocus([this] { StampDocumentClick(StampDocumentItem); }); });
    connect(plbCreateFromFile, &TplButton::clicked, this,
            [this] { runListCommand([this] { plbCreateFromFileClick(plbCreateFromFile); }); });
    connect(cmbExt, &QComboBox::currentTextChanged, this,
            [this](const QString& format) { m_settings.setOutputFormat(format); });
    Edt_Name->installEventFilter(this);

    const auto popupAt = [this](QWidget* owner) {
        return [this, owner](const QPoint& pos) { PPM_ImgCopy->popup(owner->mapToGlobal(pos)); };
    };
    connect(pnlIMBG, &QWidget::customContextMenuRequested, this, popupAt(pnlIMBG));
    connect(IM2, &QWidget::customContextMenuRequested, this, popupAt(IM2));
}

void TFm_CreateSign::runGuarded(const std::function<void()>& command) {
    runCommand(m_dialogs, command);
}

void TFm_CreateSign::runCommandKeepingFocus(const std::function<void()>& command) {
    // A press of the mouse has given the clicked button the focus already. The window's own
    // record is read, not the application's: a popup menu or a box may hold the focus now.
    const QPointer<QWidget> focused = focusWidget();
    runGuarded(command);
    // Boxes and the file dialog took the focus, and disabled controls gave it up.
    if (focused && !m_closeRequested)
        focused->setFocus(Qt::OtherFocusReason);
}

void TFm_CreateSign::plbCreateFromFileClick(QObject*) {
    m_listCommand.chooseAndRun();
}

std::optional<output::ListFormat> TFm_CreateSign::listFormat() const {
    return output::listFormatFor(cmbExt->currentText());
}

void TFm_CreateSign::setCommandsEnabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(plb_IMCreate), static_cast<QWidget*>(plb_Save),
                             static_cast<QWidget*>(plbCreateFromFile),
                             static_cast<QWidget*>(Edt_Name), static_cast<QWidget*>(cmbExt)})
        control->setEnabled(enabled);
    ImgClipCopy->setEnabled(enabled);
    SealSettingsItem->setEnabled(enabled);
}

void TFm_CreateSign::runListCommand(const std::function<void()>& command) {
    runCommandKeepingFocus(command);
    // The window was asked to close while the list ran; it closes now that the run has stopped.
    if (m_closeRequested || m_listCommand.closeChosen())
        close();
}

QString TFm_CreateSign::listFileOf(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QString path = urls.front().toLocalFile();
    const QFileInfo file(path);
    if (!file.isFile() || file.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0)
        return {};
    return path;
}

bool TFm_CreateSign::takesDrop(const QMimeData* mime) const {
    return !isRunningBatch() && plbCreateFromFile->isEnabled() && !listFileOf(mime).isEmpty();
}

void TFm_CreateSign::answerDrag(QDragMoveEvent* event) {
    // The file is read, never moved: a drag that offers no copy is refused too.
    if (takesDrop(event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TFm_CreateSign::dragEnterEvent(QDragEnterEvent* event) {
    answerDrag(event);
}

void TFm_CreateSign::dragMoveEvent(QDragMoveEvent* event) {
    answerDrag(event);
}

void TFm_CreateSign::dropEvent(QDropEvent* event) {
    if (!takesDrop(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drag's source waits until the drop is handled; the command, with its boxes, runs once
    // it has been.
    const QString file = listFileOf(event->mimeData());
    QTimer::singleShot(
        0, this, [this, file] { runListCommand([this, &file] { m_listCommand.run(file); }); });
}

void TFm_CreateSign::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (!m_centred) {
        centreOnScreen();
        QTimer::singleShot(0, this, &TFm_CreateSign::centreOnScreen);
        m_centred = true;
    }
    runGuarded([this] { FormShow(); });
}

void TFm_CreateSign::closeEvent(QCloseEvent* event) {
    // A list under way asks first, as Esc does: stopped, it reports, then the window closes. A
    // stop signal ends the program: the run stops after the name it is writing, unasked.
    if (ListRun* run = m_listCommand.current()) {
        if (stopsignals::received() != 0) {
            m_closeRequested = true;
            run->stopForClose();
        } else {
            run->askToClose();
        }
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TFm_CreateSign::keyPressEvent(QKeyEvent* event) {
    // The keyboard stays with this window while the progress window is up.
    ListRun* run = m_listCommand.current();
    if (run && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        run->askToStop();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFm_CreateSign::centreOnScreen() {
    const QRect area = availableScreenArea(this);
    if (area.isEmpty())
        return;
    // move() places the frame, whose size the window system knows once the window is up; until
    // then the frame is taken to be the client area. The window stays clear of panels and docks.
    const QRect frame = frameGeometry();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

bool TFm_CreateSign::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edt_Name && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString text = keyEvent->text();
        if (text.size() == 1) {
            QChar key = text.at(0);
            runCommandKeepingFocus([&] { Edt_NameKeyPress(Edt_Name, key); });
        }
    }
    // A name-list file dropped onto the name edit is the window's, not text for the edit.
    if (watched == Edt_Name &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
         event->type() == QEvent::Drop) &&
        !listFileOf(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) {
        if (event->type() == QEvent::Drop)
            dropEvent(static_cast<QDropEvent*>(event));
        else
            answerDrag(static_cast<QDragMoveEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFm_CreateSign::FormShow() {
    // The format chosen last time; the first, "JPG", at the first start or for a format the
    // list does not offer.
    cmbExt->setCurrentIndex(std::max(0, cmbExt->findText(m_settings.outputFormat())));
}

void TFm_CreateSign::Edt_NameKeyPress(QObject*, QChar& Key) {
    if (Key == QChar(u'\r'))
        plb_IMCreateClick(this);
}

void TFm_CreateSign::plb_IMCreateClick(QObject*) {
    // A name of blanks only draws nothing: it is as good as no name.
    if (isBlankName(Edt_Name->text())) {
        m_dialogs.showError(Label1->text() + QStringLiteral("を入力してください。"));
        return;
    }
    clearPreview();
    CreateSign(typedName(), false);
}

QString TFm_CreateSign::typedName() const {
    return normalizedName(Edt_Name->text());
}

QImage TFm_CreateSign::CreateSign(const QString& SignName, bool DateFlg) {
    SealStyle style = m_sealSettings.pictureStyle();
    style.design.dated = DateFlg;
    IM2->setImage(m_renderer.render(SignName, style));
    m_previewName = SignName;
    m_previewDate = DateFlg;
    return IM2->image();
}

void TFm_CreateSign::clearPreview() {
    IM2->clear();
    m_previewName.clear();
    m_previewDate = false;
}

void TFm_CreateSign::SealSettingsClick(QObject*) {
    SealSettingsDialog dialog(m_sealSettings, m_dialogs, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_sealSettings = dialog.settings();
    m_settings.setSealSettings(m_sealSettings);
    const bool sameName = typedName() == m_previewName;
    showKind();
    // A name cut to the kind's length is another name: its seal is not the preview's.
    if (!sameName || typedName() != m_previewName) {
        clearPreview();
        return;
    }
    // What save and copy take is the preview: it shows the seal as it is now made.
    if (IM2->hasImage())
        CreateSign(m_previewName, m_previewDate);
}

void TFm_CreateSign::StampDocumentClick(QObject*) {
    const bool previewed = IM2->hasImage();
    if (!previewed && isBlankName(Edt_Name->text())) {
        m_dialogs.showError(Label1->text() + QStringLiteral("を入力してください。"));
        return;
    }
    // The PDF parts are loaded first, so that no document is chosen for nothing.
    QString unavailable;
    const pdfmodule::Commands* pdf = pdfmodule::commands(unavailable);
    if (!pdf) {
        m_dialogs.showError(unavailable);
        return;
    }
    const QStringList paths = m_dialogs.getOpenFileNames(QStringLiteral("PDF ファイル (*.pdf)"),
                                                         m_settings.documentFolder());
    if (paths.isEmpty())
        return;
    m_settings.setDocumentFolder(QFileInfo(paths.front()).absolutePath());
    const QString name = previewed ? m_previewName : typedName();
    SealStyle style = m_sealSettings.styleFor({output::ImageFormat::Pdf});
    style.design.dated = previewed && m_previewDate;
    document::SealLook look;
    try {
        look = document::sealLookOf(m_renderer, name, style);
    } catch (const TextDoesNotFit& error) {
        m_dialogs.showError(QStringLiteral("「%1」の印影を作成できません: %2")
                                .arg(name, QString::fromUtf8(error.what())));
        return;
    }
    pdf->openStampWindow(m_dialogs, paths, look, this, stopsignals::received);
}

QString TFm_CreateSign::GetDesktopDir() {
    return output::desktopFolder();
}

QString TFm_CreateSign::GetSaveDir() {
    const QString folder = output::outputFolderIn(GetDesktopDir());
    if (output::makeFolder(folder))
        return folder;
    m_dialogs.showError(QStringLiteral("保存ディレクトリの作成に失敗しました。\r\n") + folder);
    return QString();
}

std::optional<QString> TFm_CreateSign::SaveSignImage(const QString& dir, const QString& name) {
    const std::optional<output::ListFormat> format = output::listFormatFor(cmbExt->currentText());
    if (!format)
        return std::nullopt;
    return output::saveSealFile(previewFile(*format), dir, name, format->format,
                                m_sealSettings.design.kind);
}

QString TFm_CreateSign::savedFilePath(const QString& dir, const QString& name) const {
    const std::optional<output::ListFormat> format = output::listFormatFor(cmbExt->currentText());
    // The format list offers only formats it names.
    const QString extension =
        format ? output::extensionOf(format->format) : output::extensionFor(cmbExt->currentText());
    return output::sealFilePath(dir, name, extension, m_sealSettings.design.kind);
}

QByteArray TFm_CreateSign::previewFile(const output::ListFormat& format) {
    SealStyle style = m_sealSettings.styleFor(format);
    style.design.dated = m_previewDate;
    if (!format.alpha && !output::isVectorFormat(format.format))
        return output::encodeImage(IM2->image(), format.format, style);
    return output::drawSealFile(m_renderer, m_previewName, format.format, style);
}

void TFm_CreateSign::plb_SaveClick(QObject*) {
    if (!IM2->hasImage()) {
        m_dialogs.showError(QStringLiteral("作成ボタンで印鑑画像を作成してください。"));
        return;
    }
    // The file bears the name in the edit, so it must hold that name's seal: a name edited
    // since the preview was drawn is drawn first, as the create command would.
    const QString name = typedName();
    if (name != m_previewName) {
        plb_IMCreateClick(this);
        if (!IM2->hasImage() || name != m_previewName)
            return;
    }
    const QString dir = GetSaveDir();
    if (dir.isEmpty())
        return;
    // A file of the same name (a PNG saved before a 透過PNG, the seal of last week) is replaced
    // only when the user says so.
    const QString target = savedFilePath(dir, name);
    if (output::isTaken(target) && !m_dialogs.askQuestion(overwriteQuestion(target)))
        return;
    if (const std::optional<QString> path = SaveSignImage(dir, name))
        m_dialogs.showInformation(QStringLiteral("画像を保存しました。\r\n") + *path);
    else
        m_dialogs.showError(QStringLiteral("画像の保存に失敗しました。\r\n") + target);
}

void TFm_CreateSign::ImgClipCopyClick(QObject*) {
    if (!IM2->hasImage())
        return;
    const std::optional<output::ListFormat> format = output::listFormatFor(cmbExt->currentText());
    if (!format || !format->alpha) {
        QGuiApplication::clipboard()->setImage(IM2->image());
        return;
    }
    // A transparent PNG as well, for the programs that paste it over what is there.
    auto* mime = new QMimeData;
    mime->setImageData(IM2->image());
    mime->setData(QStringLiteral("image/png"), previewFile(*format));
    QGuiApplication::clipboard()->setMimeData(mime);
}
