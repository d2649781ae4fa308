// 文書に押印 where the paper asks for seals: on a form's marks with one command, as 契印 across the
// joins of pages, and on several documents opened and saved at once.
#include "DocumentWindow.h"
#include "ShownWindow.h"

#include "document/StampDocument.h"
#include "document/StampError.h"
#include "document/Tally.h"
#include "tests/support/StampedFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using Kind = RecordingDialogs::Kind;
using pdffixtures::Line;

// A form with two seal marks on its first page: ㊞ after a name, and 印 in full-width parentheses.
const std::vector<Line> FormLines = {{{100, 200}, QStringLiteral("氏名 山田太郎 ㊞")},
                                     {{100, 300}, QStringLiteral("担当者 （印）")},
                                     {{100, 400}, QStringLiteral("承認")}};

struct PaperWindow : DocumentWindowTest {
    // Alt+K, and the click it gives the check box, which a mnemonic shows for a moment first.
    void toggleTally() {
        // The state is read before the key because the mnemonic's click comes later; qWaitFor
        // stops on the change or on its time limit, and its result is ignored because the tests
        // check the box's state afterwards.
        const bool was = window->tallyBox()->isChecked();
        key(Qt::Key_K, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return window->tallyBox()->isChecked() != was; });
    }

    std::vector<document::PageFrame> framesOf(const QString& doc) {
        // The saved file is read by itself with StampDocument, so the expected 契印 is computed
        // apart from the window.
        const document::StampDocument pdf(doc);
        std::vector<document::PageFrame> frames;
        for (int page = 0; page < pdf.pageCount(); ++page)
            frames.push_back(pdf.frame(page));
        return frames;
    }
};

TEST_F(PaperWindow, TheMarksOfTheShownPageAreOutlinedAndOneCommandPlacesSealsOnThem) {
    const QString form = path(QStringLiteral("申請書.pdf"));
    // The form has two pages, each with the same two marks, as the four seals below show.
    pdffixtures::writeForm(form, FormLines, 2);
    open({form});
    // Both marks of the first page are found as it is shown, and a screen reader hears of them.
    ASSERT_EQ(view().marks().size(), 2u);
    EXPECT_TRUE(view().accessibleDescription().contains(QStringLiteral("印鑑を押す印 2 か所")))
        << view().accessibleDescription().toStdString();
    EXPECT_TRUE(view().stamps().empty());
    // This image from before the command shows the command's seals are drawn.
    const QImage before = view().grab().toImage();

    key(Qt::Key_M, Qt::ControlModifier);
    // A seal on each mark of both pages, centred on it.
    ASSERT_EQ(view().stamps().size(), 4u);
    // Each mark gets exactly one seal on its page, within 0.01 mm of the centre of the mark's
    // shown box.
    for (const document::SealMark& mark : view().marks()) {
        const auto on = std::count_if(
            view().stamps().begin(), view().stamps().end(), [&](const document::Stamp& s) {
                return s.page == mark.page && QLineF(s.centre, mark.shown.center()).length() < 0.01;
            });
        EXPECT_EQ(on, 1) << mark.text.toStdString();
    }
    EXPECT_EQ(std::count_if(view().stamps().begin(), view().stamps().end(),
                            [](const document::Stamp& s) { return s.page == 1; }),
              2);
    EXPECT_TRUE(window->status()->text().contains(QStringLiteral("4 か所")))
        << window->status()->text().toStdString();
    EXPECT_NE(view().grab().toImage(), before);

    // Once more: every mark has its seal already.
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(view().stamps().size(), 4u);
    EXPECT_TRUE(window->status()->text().contains(QStringLiteral("どれも印鑑が置かれています")));

    // The seals are saved as any other.
    const QString out = path(QStringLiteral("控え.pdf"));
    dialogs.queueSaveFileAnswer(out);
    key(Qt::Key_S, Qt::ControlModifier);
    // stampsOn counts the stamps saved on one page of the file.
    EXPECT_EQ(stampedfile::stampsOn(out, 0).size(), 2);
    EXPECT_EQ(stampedfile::stampsOn(out, 1).size(), 2);
}

TEST_F(PaperWindow, ADocumentWithoutMarksSaysSoAndPlacesNothing) {
    const QString form = path(QStringLiteral("白紙.pdf"));
    pdffixtures::writeForm(form, {{{100, 200}, QStringLiteral("氏名 山田太郎")}});
    open({form});
    EXPECT_TRUE(view().marks().empty());
    // A click on the marks button with no marks found places nothing and reports it in one
    // information dialog.
    window->marksButton()->click();
    EXPECT_TRUE(view().stamps().empty());
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Information);
    EXPECT_TRUE(dialogs.entries()[0].text.contains(QStringLiteral("見つかりません")));
    EXPECT_FALSE(window->saveButton()->isEnabled());
}

TEST_F(PaperWindow, TallyPutsHalvesAtEachJoinAsTheBindingHasThemAndSavesThem) {
    const QString contract = writeDocument(QStringLiteral("契約書.pdf"), 3);
    open({contract});
    EXPECT_TRUE(window->tallyBox()->isEnabled());
    // The binding list stays disabled until the tally box is checked.
    EXPECT_FALSE(window->bindingList()->isEnabled());
    EXPECT_FALSE(window->saveButton()->isEnabled());

    toggleTally();
    ASSERT_TRUE(window->tallyBox()->isChecked());
    EXPECT_TRUE(window->bindingList()->isEnabled());
    const std::vector<document::PageFrame> frames = framesOf(contract);
    // The window's 契印 must match what tallyStamps computes from the file's page frames for a left
    // binding.
    EXPECT_EQ(view().tally(), document::tallyStamps(frames, document::Binding::Left));
    EXPECT_TRUE(view().accessibleDescription().contains(QStringLiteral("契印あり")));

    // A 契印 alone is something to save.
    EXPECT_TRUE(window->saveButton()->isEnabled());

    // Index 1 of the binding list gives the right binding, whose stamps differ from the left.
    window->bindingList()->setCurrentIndex(1);
    EXPECT_EQ(view().tally(), document::tallyStamps(frames, document::Binding::Right));
    EXPECT_NE(view().tally(), document::tallyStamps(frames, document::Binding::Left));

    const QString out = path(QStringLiteral("契約書_押印.pdf"));
    dialogs.queueSaveFileAnswer(out);
    key(Qt::Key_S, Qt::ControlModifier);
    // A half on each side of each join: one on the first and the last page, two on the middle.
    EXPECT_EQ(stampedfile::stampsOn(out, 0).size(), 1);
    EXPECT_EQ(stampedfile::stampsOn(out, 1).size(), 2);
    EXPECT_EQ(stampedfile::stampsOn(out, 2).size(), 1);

    // Off again, nothing is left to save.
    toggleTally();
    EXPECT_TRUE(view().tally().empty());
    EXPECT_FALSE(window->saveButton()->isEnabled());
}

TEST_F(PaperWindow, ADocumentOfOnePageHasNoTally) {
    open({writeDocument(QStringLiteral("一枚.pdf"), 1)});
    // A one-page document has no join, so the box is disabled and its tooltip asks for two pages
    // or more.
    EXPECT_FALSE(window->tallyBox()->isEnabled());
    EXPECT_TRUE(window->tallyBox()->toolTip().contains(QStringLiteral("2 ページ以上")));
}

TEST_F(PaperWindow, SeveralDocumentsKeepTheirOwnSealsAndAreSavedIntoOneFolder) {
    const QString first = writeDocument(QStringLiteral("見積書.pdf"), 2);
    const QString second = writeDocument(QStringLiteral("請求書.pdf"), 1);
    const QString third = writeDocument(QStringLiteral("納品書.pdf"), 1);
    open({first, second, third});
    ASSERT_EQ(window->documentCount(), 3);
    ASSERT_TRUE(window->documentList()->isVisible());
    EXPECT_EQ(window->documentList()->count(), 3);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("文書に押印 - 見積書.pdf"));

    key(Qt::Key_Insert);
    // Ctrl+PageDown moves to the next document; each document keeps its own seals.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->currentDocument(), 1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("文書に押印 - 請求書.pdf"));
    EXPECT_TRUE(view().stamps().empty());
    key(Qt::Key_Insert);
    key(Qt::Key_Right, Qt::ShiftModifier);
    const std::vector<document::Stamp> secondSeals = view().stamps();
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->currentDocument(), 0);
    EXPECT_EQ(view().stamps().size(), 1u);
    // stampsOf reads a document's seals without showing it.
    EXPECT_EQ(window->stampsOf(1), secondSeals);
    EXPECT_TRUE(window->stampsOf(2).empty());

    const QString folder = path(QStringLiteral("押印済み"));
    ASSERT_TRUE(QDir().mkpath(folder));
    dialogs.queueFolderAnswer(folder);
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Folder);
    // The folder dialog starts in the documents' folder.
    EXPECT_EQ(dialogs.entries()[0].folder, dir.path());
    EXPECT_EQ(dialogs.entries()[1].kind, Kind::Information);
    // The report counts two saved files and names the document with no seal, which is left out.
    EXPECT_TRUE(dialogs.entries()[1].text.contains(QStringLiteral("2 件")));
    EXPECT_TRUE(dialogs.entries()[1].text.contains(QStringLiteral("納品書.pdf")));
    const QDir out(folder);
    // Only the two documents with seals are written, each named with _押印 added.
    EXPECT_EQ(out.entryList(QDir::Files),
              (QStringList{QStringLiteral("見積書_押印.pdf"), QStringLiteral("請求書_押印.pdf")}));
    EXPECT_TRUE(testfiles::contentsOf(out.filePath(QStringLiteral("請求書_押印.pdf")))
                    .startsWith(testfiles::contentsOf(second)));
    EXPECT_EQ(stampedfile::stampsOn(out.filePath(QStringLiteral("見積書_押印.pdf")), 0).size(), 1);
    EXPECT_EQ(stampedfile::stampsOn(out.filePath(QStringLiteral("請求書_押印.pdf")), 0).size(), 1);

    // Saved again, the copies there are replaced only when the user says so, asked once for all.
    const QByteArray kept = testfiles::contentsOf(out.filePath(QStringLiteral("見積書_押印.pdf")));
    // The added seal makes the first document unsaved again, so there is something to save.
    key(Qt::Key_Insert);
    dialogs.clear();
    dialogs.queueFolderAnswer(folder);
    dialogs.queueQuestionAnswer(false);
    key(Qt::Key_S, Qt::ControlModifier);
    // One question lists both existing copies; answered no, nothing is written and no report
    // follows.
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[1].kind, Kind::Question);
    EXPECT_TRUE(dialogs.entries()[1].text.contains(QStringLiteral("見積書_押印.pdf")));
    EXPECT_TRUE(dialogs.entries()[1].text.contains(QStringLiteral("請求書_押印.pdf")));
    EXPECT_EQ(testfiles::contentsOf(out.filePath(QStringLiteral("見積書_押印.pdf"))), kept);
}

TEST_F(PaperWindow, MarksArePlacedOnEveryDocumentOpenAndThoseWithoutAreNamed) {
    const QString marked = path(QStringLiteral("申請書.pdf"));
    pdffixtures::writeForm(marked, FormLines);
    const QString plain = writeDocument(QStringLiteral("別紙.pdf"), 1);
    const QString another = path(QStringLiteral("届出書.pdf"));
    pdffixtures::writeForm(another, {FormLines[0]});
    open({plain, marked, another});
    // Ctrl+M places seals on the marks of every open document: 0 + 2 + 1 gives 3, and the document
    // without marks is named in the status line, not in a dialog.
    key(Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(window->stampsOf(0).empty());
    EXPECT_EQ(window->stampsOf(1).size(), 2u);
    EXPECT_EQ(window->stampsOf(2).size(), 1u);
    EXPECT_TRUE(window->status()->text().contains(QStringLiteral("3 か所")))
        << window->status()->text().toStdString();
    EXPECT_TRUE(window->status()->text().contains(QStringLiteral("別紙.pdf")));
    EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(PaperWindow, TwoDocumentsOfOneNameAreNotSavedIntoOneFolder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b")));
    const QString one = writeDocument(QStringLiteral("a/請求書.pdf"), 1);
    const QString other = writeDocument(QStringLiteral("b/請求書.pdf"), 1);
    open({one, other});
    key(Qt::Key_Insert);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    key(Qt::Key_Insert);
    dialogs.queueFolderAnswer(dir.path());
    // Both documents would become 請求書_押印.pdf in one folder, so the save fails with an error naming
    // that file, and nothing is written.
    EXPECT_FALSE(window->save());
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[1].kind, Kind::Error);
    EXPECT_TRUE(dialogs.entries()[1].text.contains(QStringLiteral("請求書_押印.pdf")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("請求書_押印.pdf"))));
}

TEST_F(PaperWindow, DocumentsThatCannotBeStampedAreLeftOutAndNamed) {
    const QString good = writeDocument(QStringLiteral("良い.pdf"), 1);
    const QString damaged = path(QStringLiteral("壊れた.pdf"));
    testfiles::writeBytes(damaged, "%PDF-1.4\n1 0 obj\n");
    open({damaged, good});
    // The damaged file is left out and the good one stays open.
    EXPECT_EQ(window->documentCount(), 1);
    EXPECT_EQ(window->documentPath(0), good);
    ASSERT_EQ(window->refused().size(), 1);
    // Each refusal reads as the file name, a colon and a space, then the reason.
    EXPECT_TRUE(window->refused()[0].startsWith(QStringLiteral("壊れた.pdf: ")));
    // One document left: no list of documents.
    EXPECT_FALSE(window->documentList()->isVisible());
    window.reset();
    // When no document can be opened, opening throws StampError.
    EXPECT_THROW(open({damaged}), document::StampError);
}

struct MainWindowDocuments : ShownWindow {};

TEST_F(MainWindowDocuments, SeveralDocumentsChosenOpenTogetherAndThoseRefusedAreNamed) {
    form.Edt_Name->setText(QStringLiteral("佐藤"));
    const QString one = lists.filePath(QStringLiteral("一.pdf"));
    const QString two = lists.filePath(QStringLiteral("二.pdf"));
    const QString damaged = lists.filePath(QStringLiteral("壊れた.pdf"));
    testfiles::writeBytes(one, pdffixtures::document({{}}, pdffixtures::Xref::Table));
    testfiles::writeBytes(two, pdffixtures::document({{}, {}}, pdffixtures::Xref::Stream));
    testfiles::writeBytes(damaged, "%PDF-1.4\n1 0 obj\n");
    // Three files are chosen; the damaged one is refused, so the window opens with two.
    dialogs.queueOpenFilesAnswer({one, damaged, two});
    int documents = 0;
    // As in the single-file test, this timer runs inside the modal window's loop, reads the
    // document count and closes the window.
    QTimer::singleShot(0, [&] {
        auto* stamping = qobject_cast<TFm_StampDocument*>(QApplication::activeModalWidget());
        if (!stamping)
            return;
        documents = stamping->documentCount();
        stamping->reject();
    });
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(documents, 2);
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::OpenFiles);
    // The second entry is the error naming the refused file.
    EXPECT_EQ(dialogs.entries()[1].kind, Kind::Error);
    EXPECT_TRUE(dialogs.entries()[1].text.contains(QStringLiteral("壊れた.pdf")));
}

} // namespace
