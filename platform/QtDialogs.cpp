/*
 * Builds Qt message boxes and Qt's own (non-native) file dialogs with Japanese titles and texts.
 * QtDialogs runs each one modally over m_parent and turns the answer into a return value. The
 * factories return owned boxes and dialogs. The question and choice boxes are built by adjusting
 * the box that makeMessageBox makes. Every file dialog goes through speakJapanese, which installs
 * the icon provider and the date proxy before widenColumns measures, because widenColumns asks the
 * provider for a folder's type.
 */
#include "platform/QtDialogs.h"

#include "platform/AppTitle.h"
#include "platform/JapaneseFileDates.h"
#include "platform/JapaneseFileTypes.h"
#include "platform/SignerDialog.h"

#include <QAbstractFileIconProvider>
#include <QColorDialog>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPushButton>
#include <QStringList>
#include <QTime>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace {

// The property of a choice box's button that holds the index of its choice.
const char* const ChoiceProperty = "inkanChoice";

// Each "\r\n" pair becomes a single "\n"; a lone "\r" is kept as it is.
QString withLineFeeds(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(BoxKind kind, const QString& text, QWidget* parent,
                                            const QString& details) {
    // Plain keeps NoIcon and shows no icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    switch (kind) {
    case BoxKind::Error:
        icon = QMessageBox::Critical;
        title = QStringLiteral("エラー");
        break;
    case BoxKind::Information:
        icon = QMessageBox::Information;
        title = QStringLiteral("情報");
        break;
    case BoxKind::Plain:
        title = applicationTitle();
        break;
    case BoxKind::DefaultError:
        icon = QMessageBox::Critical;
        title = applicationTitle();
        break;
    }
    // The text is set only after the plain format, so text that looks like markup is shown exactly
    // as written.
    auto box = std::make_unique<QMessageBox>(icon, title, QString(), QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(withLineFeeds(text));
    if (!details.isEmpty()) {
        box->setInformativeText(withLineFeeds(details));
        // QMessageBox offers no setter for the informative label's format, so the label is found
        // by its object name. If it is not found, the label keeps its default format.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    return box;
}

std::unique_ptr<QMessageBox> makeActionBox(const QString& text, const QString& action,
                                           QWidget* parent) {
    // The action button sits beside Ok. Ok stays the default and the Escape button, so only a
    // click on the action button chooses it.
    auto box = makeMessageBox(BoxKind::Information, text, parent);
    box->addButton(action, QMessageBox::ActionRole);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Ok);
    return box;
}

std::unique_ptr<QMessageBox> makeQuestionBox(const QString& text, QWidget* parent,
                                             const QString& details) {
    auto box = makeMessageBox(BoxKind::Information, text, parent, details);
    // Starts from an Information box and then overrides its icon, title and buttons.
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(QStringLiteral("確認"));
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Japanese whether Qt's texts are installed or not, with their keys.
    box->button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box->button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    // With No as both default and Escape button, pressing Enter or Escape without a choice answers
    // no.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

std::unique_ptr<QMessageBox> makeChoiceBox(const QString& text, const QStringList& choices,
                                           int defaultChoice, QWidget* parent,
                                           const QString& details) {
    auto box = makeQuestionBox(text, parent, details);
    // Removes the Yes and No buttons that makeQuestionBox added; only the choices remain.
    box->setStandardButtons(QMessageBox::NoButton);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The last choice gives the question up; the others answer it.
        QPushButton* button =
            box->addButton(choices[i], i + 1 == choices.size() ? QMessageBox::RejectRole
                                                               : QMessageBox::AcceptRole);
        // askChoice reads this index back from the clicked button. For {A, B, Cancel}, A and B
        // accept and Cancel rejects and is the Escape button. A defaultChoice outside 0..2 leaves
        // no default set here.
        button->setProperty(ChoiceProperty, static_cast<int>(i));
        if (i == defaultChoice)
            box->setDefaultButton(button);
        if (i + 1 == choices.size())
            box->setEscapeButton(button);
    }
    return box;
}

namespace {

// The widest of `texts` in `font`, with room for the view's margins on either side.
int widthFor(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // One average character width is added on each side for the view's margins.
    return widest + 2 * metrics.averageCharWidth();
}

// The toolkit sizes the detail view's columns (size, type, date) for English texts; in Japanese
// their headings and the types of name lists and documents are wider. Each is made as wide as its
// heading and the widest text it shows for a folder of name lists or documents, and the name
// takes what is left, so that the date is never cut off at the dialog's edge.
void widenColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    const QMimeDatabase types;
    // A time whose month, day, hour and minute all take two digits, used as the date text to
    // measure.
    const QDateTime latest(QDate(2000, 12, 28), QTime(23, 59, 58));
    // shown[i] holds the texts measured for header column i + 1: size, type and date.
    const QStringList shown[] = {
        {QLocale::system().formattedDataSize(999'999'999)},
        {types.mimeTypeForName(QStringLiteral("text/plain")).comment(),
         types.mimeTypeForName(QStringLiteral("application/pdf")).comment(),
         // A folder's type, as the dialog names the one it shows.
         dialog.iconProvider()
             ? dialog.iconProvider()->type(QFileInfo(dialog.directory().absolutePath()))
             : QString()},
        {JapaneseFileDates::shownTime(latest)},
    };
    // Column 0 is the name. Columns the header does not have are skipped.
    for (int column = 1; column <= 3 && column < header->count(); ++column) {
        const int wanted =
            std::max(header->sectionSizeHint(column), widthFor(view->font(), shown[column - 1]));
        // Columns are only ever widened, never narrowed below what the toolkit gave them.
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
    // The last column (the date) no longer takes the spare width; the name column stretches
    // instead.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// What both file dialogs show in Japanese beyond Qt's own texts: the types of files and folders,
// and the times files were last changed, in columns wide enough for them.
void speakJapanese(QFileDialog& dialog) {
    // Both objects are children of the dialog and are deleted with it.
    dialog.setIconProvider(new JapaneseFileTypes(&dialog));
    dialog.setProxyModel(new JapaneseFileDates(&dialog));
    widenColumns(dialog);
}

} // namespace

std::unique_ptr<QFileDialog> makeOpenFileDialog(const QString& filter, const QString& folder,
                                                QWidget* parent, bool several) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), folder, filter);
    // Only Qt's own dialog has the tree view, proxy model and icon provider that speakJapanese
    // changes.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // With `several`, the user may pick more than one existing file.
    dialog->setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    speakJapanese(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> makeFolderDialog(const QString& title, const QString& folder,
                                              QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    speakJapanese(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> makeSaveFileDialog(const QString& filter, const QString& suggested,
                                                QWidget* parent) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), suggested, filter);
    // An existing file name is accepted without an overwrite question.
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                       QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    speakJapanese(*dialog);
    // `suggested` also serves as the starting directory. selectFile puts it in the file name box.
    dialog->selectFile(suggested);
    return dialog;
}

void QtDialogs::show(BoxKind kind, const QString& text, const QString& details) {
    // The temporary box lives until the end of this statement, so it is destroyed right after exec
    // returns.
    makeMessageBox(kind, text, m_parent, details)->exec();
}

void QtDialogs::showError(const QString& text) {
    show(BoxKind::Error, text);
}

void QtDialogs::showInformation(const QString& text) {
    show(BoxKind::Information, text);
}

bool QtDialogs::showInformationWithAction(const QString& text, const QString& action) {
    const auto box = makeActionBox(text, action, m_parent);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    // A box closed without a button gives no clicked button, which counts as not choosing the
    // action.
    return clicked && box->buttonRole(clicked) == QMessageBox::ActionRole;
}

bool QtDialogs::askQuestion(const QString& text, const QString& details) {
    // exec returns the standard button pressed. Escape and closing the window press No.
    return makeQuestionBox(text, m_parent, details)->exec() == QMessageBox::Yes;
}

int QtDialogs::askChoice(const QString& text, const QStringList& choices, int defaultChoice,
                         const QString& details) {
    const auto box = makeChoiceBox(text, choices, defaultChoice, m_parent, details);
    box->exec();
    // Closed without a button: the last choice, as Escape.
    const QAbstractButton* clicked = box->clickedButton();
    // For three choices, closing the window returns 2, the same index Escape gives.
    return clicked ? clicked->property(ChoiceProperty).toInt()
                   : static_cast<int>(choices.size()) - 1;
}

void QtDialogs::showPlain(const QString& text, const QString& details) {
    show(BoxKind::Plain, text, details);
}

void QtDialogs::showDefaultError(const QString& text) {
    show(BoxKind::DefaultError, text);
}

QString QtDialogs::getOpenFileName(const QString& filter, const QString& folder) {
    const auto dialog = makeOpenFileDialog(filter, folder, m_parent);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    // value(0) returns an empty string if the list comes back empty.
    return dialog->selectedFiles().value(0);
}

QStringList QtDialogs::getOpenFileNames(const QString& filter, const QString& folder) {
    const auto dialog = makeOpenFileDialog(filter, folder, m_parent, true);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

QString QtDialogs::getFolder(const QString& title, const QString& folder) {
    const auto dialog = makeFolderDialog(title, folder, m_parent);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

std::optional<QString> QtDialogs::askPassword(const QString& text) {
    PasswordDialog dialog(text, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // nullopt marks cancelling, which is kept apart from an accepted empty password.
    return dialog.take();
}

std::optional<SignerChoice> QtDialogs::chooseSigner(const std::vector<SignerOffer>& offers,
                                                    const QString& database,
                                                    const SignerChoice& initial) {
    SignerDialog dialog(
        offers, database, initial,
        [this](const QString& file) {
            const auto chooser = makeOpenFileDialog(
                QStringLiteral("PKCS#12 ファイル (*.p12 *.pfx)"),
                file.isEmpty() ? QDir::homePath() : QFileInfo(file).absolutePath(), m_parent);
            if (chooser->exec() != QDialog::Accepted)
                return QString();
            return chooser->selectedFiles().value(0);
        },
        m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

QString QtDialogs::getSaveFileName(const QString& filter, const QString& suggested) {
    const auto dialog = makeSaveFileDialog(filter, suggested, m_parent);
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

QColor QtDialogs::getColor(const QColor& initial, const QString& title) {
    // Qt's own dialog, in the program's language whatever the desktop's would speak.
    return QColorDialog::getColor(initial, m_parent, title, QColorDialog::DontUseNativeDialog);
}

bool QtDialogs::openUrl(const QUrl& url) {
    // Returns whether the desktop reported that it opened the URL.
    return QDesktopServices::openUrl(url);
}
