// 文書に押印 through libinkan_pdf.so, as the program has it: this test program is built beside the
// program and links none of the PDF parts, so the main window loads the library from its folder
// when a document is first stamped, and not before.

#include "ShownWindow.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using Kind = RecordingDialogs::Kind;

// The shared objects mapped into this process whose file names begin with one of `prefixes`.
QStringList mapped(const QStringList& prefixes) {
    // Each line of /proc/self/maps is one mapped region. A file-backed line ends with the file's
    // path, which begins at the first slash, since the address, permission, offset and device
    // fields have none.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(/proc/self/maps cannot be read)")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName();
        for (const QString& prefix : prefixes) {
            // A library maps several regions; the contains check keeps each name once.
            if (name.startsWith(prefix) && !found.contains(name))
                found.push_back(name);
        }
    }
    return found;
}

// The same prefixes as in the command-line loading test, including the program's own library.
const QStringList pdfLibraries = {
    QStringLiteral("libqpdf."),   QStringLiteral("libpoppler"),    QStringLiteral("libnss3."),
    QStringLiteral("libsmime3."), QStringLiteral("libnspr4."),     QStringLiteral("libcrypto."),
    QStringLiteral("libssl."),    QStringLiteral("libinkan_pdf."),
};

// The first push button anywhere beneath window whose text is exactly text, or null if there is
// none.
QPushButton* buttonOf(QWidget* window, const QString& text) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

struct LoadedPdfWindow : ShownWindow {
    QString doc = lists.filePath(QStringLiteral("見積書.pdf"));

    LoadedPdfWindow() {
        testfiles::writeBytes(
            doc, pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Table));
        form.Edt_Name->setText(QStringLiteral("山田"));
    }
};

TEST_F(LoadedPdfWindow, TheWindowStartsWithoutThePdfLibraries) {
    EXPECT_TRUE(form.isVisible());
    // The Qt Widgets library has to be found first, to prove the maps were read. Only then is the
    // empty PDF list taken as meaning anything.
    EXPECT_EQ(mapped({QStringLiteral("libQt6Widgets.")}).size(), 1) << "the maps are read";
    EXPECT_EQ(mapped(pdfLibraries), QStringList());
}

TEST_F(LoadedPdfWindow, StampDocumentLoadsTheLibraryAndSavesTheStampedCopy) {
    const QString copy = lists.filePath(QStringLiteral("見積書_押印.pdf"));
    dialogs.queueOpenFileAnswer(doc);
    dialogs.queueSaveFileAnswer(copy);
    QString shown;
    // Opening the stamping window runs a modal loop, so trigger below does not return until the
    // window closes. A zero timer fires inside that loop: it places the seal, saves to the queued
    // path, says yes to any question asked on closing, and closes the window.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        shown = QString::fromLatin1(window->metaObject()->className());
        QPushButton* place = buttonOf(window, QStringLiteral("印鑑を置く"));
        QPushButton* save = buttonOf(window, QStringLiteral("保存..."));
        if (place && save) {
            place->click();
            save->click();
        }
        dialogs.setAnswersYes(true);
        window->close();
    });
    form.StampDocumentItem->trigger();
    // Empty if no modal window was up when the timer fired.
    EXPECT_EQ(shown, QStringLiteral("TFm_StampDocument"));
    for (const auto& error : recorded(Kind::Error))
        ADD_FAILURE() << "error box: " << error.text.toStdString();
    ASSERT_TRUE(QFileInfo::exists(copy));
    // The copy starts with every byte of the original and is longer, so the stamp is added after
    // the original's contents.
    EXPECT_TRUE(testfiles::contentsOf(copy).startsWith(testfiles::contentsOf(doc)));
    EXPECT_GT(QFileInfo(copy).size(), QFileInfo(doc).size());
    const QStringList loaded = mapped(pdfLibraries);
    EXPECT_TRUE(loaded.contains(QStringLiteral("libinkan_pdf.so")))
        << loaded.join(' ').toStdString();
    EXPECT_FALSE(loaded.filter(QStringLiteral("libqpdf.")).isEmpty())
        << loaded.join(' ').toStdString();
}

TEST_F(LoadedPdfWindow, ADocumentThatCannotBeStampedIsNamedInAnErrorBox) {
    testfiles::writeBytes(doc, QByteArray("not a document"));
    dialogs.queueOpenFileAnswer(doc);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            opened = true;
            window->close();
        }
    });
    form.StampDocumentItem->trigger();
    // A file that is not a document is refused before any modal window opens. The timer finds
    // nothing to close, and exactly one error box holds the reason.
    EXPECT_FALSE(opened);
    const auto errors = recorded(Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors.front().text.isEmpty());
}

} // namespace
