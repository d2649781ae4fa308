#include "app/FmStampDocument.h"

#include "app/OverwriteQuestion.h"
#include "app/StampPageArea.h"
#include "app/StampPageView.h"
#include "document/PageImages.h"
#include "document/StampDocument.h"
#include "document/StampError.h"
#include "output/OutputNames.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/ScreenFit.h"
#include "platform/StopSignals.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>

#include <utility>

namespace {

// The size the window asks for: an A4 page at a size that reads well, with the buttons and the
// hint.
const QSize PreferredSize(760, 900);

QString withKey(const QString& tip, const QKeySequence& key) {
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

} // namespace

TFm_StampDocument::TFm_StampDocument(Dialogs& dialogs, const QString& path, document::SealLook look,
                                     QWidget* parent)
    : QDialog(parent), dialogs_(dialogs),
      document_(std::make_unique<document::StampDocument>(path)),
      images_(std::make_unique<document::PageImages>(path)), look_(std::move(look)) {
    if (!images_->isOpen() || images_->pageCount() != document_->pageCount())
        throw document::StampError(
            QStringLiteral("%1 のページを表示できません。").arg(QFileInfo(path).fileName()));
    setWindowTitle(QStringLiteral("文書に押印 - %1").arg(QFileInfo(path).fileName()));

    previous_ = new QPushButton(QStringLiteral("前のページ"), this);
    next_ = new QPushButton(QStringLiteral("次のページ"), this);
    pageLabel_ = new QLabel(this);
    place_ = new QPushButton(QStringLiteral("印鑑を置く"), this);
    remove_ = new QPushButton(QStringLiteral("印鑑を削除"), this);
    save_ = new QPushButton(QStringLiteral("保存..."), this);
    close_ = new QPushButton(QStringLiteral("閉じる"), this);
    fitList_ = new QComboBox(this);
    fitList_->addItem(QStringLiteral("ページ全体"), int(StampPageView::Fit::WholePage));
    fitList_->addItem(QStringLiteral("幅に合わせる"), int(StampPageView::Fit::PageWidth));
    auto* fitLabel = new QLabel(QStringLiteral("表示(&V)"), this);
    fitLabel->setBuddy(fitList_);
    area_ = new StampPageArea(this);
    view_ = area_->view();
    auto* hint =
        new QLabel(QStringLiteral("ページをクリックすると、その位置に印鑑を実寸で置きます。"
                                  "印鑑はドラッグか矢印キーで動かし、Delete キーで削除します。"),
                   this);
    hint->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addWidget(pageLabel_);
    buttons->addWidget(next_);
    buttons->addWidget(fitLabel);
    buttons->addWidget(fitList_);
    buttons->addStretch();
    buttons->addWidget(place_);
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    if (document_->isSigned()) {
        signatureNote_ = new QLabel(
            QStringLiteral("この文書には電子署名があります。押印しても署名は有効なままですが、"
                           "印鑑は署名の後から加えたものとして、署名の範囲の外になります。"),
            this);
        signatureNote_->setWordWrap(true);
        signatureNote_->setStyleSheet(
            QStringLiteral("QLabel { background: #fff8dc; color: black; border: 1px solid #d9c27a; "
                           "padding: 4px; }"));
        layout->addWidget(signatureNote_);
    }
    layout->addWidget(area_, 1);
    layout->addWidget(hint);

    // Each command's key works wherever the focus is in the window.
    const auto command = [this](QPushButton* button, const QKeySequence& key, const QString& tip,
                                const std::function<void()>& action) {
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(key);
        addAction(shortcut);
        button->setToolTip(withKey(tip, key));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
        connect(shortcut, &QAction::triggered, this, [this, button, action] {
            if (button->isEnabled())
                run(action);
        });
    };
    command(previous_, QKeySequence(Qt::Key_PageUp), QStringLiteral("前のページを表示します"),
            [this] { showPage(view_->page() - 1); });
    command(next_, QKeySequence(Qt::Key_PageDown), QStringLiteral("次のページを表示します"),
            [this] { showPage(view_->page() + 1); });
    command(place_, QKeySequence(Qt::Key_Insert),
            QStringLiteral("右下から 20 mm の位置に印鑑を置きます"),
            [this] { view_->placeAtDefault(); });
    command(remove_, QKeySequence(Qt::Key_Delete), QStringLiteral("選んだ印鑑を削除します"),
            [this] { view_->removeSelected(); });
    command(save_, QKeySequence(Qt::CTRL | Qt::Key_S),
            QStringLiteral("押印した文書を別のファイルに保存します"), [this] { save(); });
    // The whole page (Ctrl+0) or the page's width (Ctrl+2), as PDF viewers have them.
    const QKeySequence wholePage(Qt::CTRL | Qt::Key_0);
    const QKeySequence pageWidth(Qt::CTRL | Qt::Key_2);
    fitList_->setToolTip(QStringLiteral("ページ全体 (%1)、幅に合わせる (%2)")
                             .arg(wholePage.toString(QKeySequence::NativeText),
                                  pageWidth.toString(QKeySequence::NativeText)));
    connect(fitList_, &QComboBox::currentIndexChanged, this,
            [this] { area_->setFit(StampPageView::Fit(fitList_->currentData().toInt())); });
    for (const auto& [key, index] : {std::pair{wholePage, 0}, std::pair{pageWidth, 1}}) {
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(key);
        addAction(shortcut);
        connect(shortcut, &QAction::triggered, fitList_,
                [this, choice = index] { fitList_->setCurrentIndex(choice); });
    }
    close_->setToolTip(withKey(QStringLiteral("閉じます"), QKeySequence(Qt::Key_Escape)));
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &TFm_StampDocument::reject);
    for (QPushButton* button : {previous_, next_, place_, remove_, save_, close_})
        button->installEventFilter(this);
    // The page takes the keys of its own (the arrows, Delete, Insert) before the window's.
    view_->setFocus(Qt::OtherFocusReason);

    std::vector<document::PageFrame> frames;
    for (int page = 0; page < document_->pageCount(); ++page)
        frames.push_back(document_->frame(page));
    view_->setDocument(images_.get(), std::move(frames), look_);
    area_->pageChanged();
    connect(view_, &StampPageView::stampsChanged, this, [this] {
        saved_ = false;
        refresh();
        area_->showSelected();
    });
    saved_ = true;
    refresh();
    // As large as a page reads well, but never beyond the screen: the bottom of the page, where
    // seals usually go, and the hint stay in sight on a laptop's screen.
    resize(sizeOnScreen(PreferredSize, parent));
}

TFm_StampDocument::~TFm_StampDocument() = default;

bool TFm_StampDocument::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != view_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
            key == Qt::Key_Down) {
            QCoreApplication::sendEvent(view_, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFm_StampDocument::run(const std::function<void()>& command) {
    runCommand(dialogs_, command);
}

void TFm_StampDocument::showPage(int page) {
    view_->setPage(page);
    area_->pageChanged();
    refresh();
}

void TFm_StampDocument::refresh() {
    const int page = view_->page();
    pageLabel_->setText(QStringLiteral("%1 / %2 ページ").arg(page + 1).arg(view_->pageCount()));
    previous_->setEnabled(page > 0);
    next_->setEnabled(page + 1 < view_->pageCount());
    remove_->setEnabled(view_->selected().has_value());
    save_->setEnabled(!view_->stamps().empty());
}

bool TFm_StampDocument::save() {
    if (view_->stamps().empty()) {
        dialogs_.showError(QStringLiteral("印鑑が置かれていません。"));
        return false;
    }
    const QString path = dialogs_.getSaveFileName(QStringLiteral("PDF ファイル (*.pdf)"),
                                                  document::stampedCopyPath(document_->path()));
    if (path.isEmpty())
        return false;
    if (output::isTaken(path) && !dialogs_.askQuestion(overwriteQuestion(path)))
        return false;
    try {
        // A stop signal gives the copy up: the program is ending.
        document_->write(path, document_->update(look_, view_->stamps()),
                         [] { return stopsignals::received() != 0; });
    } catch (const document::StampStopped&) {
        return false;
    } catch (const document::StampError& error) {
        dialogs_.showError(error.message());
        return false;
    }
    saved_ = true;
    dialogs_.showInformation(QStringLiteral("押印した文書を保存しました。\r\n") + path);
    return true;
}

void TFm_StampDocument::reject() {
    if (!saved_ && !dialogs_.askQuestion(
                       QStringLiteral("押印した文書を保存していません。保存せずに閉じますか?"), {}))
        return;
    QDialog::reject();
}
