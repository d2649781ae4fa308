// 文書に押印: the window that places the seal on a PDF's pages and saves the stamped copy, and the
// main window's command that opens it.
#include "DocumentWindow.h"
#include "ShownWindow.h"

#include "app/FmStampDocument.h"
#include "app/StampPageArea.h"
#include "app/StampPageView.h"
#include "document/StampError.h"
#include "seal/SealRenderer.h"
#include "tests/support/AccessibilityRecorder.h"
#include "tests/support/PdfFixtures.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using Kind = RecordingDialogs::Kind;

struct StampWindow : testing::Test {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    // Members are built in the order they are declared, so dir must stay above doc, whose
    // initialiser calls dir.filePath.
    QString doc = dir.filePath(QStringLiteral("請求書.pdf"));
    std::unique_ptr<TFm_StampDocument> window;

    StampWindow() {
        // The two-page fixture has an A4 page turned on its side first (842 × 595 points, 297 ×
        // 210 mm, as the keyboard test reckons) and an upright page second, as the fit test relies
        // on.
        testfiles::writeBytes(
            doc, pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Table));
        // The window is built only after the file is on disk, because building it reads the
        // document; a file that cannot be stamped makes the constructor throw
        // document::StampError, as StampWindowOpening shows.
        window = std::make_unique<TFm_StampDocument>(dialogs, doc, sealOf(QStringLiteral("山田")));
        // A fixed size keeps the page scale and the whole-page and fit-width layouts the same from
        // run to run.
        window->resize(700, 800);
        window->show();
        // The window is made active so the keyboard focus is inside it; key() sends its keys to
        // whatever widget has the focus.
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
    }

    StampPageView& view() { return *window->view(); }

    // Converts a point on the page in millimetres to a pixel on the control; toPoint rounds, so a
    // click can land up to half a pixel off, which is why the tests allow about a pixel.
    QPoint at(const QPointF& millimetres) { return view().toControl(millimetres).toPoint(); }

    // Keys go to the focused widget rather than to the view, so shortcuts are exercised as a user
    // would reach them.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    // Returns the view's list at the moment of the call, so each use after a key or click sees the
    // current seals.
    std::vector<document::Stamp> stamps() { return view().stamps(); }
};

TEST_F(StampWindow, AClickPlacesTheSealAtThePointerOnTheShownPage) {
    // Before any seal is placed, the label shows the first of two pages and there is nothing to
    // save.
    EXPECT_EQ(window->pageLabel()->text(), QStringLiteral("1 / 2 ページ"));
    EXPECT_FALSE(window->saveButton()->isEnabled());
    const QPointF wanted(60, 80);
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at(wanted));
    ASSERT_EQ(stamps().size(), 1u);
    EXPECT_EQ(stamps()[0].page, 0);
    // Within a pixel of the pointer.
    const double pixel = 1 / view().pixelsPerMillimetre();
    EXPECT_NEAR(stamps()[0].centre.x(), wanted.x(), pixel);
    EXPECT_NEAR(stamps()[0].centre.y(), wanted.y(), pixel);
    EXPECT_TRUE(window->saveButton()->isEnabled());
    EXPECT_TRUE(window->removeButton()->isEnabled());
}

TEST_F(StampWindow, TheSealIsShownAtItsTrueSizeInProportion) {
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at({60, 80}));
    const QImage shown = view().grab().toImage();
    // The red ink's box on the control, in millimetres of the page.
    int top = shown.height(), bottom = -1, left = shown.width(), right = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            // Any red: at this scale the oval's line is thinner than a pixel.
            if (qRed(p) - qGreen(p) > 40 && qRed(p) - qBlue(p) > 40) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    ASSERT_GE(bottom, 0);
    // The grabbed image may be at the screen's device pixel ratio, so image pixels per millimetre
    // are the control's scale times that ratio; for example, 2 px/mm at ratio 2 gives 4.
    const double perMm = view().pixelsPerMillimetre() * shown.devicePixelRatio();
    const QSizeF size = sealOf(QStringLiteral("山田")).size();
    // The bounds are inclusive, hence the +1; two image pixels of slack cover antialiasing at the
    // ink's edge.
    EXPECT_NEAR((bottom + 1 - top) / perMm, size.height(), 2 / perMm);
    EXPECT_NEAR((right + 1 - left) / perMm, size.width(), 2 / perMm);
}

// A page whose unit is two points is shown at its true size: an A4 page of half the numbers is
// A4, and a seal of 12 mm takes 12/297 of its height.
TEST(StampWindowUnits, APagesUserUnitIsShownAtItsTrueSize) {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    const QString doc = dir.filePath(QStringLiteral("図面.pdf"));
    // A MediaBox of 297.64 × 420.94 with UserUnit 2 gives 595.28 × 841.88 points, that is 210 ×
    // 297 mm.
    testfiles::writeBytes(
        doc, pdffixtures::fromObjects(
                 {{1, "<</Type/Catalog/Pages 2 0 R>>"},
                  {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                  {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 297.64 420.94]/UserUnit 2"
                      "/Contents 4 0 R>>"},
                  {4, pdffixtures::stream("0 0 1 RG 30 30 m 200 300 l S")}}));
    TFm_StampDocument window(dialogs, doc, sealOf(QStringLiteral("山田")));
    window.resize(700, 800);
    window.show();
    StampPageView& view = *window.view();
    const QRectF page = view.pageRect();
    // 210/297 is about 0.707, the upright A4 proportion.
    EXPECT_NEAR(page.width() / page.height(), 210.0 / 297, 0.005);
    EXPECT_NEAR(page.height() / view.pixelsPerMillimetre(), 297, 0.01);
    // The default place is 20 mm in from the page's bottom edge, as the last check here measures.
    ASSERT_TRUE(view.placeAtDefault());
    const QRectF seal = view.sealRect(view.stamps().front());
    EXPECT_NEAR(seal.height() / page.height(), 12.0 / 297, 0.001);
    EXPECT_NEAR((page.bottom() - seal.center().y()) / view.pixelsPerMillimetre(), 20, 0.01);
}

TEST_F(StampWindow, ASealIsDraggedAndStaysOnThePage) {
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at({60, 80}));
    const QPointF before = stamps()[0].centre;
    // Pressing on the seal's centre grabs it; the move and release carry it 30 mm right and 20 mm
    // up, since y grows down the page.
    QTest::mousePress(&view(), Qt::LeftButton, {}, at(before));
    QTest::mouseMove(&view(), at(before + QPointF(30, -20)));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, at(before + QPointF(30, -20)));
    ASSERT_EQ(stamps().size(), 1u);
    const double pixel = 1 / view().pixelsPerMillimetre();
    // Press and release points are each rounded to a pixel, so two pixels of slack are allowed.
    EXPECT_NEAR(stamps()[0].centre.x(), before.x() + 30, 2 * pixel);
    EXPECT_NEAR(stamps()[0].centre.y(), before.y() - 20, 2 * pixel);
    // Dragged far off the page, it stops at the edge.
    QTest::mousePress(&view(), Qt::LeftButton, {}, at(stamps()[0].centre));
    // (QTest takes a null point for the control's centre.)
    QTest::mouseMove(&view(), QPoint(1, 1));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, QPoint(1, 1));
    const QSizeF seal = sealOf(QStringLiteral("山田")).size();
    // The seal is held wholly on the page, so its centre stops half its size in from the corner;
    // for a seal 12 mm high, y ends at 6.
    EXPECT_NEAR(stamps()[0].centre.x(), seal.width() / 2, 1e-9);
    EXPECT_NEAR(stamps()[0].centre.y(), seal.height() / 2, 1e-9);
}

TEST_F(StampWindow, TheKeyboardPlacesMovesRemovesAndTurnsPages) {
    key(Qt::Key_Insert);
    ASSERT_EQ(stamps().size(), 1u);
    // 20 mm in from the bottom-right corner of the page as shown (A4 turned: 297 × 210 mm).
    EXPECT_NEAR(stamps()[0].centre.x(), 842 / (72 / 25.4) - 20, 1e-6);
    EXPECT_NEAR(stamps()[0].centre.y(), 595 / (72 / 25.4) - 20, 1e-6);
    const QPointF placed = stamps()[0].centre;
    // An arrow moves the selected seal 1 mm, and Shift with an arrow moves it 10 mm; Up lowers y.
    key(Qt::Key_Left);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_NEAR(stamps()[0].centre.x(), placed.x() - 1, 1e-9);
    EXPECT_NEAR(stamps()[0].centre.y(), placed.y() - 10, 1e-9);
    // PageDown turns to the second and last page, so the next-page button is disabled.
    key(Qt::Key_PageDown);
    EXPECT_EQ(view().page(), 1);
    EXPECT_EQ(window->pageLabel()->text(), QStringLiteral("2 / 2 ページ"));
    EXPECT_FALSE(window->nextButton()->isEnabled());
    // The seal placed on the second page becomes the selected one, so Delete removes it and leaves
    // the first page's seal.
    key(Qt::Key_Insert);
    EXPECT_EQ(stamps().size(), 2u);
    EXPECT_EQ(stamps()[1].page, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(stamps().size(), 1u);
    key(Qt::Key_PageUp);
    EXPECT_EQ(view().page(), 0);
    // Space selects the page's seal again, and Delete removes it.
    key(Qt::Key_Space);
    ASSERT_TRUE(view().selected());
    key(Qt::Key_Delete);
    EXPECT_TRUE(stamps().empty());
}

// The arrows move the selected seal wherever the keyboard is in the window, a button included,
// and leave the focus where it was.
TEST_F(StampWindow, TheArrowsMoveTheSealWhereverTheFocusIs) {
    key(Qt::Key_Insert);
    ASSERT_EQ(stamps().size(), 1u);
    // From the top-left corner, where the seal can move every way.
    view().moveSelected({-1000, -1000});
    view().moveSelected({30, 30});
    // Each of these widgets takes the focus in turn: the arrows must still move the seal and must
    // not move the focus away from the widget.
    for (QWidget* holder :
         std::initializer_list<QWidget*>{window->placeButton(), window->removeButton(),
                                         window->saveButton(), window->nextButton(), &view()}) {
        // Failures are labelled with the widget's accessible name, or its object name when that is
        // empty.
        SCOPED_TRACE(holder->accessibleName().isEmpty() ? holder->objectName().toStdString()
                                                        : holder->accessibleName().toStdString());
        holder->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), holder);
        const QPointF before = stamps()[0].centre;
        key(Qt::Key_Right);
        key(Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_NEAR(stamps()[0].centre.x(), before.x() + 1, 1e-9);
        EXPECT_NEAR(stamps()[0].centre.y(), before.y() + 10, 1e-9);
        key(Qt::Key_Left);
        key(Qt::Key_Up, Qt::ShiftModifier);
        // The moves there and back are whole steps away from any edge, so the centre returns
        // exactly to where it was.
        EXPECT_EQ(stamps()[0].centre, before);
        EXPECT_EQ(QApplication::focusWidget(), holder);
    }
}

// Reached with Tab, the page shows that it has the keyboard: a frame in the highlight colour
// round it, gone when the focus leaves.
TEST_F(StampWindow, ThePageShowsAFrameWhileItHasTheKeyboard) {
    window->placeButton()->setFocus(Qt::OtherFocusReason);
    // Tab is pressed at most ten times, so a page that never takes the focus fails the assertion
    // below instead of looping forever.
    for (int tabs = 0; tabs < 10 && !view().hasFocus(); ++tabs)
        key(Qt::Key_Tab);
    ASSERT_TRUE(view().hasFocus()) << "Tab reaches the page";
    const QRgb highlight = view().palette().highlight().color().rgb();
    const auto edges = [this] {
        const QImage shown = view().grab().toImage();
        // The samples are taken one logical pixel in from the middle of each edge (ratio image
        // pixels), where the frame is drawn.
        const int ratio = static_cast<int>(shown.devicePixelRatio());
        return std::vector<QRgb>{shown.pixel(ratio, shown.height() / 2),
                                 shown.pixel(shown.width() / 2, ratio),
                                 shown.pixel(shown.width() - 1 - ratio, shown.height() / 2),
                                 shown.pixel(shown.width() / 2, shown.height() - 1 - ratio)};
    };
    for (const QRgb edge : edges())
        EXPECT_EQ(edge & 0xFFFFFF, highlight & 0xFFFFFF);
    window->placeButton()->setFocus(Qt::OtherFocusReason);
    // Once the focus leaves the page, none of the four edge samples has the highlight colour.
    for (const QRgb edge : edges())
        EXPECT_NE(edge & 0xFFFFFF, highlight & 0xFFFFFF);
}

// Ctrl+2 fits the page's width, scrolled up and down with the seal kept in sight; Ctrl+0 shows
// the whole page again.
TEST_F(StampWindow, ThePageIsShownWholeOrAsWideAsTheWindow) {
    QWidget* port = window->pageArea()->viewport();
    EXPECT_EQ(window->fitList()->currentText(), QStringLiteral("ページ全体"));
    // In whole-page mode the control fills the viewport exactly and the page fits inside it.
    const auto wholePageInSight = [&] {
        EXPECT_EQ(view().size(), port->size());
        EXPECT_TRUE(QRectF(view().rect()).contains(view().pageRect()));
    };
    wholePageInSight();
    // The second page stands upright: as wide as the window, it is higher than the window.
    key(Qt::Key_PageDown);
    key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(window->fitList()->currentText(), QStringLiteral("幅に合わせる"));
    EXPECT_EQ(view().width(), port->width());
    // In fit-width mode the page is drawn 24 pixels narrower than the viewport, within a pixel.
    EXPECT_NEAR(view().pageRect().width(), port->width() - 24, 1);
    // The upright page is then taller than the viewport, so the area scrolls.
    EXPECT_GT(view().height(), port->height());
    // A seal placed at the bottom is scrolled into sight.
    key(Qt::Key_Insert);
    ASSERT_EQ(stamps().size(), 1u);
    // toAlignedRect rounds outward, so the seal counts as in sight only if every pixel it touches
    // is visible.
    const QRect seal = view().sealRect(stamps()[0]).toAlignedRect();
    // visibleRegion is the part of the control that the scroll area leaves unclipped.
    EXPECT_TRUE(view().visibleRegion().boundingRect().contains(seal));
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window->fitList()->currentText(), QStringLiteral("ページ全体"));
    wholePageInSight();
}

TEST_F(StampWindow, AnUnsignedDocumentSaysNothingOfSignatures) {
    ASSERT_NE(window->signatureNote(), nullptr);
    // isVisibleTo checks the note against the window itself, whatever the window's own shown
    // state.
    EXPECT_FALSE(window->signatureNote()->isVisibleTo(window.get()));
}

// A signed document says so, and what stamping does to its signature.
TEST(StampWindowSigned, ASignedDocumentSaysItIsSignedAndThatTheSignatureStaysValid) {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    const QString doc = dir.filePath(QStringLiteral("署名済み.pdf"));
    // The catalogue's SigFlags 3 and a /Sig field whose value has a ByteRange make the document
    // signed; ByteRange [0 10 20 10] covers bytes 0–9 and 20–29.
    testfiles::writeBytes(
        doc, pdffixtures::fromObjects(
                 {{1, "<</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[4 0 R]/SigFlags 3>>>>"},
                  {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                  {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>"},
                  {4, "<</FT/Sig/T(Sig1)/V 5 0 R/Subtype/Widget/Rect[0 0 0 0]/P 3 0 R>>"},
                  {5, "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached"
                      "/ByteRange[0 10 20 10]/Contents<00>>>"}}));
    TFm_StampDocument window(dialogs, doc, sealOf(QStringLiteral("山田")));
    window.show();
    QLabel* note = window.signatureNote();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    // The note must say there is an electronic signature, that it stays valid, and that the seals
    // lie outside the signed range.
    EXPECT_TRUE(note->text().contains(QStringLiteral("電子署名があります")))
        << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QStringLiteral("署名は有効なまま")));
    EXPECT_TRUE(note->text().contains(QStringLiteral("範囲の外")));
}

TEST_F(StampWindow, SavingWritesTheDocumentFollowedByTheSeals) {
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at({60, 80}));
    const QString out = dir.filePath(QStringLiteral("控え.pdf"));
    dialogs.queueSaveFileAnswer(out);
    // Ctrl+S opens the save dialog, which returns the queued path.
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::SaveFile);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("PDF ファイル (*.pdf)"));
    // The suggested file sits in the document's folder, named after it with _押印 added.
    EXPECT_EQ(dialogs.entries()[0].folder, dir.filePath(QStringLiteral("請求書_押印.pdf")));
    EXPECT_EQ(dialogs.entries()[1].kind, Kind::Information);
    EXPECT_TRUE(dialogs.entries()[1].text.contains(out));
    const QByteArray original = testfiles::contentsOf(doc);
    const QByteArray copy = testfiles::contentsOf(out);
    // The copy begins with every byte of the original, so the seal is added after the original
    // data, and it carries exactly one stamp annotation.
    EXPECT_TRUE(copy.startsWith(original));
    EXPECT_EQ(copy.count("/Subtype/Stamp"), 1);
    // Saved: closing asks nothing.
    dialogs.clear();
    // After a save there is nothing unsaved, so reject closes the window without asking.
    window->reject();
    EXPECT_TRUE(dialogs.entries().empty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(StampWindow, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at({60, 80}));
    const QString out = dir.filePath(QStringLiteral("控え.pdf"));
    testfiles::writeBytes(out, "keep");
    dialogs.queueSaveFileAnswer(out);
    // The recorded question is not answered yes, so the save is abandoned, returns false and
    // leaves the file's contents as they were.
    EXPECT_FALSE(window->save());
    EXPECT_EQ(dialogs.entries().back().kind, Kind::Question);
    // In the words of the main window's question.
    EXPECT_EQ(dialogs.entries().back().text, QStringLiteral("次のファイルはすでにあります。\r\n") +
                                                 out + QStringLiteral("\r\n上書きしますか?"));
    EXPECT_EQ(testfiles::contentsOf(out), QByteArray("keep"));
    dialogs.setAnswersYes(true);
    dialogs.queueSaveFileAnswer(out);
    // With yes as the answer, the file is replaced by the stamped copy.
    EXPECT_TRUE(window->save());
    EXPECT_TRUE(testfiles::contentsOf(out).startsWith(testfiles::contentsOf(doc)));
}

TEST_F(StampWindow, TheDocumentItselfIsNotOverwritten) {
    QTest::mouseClick(&view(), Qt::LeftButton, {}, at({60, 80}));
    const QByteArray original = testfiles::contentsOf(doc);
    dialogs.setAnswersYes(true);
    dialogs.queueSaveFileAnswer(doc);
    // Saving over the document being stamped is refused with an error, even though the question
    // would be answered yes.
    EXPECT_FALSE(window->save());
    EXPECT_EQ(dialogs.entries().back().kind, Kind::Error);
    EXPECT_TRUE(dialogs.entries().back().text.contains(QStringLiteral("元の文書")));
    EXPECT_EQ(testfiles::contentsOf(doc), original);
}

TEST_F(StampWindow, ClosingWithUnsavedSealsAsksFirst) {
    key(Qt::Key_Insert);
    // A placed seal is unsaved, so reject asks first; the answer is not yes, so the window stays
    // open.
    window->reject();
    EXPECT_EQ(dialogs.entries().back().kind, Kind::Question);
    EXPECT_TRUE(window->isVisible());
    dialogs.setAnswersYes(true);
    window->reject();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(StampWindow, AssistiveTechnologyHearsThePageAndItsSeals) {
    // The recorder counts the accessibility events sent while it exists.
    AccessibilityRecorder recorder;
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&view());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(QAccessible::Name), QStringLiteral("ページ"));
    // The page's accessible description counts its seals (印鑑 N 個) and, once there is one, gives
    // its place from the left or right.
    EXPECT_TRUE(page->text(QAccessible::Description).contains(QStringLiteral("印鑑 0 個")));
    key(Qt::Key_Insert);
    // Placing a seal must announce a description change at least once.
    EXPECT_GE(recorder.count(&view(), QAccessible::DescriptionChanged), 1);
    const QString described = page->text(QAccessible::Description);
    EXPECT_TRUE(described.contains(QStringLiteral("印鑑 1 個"))) << described.toStdString();
    EXPECT_TRUE(described.contains(QStringLiteral("右から")) ||
                described.contains(QStringLiteral("左から")));
    for (QPushButton* button :
         {window->previousButton(), window->nextButton(), window->placeButton(),
          window->removeButton(), window->saveButton()}) {
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(button);
        // Each button has an accessible name, and its tooltip contains an opening parenthesis.
        EXPECT_FALSE(shown->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(button->toolTip().contains(QLatin1Char('('))) << button->text().toStdString();
    }
}

TEST(StampWindowOpening, ADocumentThatCannotBeStampedIsRefused) {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    const QString doc = dir.filePath(QStringLiteral("bad.pdf"));
    testfiles::writeBytes(doc, "%PDF-1.4\nnot really\n");
    // A file that starts like a PDF but has nothing readable after that is refused while the
    // window is being built.
    EXPECT_THROW(TFm_StampDocument(dialogs, doc, sealOf(QStringLiteral("山田"))),
                 document::StampError);
}

using MainWindowStamp = ShownWindow;

TEST_F(MainWindowStamp, TheCommandWantsANameFirst) {
    // Ctrl+D with the name field empty shows one error and opens no file dialog.
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Error);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("苗字を入力してください。"));
}

TEST_F(MainWindowStamp, TheCommandOpensThePdfChosenWithTheSealOfTheWindow) {
    form.Edt_Name->setText(QStringLiteral("佐藤"));
    const QString doc = lists.filePath(QStringLiteral("契約書.pdf"));
    testfiles::writeBytes(
        doc, pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Stream));
    dialogs.queueOpenFileAnswer(doc);
    QString title;
    // The key click below blocks inside the stamping window's modal loop; this timer runs within
    // that loop, reads the title and closes the window so the click returns. If no such window is
    // active, title stays empty and the last check fails.
    QTimer::singleShot(0, [&] {
        auto* stamping = qobject_cast<TFm_StampDocument*>(QApplication::activeModalWidget());
        if (!stamping)
            return;
        title = stamping->windowTitle();
        stamping->reject();
    });
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    ASSERT_FALSE(dialogs.entries().empty());
    // The first dialog is the file chooser, filtered to PDF files.
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::OpenFiles);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("PDF ファイル (*.pdf)"));
    EXPECT_EQ(title, QStringLiteral("文書に押印 - 契約書.pdf"));
}

TEST_F(MainWindowStamp, ADamagedPdfIsReportedPlainly) {
    form.Edt_Name->setText(QStringLiteral("佐藤"));
    const QString doc = lists.filePath(QStringLiteral("壊れた.pdf"));
    testfiles::writeBytes(doc, "%PDF-1.4\n1 0 obj\n");
    dialogs.queueOpenFileAnswer(doc);
    QTest::keyClick(&form, Qt::Key_D, Qt::ControlModifier);
    // A damaged file gives the chooser and then a single error saying the file is broken; no
    // stamping window stays open.
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[1].kind, Kind::Error);
    EXPECT_TRUE(dialogs.entries()[1].text.contains(QStringLiteral("壊れている")));
}

} // namespace
