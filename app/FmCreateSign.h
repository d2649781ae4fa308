#pragma once

#include "app/ListCommand.h"
#include "app/SealSettings.h"
#include "app/UserSettings.h"
#include "controls/ModalResultHolder.h"
#include "output/ImageFormat.h"
#include "seal/SealRenderer.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class Dialogs;
class ImageView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class NameLengthValidator;
class TplButton;

// The main window: the surname edit, the create / save / batch buttons, the
// seal preview, the output-format list and the preview's context menu.
// Its command buttons hand it their ModalResult on every click. Save, the
// list command and copy have keys of their own (Ctrl+S, Ctrl+O,
// Ctrl+Shift+C); a name-list file dropped onto the window runs the list
// command for it. The preview's context menu and Ctrl+, open 印影の設定, the
// size and ink of the seals that save, copy and the list command make. Saving over a file
// that is there, by itself or from a list, asks first (上書きしますか?). Every
// command gives the keyboard focus back to the control that held it when the
// command began. The chosen format, the seal's settings and the folder of the
// last list are remembered in the user's settings.
class TFm_CreateSign : public QWidget, public TModalResultHolder, private ListCommand::Host {
    Q_OBJECT

public:
    explicit TFm_CreateSign(Dialogs& dialogs, QWidget* parent = nullptr);

    // Draws the seal of `SignName` into the preview and returns the
    // preview's new picture. On failure the preview keeps what it held.
    QImage CreateSign(const QString& SignName, bool DateFlg);

    // Controls, in the order the window holds them. (The renderer keeps its 400 × 400 working
    // image itself, so that no render copies it: the window holds no hidden picture for it.)
    ImageView* IM_Hedder = nullptr;
    ImageView* IM_Logo = nullptr;
    QFrame* Pnl_ThemeColorBar = nullptr;
    TplButton* plb_IMCreate = nullptr;
    QLineEdit* Edt_Name = nullptr;
    QLabel* Label1 = nullptr;
    TplButton* plb_Save = nullptr;
    TplButton* plbCreateFromFile = nullptr;
    QFrame* pnlIMBG = nullptr;
    ImageView* IM2 = nullptr; // the preview
    QLabel* Label2 = nullptr;
    QComboBox* cmbExt = nullptr;
    QLabel* Label3 = nullptr;
    QMenu* PPM_ImgCopy = nullptr;
    QAction* ImgClipCopy = nullptr;
    QAction* SealSettingsItem = nullptr;  // 印影の設定..., in the context menu and on Ctrl+,
    QAction* StampDocumentItem = nullptr; // 文書に押印..., in the context menu and on Ctrl+D

    // Event handlers.
    void FormShow();
    void Edt_NameKeyPress(QObject* Sender, QChar& Key);
    void plb_IMCreateClick(QObject* Sender);
    void plb_SaveClick(QObject* Sender);
    void ImgClipCopyClick(QObject* Sender);
    void plbCreateFromFileClick(QObject* Sender);
    // Opens 印影の設定; what is chosen there is kept, and the preview is drawn anew in it.
    void SealSettingsClick(QObject* Sender);
    // Opens a PDF chosen in the file dialog in 文書に押印, to stamp the seal as the window would
    // make it now (the preview's name, or the name typed, in 印影の設定's ink and size).
    void StampDocumentClick(QObject* Sender);

    // The choices of 印影の設定 in force.
    const SealSettings& sealSettings() const override { return m_sealSettings; }

    // How often the list's progress window at most lets events through and is painted (at the
    // first step, then once this much time has passed); 0 for every step.
    void setProgressRefreshInterval(std::chrono::milliseconds interval) {
        m_listCommand.setProgressRefreshInterval(interval);
    }

    // True while the list command writes its files; the window's commands are disabled then.
    // Esc in this window or in the progress window, or closing either window, asks
    // 「中止しますか?」; yes stops the run after the name at hand, and its report says so (a
    // window asked to close closes after the report).
    bool isRunningBatch() const { return m_listCommand.current() != nullptr; }

    // The name-list file that a drag carries, as the list command takes it: a single local
    // file named *.txt; empty for anything else.
    static QString listFileOf(const QMimeData* mime);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The desktop folder; throws when there is none.
    QString GetDesktopDir();
    // The output folder, made when missing; the empty string after the
    // failure has been reported.
    QString GetSaveDir();
    // Writes the preview's seal as the file for `name` in the format the list shows, and
    // returns the path of the file written; nothing when the list shows no format it names.
    std::optional<QString> SaveSignImage(const QString& dir, const QString& name);
    // The path of the file the save command writes for `name` in `dir`, in the chosen format.
    QString savedFilePath(const QString& dir, const QString& name) const;
    // The bytes of the file of the preview's seal in `format`, with the seal's settings: the
    // preview's own picture for JPG, PNG and BMP; drawn anew from the preview's name for a
    // transparent PNG and the vector formats.
    QByteArray previewFile(const output::ListFormat& format);

    // What the list command needs of the window.
    QWidget& window() override { return *this; }
    QString saveFolder() override { return GetSaveDir(); }
    std::optional<output::ListFormat> listFormat() const override;
    // Create, save, copy, the list command, the name edit, the format list and the menu's
    // commands.
    void setCommandsEnabled(bool enabled) override;
    void showSeal(const QString& name) override { CreateSign(name, false); }
    // Empties the preview.
    void clearPreview();

    void createControls();
    void wireEvents();
    void centreOnScreen();
    // Runs a command inside the guard that turns an escaping error into the
    // default error box.
    void runGuarded(const std::function<void()>& command);
    // Runs a command of the user's inside the guard, then gives the keyboard focus back to the
    // control of this window that held it when the command began (the clicked button, when the
    // command came from a click).
    void runCommandKeepingFocus(const std::function<void()>& command);
    // The list command, the same way; the window closes after it when it was asked to while the
    // command ran.
    void runListCommand(const std::function<void()>& command);
    // Whether a drag carrying `mime` may be dropped: a name-list file, while no list is written.
    bool takesDrop(const QMimeData* mime) const;
    // Accepts a drag that may be dropped, as a copy, and refuses any other.
    void answerDrag(QDragMoveEvent* event);

    // The name in the edit as it is drawn and named: brought to its composed form.
    QString typedName() const;
    // Names the name edit for the kind of seal (苗字, or 会社名 for the company seals) and keeps
    // its text to the kind's length.
    void showKind();
    Dialogs& m_dialogs;
    UserSettings m_settings;
    SealRenderer m_renderer;
    QString m_previewName; // the name the preview's seal was drawn from
    bool m_previewDate = false;
    SealSettings m_sealSettings = m_settings.sealSettings();
    NameLengthValidator* m_nameLength = nullptr;
    bool m_centred = false;
    bool m_closeRequested = false; // a stop signal's close waits for the list's run to stop
    ListCommand m_listCommand{*this, m_dialogs, m_settings};
};

// The main window.
extern TFm_CreateSign* Fm_CreateSign;
