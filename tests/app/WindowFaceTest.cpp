// Every window of the program is drawn in the main window's proportional Japanese face, whatever
// face the locale would give it, and the file dialogs' columns speak Japanese and are wide enough
// for their texts.
// CTest runs these under C.UTF-8 and again under ja_JP.UTF-8 (as ja_JP.WindowFaces.*).
#include "ShownWindow.h"

#include "app/FmSplash.h"
#include "app/SealSettingsDialog.h"
#include "platform/QtDialogs.h"
#include "tests/support/TestFiles.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// The face a widget is really drawn in, as the font system resolved it.
QString faceOf(const QWidget* widget) {
    return QFontInfo(widget->font()).family();
}

bool fixedPitch(const QWidget* widget) {
    return QFontInfo(widget->font()).fixedPitch();
}

struct WindowFaces : ShownWindow {
    // The main window's face: IPA Pゴシック, which stands for ＭＳ Ｐゴシック.
    QString mainFace = faceOf(&form);

    void expectTheMainFace(const QWidget* widget, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(faceOf(widget), mainFace);
        EXPECT_FALSE(fixedPitch(widget));
    }
};

TEST_F(WindowFaces, TheMainWindowsFaceIsTheProportionalGothic) {
    EXPECT_TRUE(mainFace == QStringLiteral("IPA Pゴシック") ||
                mainFace == QStringLiteral("IPAPGothic"))
        << mainFace.toStdString();
    EXPECT_FALSE(fixedPitch(&form));
    EXPECT_EQ(faceOf(form.pnlIMBG), mainFace) << "a control without a font of its own";
}

TEST_F(WindowFaces, EveryWindowTakesTheMainWindowsFace) {
    SealSettingsDialog settings(form.sealSettings(), dialogs, &form);
    expectTheMainFace(&settings, "印影の設定");
    expectTheMainFace(settings.givenSize, "印影の設定's choices");
    expectTheMainFace(settings.pixelHeight, "印影の設定's labels");

    const auto box = makeMessageBox(BoxKind::Error, QStringLiteral("画像の保存に失敗しました。"));
    expectTheMainFace(box.get(), "a message box");
    expectTheMainFace(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")),
                      "a message box's text");

    const auto files = makeOpenFileDialog(QStringLiteral("テキストファイル (*.txt)"), lists.path());
    expectTheMainFace(files.get(), "the file dialog");
    expectTheMainFace(files->findChild<QTreeView*>(QStringLiteral("treeView")),
                      "the file dialog's list");

    TFm_Splash progress(&form);
    expectTheMainFace(&progress, "the progress window");
    expectTheMainFace(progress.lbe_Comment, "the progress window's text");

    expectTheMainFace(form.PPM_ImgCopy, "the context menu");
}

// Both file dialogs, as the list command and 文書に押印 open them on a folder of name lists and
// documents: every column speaks Japanese and is wide enough for its texts, and none is cut off
// at the dialog's edge.
TEST_F(WindowFaces, TheFileDialogsColumnsSpeakJapaneseAndAreWideEnoughForTheirTexts) {
    QDir(lists.path()).mkpath(QStringLiteral("古いリスト"));
    testfiles::writeBytes(lists.filePath(QStringLiteral("社員名簿.txt")), "山田\n佐藤\n");
    testfiles::writeBytes(lists.filePath(QStringLiteral("取引先.txt")), QByteArray(5000, 'a'));
    testfiles::writeBytes(lists.filePath(QStringLiteral("契約書.pdf")), "%PDF-1.4\n%%EOF\n");
    struct Opened {
        const char* what;
        std::function<std::unique_ptr<QFileDialog>()> make;
        int files; // what it lists: the folder and the files its filter takes
    };
    const Opened dialogsShown[] = {
        {"the list's file-open dialog",
         [this] {
             return makeOpenFileDialog(QStringLiteral("テキストファイル (*.txt)"), lists.path());
         },
         3},
        {"文書に押印's file-save dialog",
         [this] {
             return makeSaveFileDialog(QStringLiteral("PDF ファイル (*.pdf)"),
                                       lists.filePath(QStringLiteral("契約書_押印.pdf")));
         },
         2},
    };
    const QRegularExpression japaneseTime(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
    const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}]"));
    for (const Opened& opened : dialogsShown) {
        SCOPED_TRACE(opened.what);
        const auto dialog = opened.make();
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(view);
        QAbstractItemModel* model = view->model();
        const QModelIndex root = view->rootIndex();
        // The folder is read in the background.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == opened.files; }, 5000))
            << model->rowCount(root);
        QHeaderView* header = view->header();
        const QFontMetrics metrics(view->font());
        // What an item keeps free on either side of its text.
        const int margins =
            2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int row = 0; row < model->rowCount(root); ++row) {
            const QString name = model->index(row, 0, root).data().toString();
            SCOPED_TRACE(name.toStdString());
            const QString type = model->index(row, 2, root).data().toString();
            EXPECT_TRUE(japanese.match(type).hasMatch()) << "its type: " << type.toStdString();
            if (name == QStringLiteral("古いリスト")) {
                EXPECT_EQ(type, QStringLiteral("フォルダー"));
            }
            const QString time = model->index(row, 3, root).data().toString();
            EXPECT_TRUE(japaneseTime.match(time).hasMatch()) << "changed " << time.toStdString();
        }
        int columns = 0;
        for (int column = 0; column < header->count(); ++column) {
            columns += header->sectionSize(column);
            if (column == 0)
                continue;
            const QString heading = model->headerData(column, Qt::Horizontal).toString();
            SCOPED_TRACE(heading.toStdString());
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                << "the heading";
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QString text = model->index(row, column, root).data().toString();
                EXPECT_GE(header->sectionSize(column), metrics.horizontalAdvance(text) + margins)
                    << text.toStdString();
            }
        }
        EXPECT_LE(columns, view->viewport()->width()) << "every column within the dialog";
        dialog->hide();
    }
}

} // namespace
