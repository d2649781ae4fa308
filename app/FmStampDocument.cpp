/*
 * Lets the user place seals on one or more PDF documents and save stamped copies, optionally with
 * a digital signature. The constructor opens each path and keeps one Opened record per readable
 * document, holding its page frames, a per-page cache of found marks and its existing signed
 * seals. One document is shown at a time: its seals live in the page view while shown, and
 * showDocument copies them back into its record before switching, so stampsOf is the way to read
 * any document's seals. Seal edits clear saved_ and the record of signed saves. save and
 * saveSigned end in saveOne or saveSeveral, which write each copy through writeCopy.
 */
#include "app/FmStampDocument.h"

#include "app/OverwriteQuestion.h"
#include "app/StampPageArea.h"
#include "app/StampPageView.h"
#include "document/PageImages.h"
#include "document/SealMarks.h"
#include "document/Secret.h"
#include "document/SignatureField.h"
#include "document/SigningIdentity.h"
#include "document/StampDocument.h"
#include "document/StampError.h"
#include "document/Tally.h"
#include "output/OutputNames.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/ScreenFit.h"
#include "platform/StopSignals.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSize>
#include <QVBoxLayout>

#include <map>
#include <utility>

namespace {

// The size the window asks for: an A4 page at a size that reads well, with the buttons and the
// hint.
const QSize PreferredSize(760, 900);

// Appends the key in the platform's own spelling, so the tooltip matches what the user presses on
// that system.
QString withKey(const QString& tip, const QKeySequence& key) {
    return tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

// Only the last path component, as the lists, titles and messages show documents by file name.
QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// The files of a list for a box, the first ten by name and how many more there are.
QString listed(const QStringList& names) {
    // Caps a message's list so a box stays readable; with 13 names the text is the first 10, one
    // per line, then a line counting the 3 more.
    constexpr qsizetype Shown = 10;
    QString text = names.mid(0, Shown).join(QStringLiteral("\r\n"));
    // Only a list longer than the cap gets the count line; exactly 10 names show in full with
    // nothing added.
    if (names.size() > Shown)
        text += QStringLiteral("\r\nほか %1 件").arg(names.size() - Shown);
    return text;
}

// The wait cursor while a command works through the documents.
class WaitCursor {
public:
    // Held as a local for the length of a command; the destructor restores the cursor even when
    // the command throws, so a failed save never leaves the wait cursor up.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying would restore the cursor twice for one set, so copies are forbidden.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// One path is opened as a list of one, so both forms share the same opening and refusal rules.
TFm_StampDocument::TFm_StampDocument(Dialogs& dialogs, const QString& path, document::SealLook look,
                                     QWidget* parent)
    : TFm_StampDocument(dialogs, QStringList{path}, std::move(look), parent) {}

TFm_StampDocument::TFm_StampDocument(Dialogs& dialogs, const QStringList& paths,
                                     document::SealLook look, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), look_(std::move(look)),
      database_(document::userCertificateDatabase()) {
    // Every refused document's message, joined into the one error thrown when no document opens.
    QStringList reasons;
    for (const QString& path : paths) {
        try {
            Opened opened;
            // A document the stamping side cannot open throws StampError here and is refused like
            // one the renderer cannot show.
            opened.pdf = std::make_unique<document::StampDocument>(path);
            // Poppler shows the pages: a document it cannot read, or reads otherwise, is left out.
            const document::PageImages images(path);
            // The frames below are indexed by page, so the renderer and the stamping side must
            // count the same pages or seals would land on the wrong page.
            if (!images.isOpen() || images.pageCount() != opened.pdf->pageCount())
                throw document::StampError(
                    QStringLiteral("%1 のページを表示できません。").arg(fileName(path)));
            for (int page = 0; page < opened.pdf->pageCount(); ++page)
                opened.frames.push_back(opened.pdf->frame(page));
            // One empty cache slot per page; marksOf fills a slot the first time that page is
            // searched.
            opened.marks.resize(opened.frames.size());
            opened.signedSeals = opened.pdf->signedSeals();
            documents_.push_back(std::move(opened));
        } catch (const document::StampError& error) {
            // Refused documents are remembered with their names, while the run goes on with the
            // rest.
            refused_ << fileName(path) + QStringLiteral(": ") + error.message();
            reasons << error.message();
        }
    }
    // The window cannot stand without a document, so the caller gets the reasons of every refusal
    // as one error.
    if (documents_.empty())
        throw document::StampError(reasons.join(QStringLiteral("\r\n")));
    // Images are held only for the shown document; showDocument replaces them when another is
    // shown.
    images_ = std::make_unique<document::PageImages>(documents_.front().pdf->path());

    previous_ = new QPushButton(QStringLiteral("前のページ"), this);
    next_ = new QPushButton(QStringLiteral("次のページ"), this);
    pageLabel_ = new QLabel(this);
    place_ = new QPushButton(QStringLiteral("印鑑を置く"), this);
    remove_ = new QPushButton(QStringLiteral("印鑑を削除"), this);
    save_ = new QPushButton(QStringLiteral("保存..."), this);
    sign_ = new QPushButton(QStringLiteral("署名して保存..."), this);
    close_ = new QPushButton(QStringLiteral("閉じる"), this);
    fitList_ = new QComboBox(this);
    fitList_->addItem(QStringLiteral("ページ全体"), int(StampPageView::Fit::WholePage));
    fitList_->addItem(QStringLiteral("幅に合わせる"), int(StampPageView::Fit::PageWidth));
    auto* fitLabel = new QLabel(QStringLiteral("表示(&V)"), this);
    fitLabel->setBuddy(fitList_);
    marks_ = new QPushButton(QStringLiteral("印の位置に押す"), this);
    tally_ = new QCheckBox(QStringLiteral("契印(&K)"), this);
    binding_ = new QComboBox(this);
    binding_->addItem(QStringLiteral("左綴じ"), int(document::Binding::Left));
    binding_->addItem(QStringLiteral("右綴じ"), int(document::Binding::Right));
    binding_->addItem(QStringLiteral("上綴じ"), int(document::Binding::Top));
    auto* bindingLabel = new QLabel(QStringLiteral("綴じ方(&B)"), this);
    bindingLabel->setBuddy(binding_);
    documentList_ = new QComboBox(this);
    for (const Opened& opened : documents_) {
        documentList_->addItem(fileName(opened.pdf->path()));
        // The full path goes in the tooltip, since two documents from different folders may share
        // a file name in the list.
        documentList_->setItemData(documentList_->count() - 1, opened.pdf->path(), Qt::ToolTipRole);
    }
    documentLabel_ = new QLabel(QStringLiteral("文書(&F)"), this);
    documentLabel_->setBuddy(documentList_);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setAccessibleName(QStringLiteral("結果"));
    area_ = new StampPageArea(this);
    view_ = area_->view();
    auto* hint =
        new QLabel(QStringLiteral("ページをクリックすると、その位置に印鑑を実寸で置きます。"
                                  "印鑑はドラッグか矢印キーで動かし、Delete キーで削除します。"),
                   this);
    hint->setWordWrap(true);

    auto* documents = new QHBoxLayout;
    documents->addWidget(documentLabel_);
    documents->addWidget(documentList_, 1);
    auto* paper = new QHBoxLayout;
    paper->addWidget(place_);
    paper->addWidget(remove_);
    paper->addSpacing(12);
    paper->addWidget(marks_);
    paper->addSpacing(12);
    paper->addWidget(tally_);
    paper->addWidget(bindingLabel);
    paper->addWidget(binding_);
    paper->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous_);
    buttons->addWidget(pageLabel_);
    buttons->addWidget(next_);
    buttons->addWidget(fitLabel);
    buttons->addWidget(fitList_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(sign_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(documents);
    layout->addLayout(buttons);
    layout->addLayout(paper);
    signatureNote_ = new QLabel(
        QStringLiteral("この文書には電子署名があります。押印しても署名は有効なままですが、"
                       "印鑑は署名の後から加えたものとして、署名の範囲の外になります。"),
        this);
    signatureNote_->setWordWrap(true);
    signatureNote_->setStyleSheet(
        QStringLiteral("QLabel { background: #fff8dc; color: black; border: 1px solid #d9c27a; "
                       "padding: 4px; }"));
    layout->addWidget(signatureNote_);
    layout->addWidget(area_, 1);
    layout->addWidget(status_);
    layout->addWidget(hint);
    // A single document needs no list of documents.
    documentLabel_->setVisible(documents_.size() > 1);
    documentList_->setVisible(documents_.size() > 1);

    // Each command's key works wherever the focus is in the window.
    const auto command = [this](QPushButton* button, const QKeySequence& key, const QString& tip,
                                const std::function<void()>& action) {
        // Each command gets a window-wide shortcut; the button and the key both go through run.
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(key);
        addAction(shortcut);
        button->setToolTip(withKey(tip, key));
        // Without this, Enter in the dialog could press whichever command button last had focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action] { run(action); });
        // The key obeys the button's enabled state, so Page Up on the first page, or Delete with
        // nothing selected, does nothing.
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
    command(
        save_, QKeySequence(Qt::CTRL | Qt::Key_S),
        documents_.size() > 1
            ? QStringLiteral("印鑑のある文書を、押印した別のファイルとしてフォルダーに保存します")
            : QStringLiteral("押印した文書を別のファイルに保存します"),
        [this] { save(); });
    command(sign_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
            documents_.size() > 1
                ? QStringLiteral("印鑑のある文書に電子署名を付けて、フォルダーに保存します")
                : QStringLiteral("押印した文書に電子署名を付けて、別のファイルに保存します"),
            [this] { saveSigned(); });
    command(marks_, QKeySequence(Qt::CTRL | Qt::Key_M),
            documents_.size() > 1
                ? QStringLiteral("開いているすべての文書の ㊞、(印)、印 の位置に印鑑を置きます")
                : QStringLiteral("㊞、(印)、印 の位置に印鑑を置きます"),
            [this] { placeOnMarks(); });
    // The documents turn as tabs do.
    for (const auto& [key, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
        // Like the command keys these live on the window, so they work whatever has focus.
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(key);
        addAction(shortcut);
        // Steps from the shown document, ignoring a step past either end: Ctrl+Page Down on the
        // last of three documents does nothing.
        connect(shortcut, &QAction::triggered, this, [this, by = step] {
            const int next = current_ + by;
            if (next >= 0 && next < documentCount())
                run([this, next] { showDocument(next); });
        });
    }
    documentList_->setToolTip(
        QStringLiteral("表示する文書 (次の文書 %1、前の文書 %2)")
            .arg(QKeySequence(Qt::CTRL | Qt::Key_PageDown).toString(QKeySequence::NativeText),
                 QKeySequence(Qt::CTRL | Qt::Key_PageUp).toString(QKeySequence::NativeText)));
    // activated fires only on the user's choice, not when showDocument sets the index, so showing
    // a document does not loop back into itself.
    connect(documentList_, &QComboBox::activated, this,
            [this](int index) { run([this, index] { showDocument(index); }); });
    // The seam seal needs at least one document of two or more pages; with none, the box is turned
    // off and its tooltip says why.
    const bool severalPages =
        std::any_of(documents_.begin(), documents_.end(),
                    [](const Opened& opened) { return opened.frames.size() > 1; });
    tally_->setToolTip(severalPages
                           ? QStringLiteral("ページの継ぎ目ごとに、両方のページにかかる印鑑 (契印) "
                                            "を押します")
                           : QStringLiteral("契印には 2 ページ以上の文書が要ります"));
    tally_->setEnabled(severalPages);
    binding_->setToolTip(QStringLiteral("契印を押す継ぎ目: 左綴じは左右、右綴じは右から左、"
                                        "上綴じは上下に並べたときの継ぎ目"));
    // Turning the seam seals on or off changes what would be saved, so the window becomes unsaved,
    // any signed save is forgotten, and refresh re-judges the save buttons.
    connect(tally_, &QCheckBox::toggled, this, [this] {
        saved_ = false;
        forgetSignedSave();
        showTally();
        refresh();
    });
    connect(binding_, &QComboBox::currentIndexChanged, this, [this] {
        // The binding only matters to what is saved while seam seals are on; otherwise it just
        // redraws.
        if (tally_->isChecked()) {
            saved_ = false;
            forgetSignedSave();
        }
        showTally();
    });
    // The whole page (Ctrl+0) or the page's width (Ctrl+2), as PDF viewers have them.
    const QKeySequence wholePage(Qt::CTRL | Qt::Key_0);
    const QKeySequence pageWidth(Qt::CTRL | Qt::Key_2);
    fitList_->setToolTip(QStringLiteral("ページ全体 (%1)、幅に合わせる (%2)")
                             .arg(wholePage.toString(QKeySequence::NativeText),
                                  pageWidth.toString(QKeySequence::NativeText)));
    connect(fitList_, &QComboBox::currentIndexChanged, this,
            [this] { area_->setFit(StampPageView::Fit(fitList_->currentData().toInt())); });
    // The keys set the list's index, whose change signal does the refitting, so a key and a choice
    // in the list behave the same.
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
    // The buttons' arrow keys are taken by eventFilter and passed to the page.
    for (QPushButton* button : {previous_, next_, place_, remove_, save_, sign_, close_, marks_})
        button->installEventFilter(this);
    // The page takes the keys of its own (the arrows, Delete, Insert) before the window's.
    view_->setFocus(Qt::OtherFocusReason);

    // Marks no document as shown, so that showDocument(0) is not skipped as a repeat and neither
    // saves the empty view's seals nor reloads the images already opened.
    current_ = -1;
    showDocument(0);
    // Connected only after the first document is set, and saved_ is set true after, so loading
    // starts the window as saved.
    connect(view_, &StampPageView::stampsChanged, this, [this] {
        saved_ = false;
        forgetSignedSave();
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
    // An arrow on a button would otherwise move focus between buttons; it is sent on to the page,
    // which uses it to move the selected seal.
    if (event->type() == QEvent::KeyPress && watched != view_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
            key == Qt::Key_Down) {
            QCoreApplication::sendEvent(view_, event);
            // The event is consumed so the button does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFm_StampDocument::run(const std::function<void()>& command) {
    runCommand(dialogs_, command);
}

QString TFm_StampDocument::documentPath(int document) const {
    // at() throws for an index outside the opened documents rather than reading past them.
    return documents_.at(static_cast<std::size_t>(document)).pdf->path();
}

void TFm_StampDocument::showDocument(int document) {
    // Out-of-range indexes and the document already shown are ignored, so repeated requests cost
    // nothing.
    if (document < 0 || document >= documentCount() || document == current_)
        return;
    if (current_ >= 0) {
        // The outgoing document's seals are taken from the view before it is given another
        // document, or its edits would be lost.
        documents_[static_cast<std::size_t>(current_)].stamps = view_->stamps();
        images_ = std::make_unique<document::PageImages>(documentPath(document));
    }
    current_ = document;
    Opened& shown = documents_[static_cast<std::size_t>(document)];
    {
        // Showing another document changes no seal.
        const QSignalBlocker unchanged(view_);
        view_->setDocument(images_.get(), shown.frames, look_, shown.stamps);
    }
    setWindowTitle(QStringLiteral("文書に押印 - %1").arg(fileName(shown.pdf->path())));
    documentList_->setCurrentIndex(document);
    signatureNote_->setVisible(shown.pdf->isSigned());
    // After switching, the note, signed seals, marks and seam seals all have to be redrawn for the
    // new document, with refresh last so the buttons see the new page.
    showSigned();
    area_->pageChanged();
    showMarks();
    showTally();
    refresh();
}

std::vector<document::Stamp> TFm_StampDocument::stampsOf(int document) const {
    // The shown document's seals live only in the view until it is switched away from.
    if (document == current_)
        return view_->stamps();
    return documents_.at(static_cast<std::size_t>(document)).stamps;
}

std::vector<document::Stamp> TFm_StampDocument::tallyOf(int document) const {
    const Opened& opened = documents_.at(static_cast<std::size_t>(document));
    // No seam seals while the box is off or for a one-page document, so a mixed set of documents
    // only seals those of two or more pages.
    if (!tally_->isChecked() || opened.frames.size() < 2)
        return {};
    return document::tallyStamps(opened.frames, document::Binding(binding_->currentData().toInt()));
}

// Placed seals first, then the seam halves; showSigned relies on the first of these carrying the
// signature.
std::vector<document::Stamp> TFm_StampDocument::sealsToSave(int document) const {
    std::vector<document::Stamp> seals = stampsOf(document);
    const std::vector<document::Stamp> halves = tallyOf(document);
    seals.insert(seals.end(), halves.begin(), halves.end());
    return seals;
}

// Gathers the marks of pages first to last inclusive, searching each page once and then serving it
// from the cache.
std::vector<document::SealMark> TFm_StampDocument::marksOf(int document, int first, int last) {
    Opened& opened = documents_[static_cast<std::size_t>(document)];
    std::vector<document::SealMark> found;
    for (int page = first; page <= last; ++page) {
        std::optional<std::vector<document::SealMark>>& known =
            opened.marks[static_cast<std::size_t>(page)];
        // An empty optional means not yet searched; an empty list means searched and nothing
        // found.
        if (!known) {
            try {
                known = document::findSealMarks(opened.pdf->path(), opened.frames, page, page);
            } catch (const document::StampError&) {
                // A page whose text cannot be read has no marks to be found.
                known.emplace();
            }
        }
        // With pages 0 to 2 and page 1 unreadable, the result is the marks of pages 0 and 2, and
        // page 1 is never searched again.
        found.insert(found.end(), known->begin(), known->end());
    }
    return found;
}

void TFm_StampDocument::showMarks() {
    // The marks of the page shown, looked for as it comes into sight.
    const int page = view_->page();
    // Only the shown page is searched, so paging through a long document pays for each page once,
    // as it is seen.
    std::vector<document::SealMark> marks = marksOf(current_, page, page);
    view_->setMarks(std::move(marks));
}

void TFm_StampDocument::showTally() {
    view_->setTally(tallyOf(current_));
    binding_->setEnabled(tally_->isEnabled() && tally_->isChecked());
}

int TFm_StampDocument::placeOnMarks() {
    // Searches every page of every document, which can take a while on many documents.
    const WaitCursor waiting;
    int placed = 0;
    int marked = 0; // documents with a mark
    QStringList unmarked;
    for (int i = 0; i < documentCount(); ++i) {
        Opened& opened = documents_[static_cast<std::size_t>(i)];
        const std::vector<document::SealMark> marks =
            marksOf(i, 0, static_cast<int>(opened.frames.size()) - 1);
        if (marks.empty()) {
            unmarked << fileName(opened.pdf->path());
            continue;
        }
        ++marked;
        std::vector<document::Stamp> onMarks;
        for (const document::SealMark& mark : marks)
            onMarks.push_back({mark.page, mark.shown.center()});
        // The shown document's seals are placed through the view; the others are added to their
        // records, and only a document that actually gained a seal makes the window unsaved.
        if (i == current_)
            placed += view_->placeAll(onMarks);
        else if (const int added = addSeals(opened.stamps, onMarks, opened.frames, look_.size());
                 added > 0) {
            placed += added;
            saved_ = false;
        }
    }
    // Only new seals invalidate a signed save; a run that finds every mark already sealed leaves
    // it standing.
    if (placed > 0)
        forgetSignedSave();
    showMarks();
    // No marks anywhere gets a box instead of the status line, which is cleared so an older result
    // does not linger.
    if (marked == 0) {
        status_->clear();
        dialogs_.showInformation(
            documents_.size() > 1
                ? QStringLiteral("どの文書にも、印鑑を押す印 (㊞、(印)、印) が見つかりません。")
                : QStringLiteral("この文書には、印鑑を押す印 (㊞、(印)、印) が見つかりません。"));
        return 0;
    }
    QString said = placed > 0 ? QStringLiteral("印の位置 %1 か所に印鑑を置きました。").arg(placed)
                              : QStringLiteral("印の位置にはどれも印鑑が置かれています。");
    if (!unmarked.isEmpty())
        said += QStringLiteral("印が見つからない文書: %1").arg(unmarked.join(QStringLiteral("、")));
    status_->setText(said);
    // The status label's text changes without focus moving, so this tells assistive technology to
    // read the new result.
    QAccessibleEvent event(status_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    refresh();
    return placed;
}

void TFm_StampDocument::showPage(int page) {
    view_->setPage(page);
    area_->pageChanged();
    showMarks();
    refresh();
}

void TFm_StampDocument::refresh() {
    const int page = view_->page();
    // Pages are counted from 0 in the view and from 1 for the user: the first of three pages reads
    // 1 / 3.
    pageLabel_->setText(QStringLiteral("%1 / %2 ページ").arg(page + 1).arg(view_->pageCount()));
    previous_->setEnabled(page > 0);
    next_->setEnabled(page + 1 < view_->pageCount());
    remove_->setEnabled(view_->selected().has_value());
    const bool sealed = anySeal();
    // Both saves need something to put on paper, whether a placed seal or a seam half in any
    // document.
    save_->setEnabled(sealed);
    sign_->setEnabled(sealed);
}

bool TFm_StampDocument::anySeal() const {
    // Builds each document's seals in turn, stopping at the first one with any.
    for (int i = 0; i < documentCount(); ++i) {
        if (!sealsToSave(i).empty())
            return true;
    }
    return false;
}

void TFm_StampDocument::forgetSignedSave() {
    // What a signed save signed is no longer what the window shows once the seals change.
    if (signedBySave_.empty())
        return;
    signedBySave_.clear();
    showSigned();
}

void TFm_StampDocument::showSigned() {
    const Opened& shown = documents_[static_cast<std::size_t>(current_)];
    std::vector<document::SignedSeal> seals = shown.signedSeals;
    // For a document signed by a save in this window, the signed outline is added to those already
    // in the file.
    if (signedBySave_.count(current_) != 0) {
        // The first seal saved carries the signature.
        const QSizeF size = look_.size();
        const document::Stamp stamp = sealsToSave(current_).front();
        // The seal's box around its centre: a 15 by 15 seal centred at (10, 10) spans (2.5, 2.5)
        // to (17.5, 17.5), in the units of the look's size.
        const QRectF seal(stamp.centre - QPointF(size.width() / 2, size.height() / 2), size);
        const QSizeF page = shown.frames[static_cast<std::size_t>(stamp.page)].shownSize();
        // Clipped to the page so a seal hanging off the edge outlines only its part on paper.
        seals.push_back({stamp.page, seal.intersected(QRectF(QPointF(0, 0), page)), {}});
    }
    view_->setSignedSeals(std::move(seals));
}

bool TFm_StampDocument::save() {
    if (!anySeal()) {
        dialogs_.showError(QStringLiteral("印鑑が置かれていません。"));
        return false;
    }
    // Several documents are saved to a folder, a single one to a chosen file.
    return documents_.size() > 1 ? saveSeveral(nullptr) : saveOne(nullptr);
}

namespace {

// The password the user types in answer to `text`, or nothing when the user gave up.
std::optional<document::Secret> askSecret(Dialogs& dialogs, const QString& text) {
    // No answer means the user cancelled, which callers treat as giving up, not as an error.
    std::optional<QString> typed = dialogs.askPassword(text);
    if (!typed)
        return std::nullopt;
    return document::Secret::take(*typed);
}

QString pinQuestion(const QString& token) {
    return QStringLiteral("トークン「%1」の PIN を入力してください。").arg(token);
}

} // namespace

bool TFm_StampDocument::saveSigned() {
    if (!anySeal()) {
        dialogs_.showError(QStringLiteral("印鑑が置かれていません。"));
        return false;
    }
    // Set up before any PIN or password is asked for.
    document::keepSecretsInProcess();
    try {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        std::vector<SignerOffer> offers;
        for (const document::SigningCertificate& certificate :
             document::SigningIdentity::certificatesIn(database_, [this](const QString& token) {
                 return askSecret(dialogs_, pinQuestion(token));
             }))
            offers.push_back({certificate.nickname, certificate.signerName, certificate.issuerName,
                              certificate.notAfter,
                              now > certificate.notAfter || now < certificate.notBefore});
        // A certificate the database no longer offers is not chosen again by itself.
        SignerChoice initial = signer_;
        // A remembered signer the database no longer lists is cleared, so the chooser does not
        // preselect something it cannot show.
        if (!initial.nickname.isEmpty() &&
            std::none_of(offers.begin(), offers.end(), [&initial](const SignerOffer& offer) {
                return offer.nickname == initial.nickname;
            }))
            initial.nickname.clear();
        const std::optional<SignerChoice> choice =
            dialogs_.chooseSigner(offers, database_, initial);
        if (!choice)
            return false;
        // The choice is remembered before opening, so it is offered again next time even if
        // opening fails or is cancelled.
        signer_ = *choice;
        const std::unique_ptr<document::SigningIdentity> identity = openSigner(*choice);
        if (!identity)
            return false;
        // Checked again at opening, so a certificate that is not valid now fails with a SignError,
        // shown as an error, before anything is written.
        identity->requireValidAt(QDateTime::currentDateTimeUtc());
        const Signing signing{*identity, *choice};
        // Only SignError is caught here; other failures of the writes are reported by saveOne or
        // saveSeveral.
        return documents_.size() > 1 ? saveSeveral(&signing) : saveOne(&signing);
    } catch (const document::SignError& error) {
        dialogs_.showError(error.message());
        return false;
    }
}

std::unique_ptr<document::SigningIdentity>
TFm_StampDocument::openSigner(const SignerChoice& choice) {
    // A file-based identity needs its password; cancelling it returns no identity and nothing is
    // saved.
    if (!choice.pkcs12.isEmpty()) {
        const std::optional<document::Secret> password = askSecret(
            dialogs_,
            QStringLiteral("%1 のパスワードを入力してください。").arg(fileName(choice.pkcs12)));
        if (!password)
            return nullptr;
        const WaitCursor waiting;
        return document::SigningIdentity::fromPkcs12(choice.pkcs12, *password);
    }
    // Set by the PIN callback, to tell a cancelled PIN apart from a real opening failure.
    bool gaveUp = false;
    try {
        return document::SigningIdentity::fromDatabase(
            database_, choice.nickname, [this, &gaveUp](const QString& token) {
                std::optional<document::Secret> pin = askSecret(dialogs_, pinQuestion(token));
                gaveUp = !pin;
                return pin;
            });
    } catch (const document::SignError&) {
        // Giving up on the PIN is no error to report.
        if (gaveUp)
            return nullptr;
        // Any other failure goes on to saveSigned, which shows its message.
        throw;
    }
}

// Returns nothing on success and a message for the user on failure; a stop is rethrown so the
// caller abandons the whole save.
std::optional<QString> TFm_StampDocument::writeCopy(int document, const QString& path,
                                                    const Signing* signing) {
    const document::StampDocument& pdf = *documents_[static_cast<std::size_t>(document)].pdf;
    try {
        const std::vector<document::Stamp> seals = sealsToSave(document);
        const QByteArray update = signing ? pdf.signedUpdate(look_, seals, signing->identity,
                                                             {{},
                                                              signing->choice.reason,
                                                              signing->choice.location,
                                                              QDateTime::currentDateTime()})
                                          : pdf.update(look_, seals);
        // A stop signal gives the copy up: the program is ending.
        pdf.write(path, update,
                  [this] { return stopAsked_ ? stopAsked_() : stopsignals::received() != 0; });
        // Recorded only after a successful write, so showSigned outlines a signature that exists
        // on disk.
        if (signing)
            signedBySave_.insert(document);
    } catch (const document::StampStopped&) {
        // Caught first and passed on, before the general handlers below could turn it into a
        // message.
        throw;
    } catch (const document::StampError& error) {
        return error.message();
    } catch (const document::SignError& error) {
        return error.message();
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

bool TFm_StampDocument::saveOne(const Signing* signing) {
    const QString path = dialogs_.getSaveFileName(QStringLiteral("PDF ファイル (*.pdf)"),
                                                  document::stampedCopyPath(documentPath(0)));
    // An empty name means the user cancelled the save box.
    if (path.isEmpty())
        return false;
    // Asked only when the file is already there; declining saves nothing.
    if (output::isTaken(path) && !dialogs_.askQuestion(overwriteQuestion(path)))
        return false;
    try {
        const WaitCursor waiting;
        if (const std::optional<QString> failure = writeCopy(0, path, signing)) {
            dialogs_.showError(*failure);
            return false;
        }
    } catch (const document::StampStopped&) {
        // A stop ends the save quietly; the window stays unsaved.
        return false;
    }
    // Set only after a successful write, so a failed save still asks before closing.
    saved_ = true;
    if (signing) {
        showSigned();
        dialogs_.showInformation(
            QStringLiteral("%1 の電子署名を付けて、押印した文書を保存しました。\r\n")
                .arg(signing->identity.signerName()) +
            path);
    } else {
        dialogs_.showInformation(QStringLiteral("押印した文書を保存しました。\r\n") + path);
    }
    return true;
}

bool TFm_StampDocument::saveSeveral(const Signing* signing) {
    const QString folder = dialogs_.getFolder(QStringLiteral("保存先のフォルダー"),
                                              QFileInfo(documentPath(0)).absolutePath());
    // An empty folder means the user cancelled.
    if (folder.isEmpty())
        return false;
    // Each document with seals, to <name>_押印.pdf in the folder; two documents of one name (from
    // two folders) would write one file, and are not saved there.
    std::vector<std::pair<int, QString>> copies;
    QStringList unsealed;
    QStringList taken;
    std::map<QString, int> named;
    for (int i = 0; i < documentCount(); ++i) {
        // Documents with nothing to save are skipped and listed in the closing message.
        if (sealsToSave(i).empty()) {
            unsealed << fileName(documentPath(i));
            continue;
        }
        const QString copy =
            QDir(folder).filePath(fileName(document::stampedCopyPath(documentPath(i))));
        // Counts the documents per target file; any count above one is a clash.
        ++named[copy];
        copies.emplace_back(i, copy);
    }
    QStringList clashing;
    for (const auto& [copy, count] : named)
        if (count > 1)
            clashing << fileName(copy);
    // A clash stops the save before any file is written, so no copy overwrites another in one run.
    if (!clashing.isEmpty()) {
        dialogs_.showError(QStringLiteral("同じ名前の文書が複数あるため、同じフォルダーに保存でき"
                                          "ません。一つずつ開いて保存してください。\r\n") +
                           listed(clashing));
        return false;
    }
    for (const auto& [document, copy] : copies)
        if (output::isTaken(copy))
            taken << copy;
    // The existing files are asked about once, as one list, and declining saves none of them.
    if (!taken.isEmpty() && !dialogs_.askQuestion(overwriteQuestion(listed(taken))))
        return false;
    QStringList failures;
    int written = 0;
    {
        const WaitCursor waiting;
        for (const auto& [document, copy] : copies) {
            try {
                // A failed document does not stop the rest; each is tried and the failures are
                // reported together.
                if (const std::optional<QString> failure = writeCopy(document, copy, signing))
                    failures << fileName(documentPath(document)) + QStringLiteral(": ") + *failure;
                else
                    ++written;
            } catch (const document::StampStopped&) {
                // A stop abandons the remaining copies; those already written stay on disk.
                return false;
            }
        }
    }
    // With any failure the window stays unsaved, even though some copies were written.
    if (!failures.isEmpty()) {
        dialogs_.showError(
            QStringLiteral("%1 件の文書を保存できませんでした。\r\n").arg(failures.size()) +
            listed(failures));
        return false;
    }
    saved_ = true;
    QString said =
        signing
            ? QStringLiteral("%1 の電子署名を付けて、押印した文書を %2 件保存しました。\r\n%3")
                  .arg(signing->identity.signerName())
                  .arg(written)
                  .arg(folder)
            : QStringLiteral("押印した文書を %1 件保存しました。\r\n%2").arg(written).arg(folder);
    // The signed outline is redrawn only when the shown document was among those signed.
    if (signing)
        showSigned();
    if (!unsealed.isEmpty())
        said += QStringLiteral("\r\n印鑑のない文書は保存していません: ") +
                unsealed.join(QStringLiteral("、"));
    dialogs_.showInformation(said);
    return true;
}

void TFm_StampDocument::reject() {
    // Esc and the close button both come here; an unsaved window asks first, and declining keeps
    // it open.
    if (!saved_ && !dialogs_.askQuestion(
                       QStringLiteral("押印した文書を保存していません。保存せずに閉じますか?"), {}))
        return;
    QDialog::reject();
}
