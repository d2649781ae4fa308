/*
 * Drives the main window's write-from-a-list command end to end. A test queues a list file in
 * RecordingDialogs and clicks the button. It then checks the files in the output folder, the
 * progress texts painted, the boxes shown and the window's state afterwards. ProgressRecorder
 * watches paints of the progress label, so a test can act mid-run at a chosen step: press Esc,
 * close a window or raise a signal. The last test sets another seal kind before the windows are
 * made.
 */
#include "app/FmCreateSign.h"
#include "app/FmSplash.h"
#include "app/SealSettings.h"
#include "app/Startup.h"
#include "app/UserSettings.h"
#include "controls/plButton.h"
#include "platform/ImageView.h"
#include "platform/StopSignals.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TypeText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

using Kind = RecordingDialogs::Kind;

// Records each text the progress window paints, and lets a test act at each new one, while
// the batch lets events through.
class ProgressRecorder : public QObject {
public:
    // Filters every object's events so paints of the progress label are seen wherever it lives;
    // the destructor must remove the filter before the recorder goes.
    ProgressRecorder() { QApplication::instance()->installEventFilter(this); }
    ~ProgressRecorder() override { QApplication::instance()->removeEventFilter(this); }

    QStringList texts;
    std::function<void(const QString&)> onText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only paints of the widget named lbe_Comment count, and a repeated text is recorded once,
        // so texts lists what the user could have seen, in order.
        if (event->type() == QEvent::Paint &&
            watched->objectName() == QLatin1String("lbe_Comment")) {
            const QString text = static_cast<QLabel*>(watched)->text();
            if (texts.isEmpty() || texts.back() != text) {
                texts.push_back(text);
                if (onText)
                    onText(text);
            }
        }
        // Returning false lets the paint through unchanged.
        return false;
    }
};

// The progress window as the information box finds it.
struct ProgressAtBox {
    bool open = false;
    bool visible = false;
    // -1 stays when no information box appeared or the progress window was already gone at that
    // moment.
    int maximum = -1;
    int position = -1;
};

struct BatchCommand : testing::Test {
    // Each test gets its own temporary home, whose output folder the run writes to.
    testfiles::TemporaryHome home;
    QTemporaryDir lists;
    RecordingDialogs dialogs;
    // Members are built in declaration order, so dialogs exists before createWindows runs, and
    // form refers to the window that owner holds.
    std::unique_ptr<TFm_CreateSign> owner = createWindows(dialogs);
    TFm_CreateSign& form = *owner;
    // Declared after the windows, so its filter is removed before they are destroyed.
    ProgressRecorder progress;
    ProgressAtBox atBox;

    BatchCommand() {
        form.show();
        // Every step painted, so each text can be seen.
        form.setProgressRefreshInterval(std::chrono::milliseconds(0));
        // Snapshots the progress window when an information box, the final report, opens, since
        // the window may be gone by the time the run returns.
        dialogs.setOnBox([this](const RecordingDialogs::Entry& entry) {
            if (entry.kind != Kind::Information)
                return;
            // The progress window is checked for null because the run may already have deleted it.
            atBox.open = !Fm_Splash.isNull();
            if (Fm_Splash) {
                atBox.visible = Fm_Splash->isVisible();
                atBox.maximum = Fm_Splash->maximum();
                atBox.position = Fm_Splash->position();
            }
        });
    }

    QString outputFolder() const { return home.outputFolder(); }
    // With the default extension, the name 山田 gives <folder>/印鑑_山田.jpg, the name the batch writes
    // for the default kind.
    QString outputFile(const QString& name, const QString& extension = QStringLiteral("jpg")) {
        return outputFolder() + QStringLiteral("/印鑑_") + name + QLatin1Char('.') + extension;
    }
    QStringList outputEntries() const { return testfiles::entriesOf(outputFolder()); }

    // Each call overwrites the same list.txt, so a test that runs a second list replaces the
    // first.
    QString listFile(const QByteArray& bytes) {
        const QString path = lists.filePath(QStringLiteral("list.txt"));
        testfiles::writeBytes(path, bytes);
        return path;
    }

    void chooseFormat(const QString& format) {
        // findText gives -1 for a format not in the box, which clears the selection instead of
        // failing.
        form.cmbExt->setCurrentIndex(form.cmbExt->findText(format));
    }

    // Picks `path` in the file dialog and runs the command through its button.
    void runBatch(const QString& path) {
        dialogs.queueOpenFileAnswer(path);
        // A real mouse click inside the button starts the command as a user would; the file answer
        // must be queued before it.
        QTest::mouseClick(form.plbCreateFromFile, Qt::LeftButton, {}, QPoint(70, 15));
    }

    // The boxes shown after the file dialog.
    std::vector<RecordingDialogs::Entry> boxes() const {
        std::vector<RecordingDialogs::Entry> shown;
        for (const auto& entry : dialogs.entries()) {
            // Leaves out the file dialog and any URL opening, keeping only the message boxes.
            if (entry.kind != Kind::OpenFile && entry.kind != Kind::OpenUrl)
                shown.push_back(entry);
        }
        return shown;
    }

    // The final report of a run that wrote `files` files.
    QString reportFor(int files, const QString& extra = QString()) const {
        // Lines end in \r\n like the program's messages. For example, files = 3 gives the heading,
        // the folder, then the count 3, followed by any extra lines.
        return QStringLiteral("以下に画像データを出力しました。\r\n") + outputFolder() +
               QStringLiteral("\r\n画像ファイル %1 件を書き出しました。").arg(files) + extra;
    }

    // The folders the report asked to open, in order.
    std::vector<RecordingDialogs::Entry> urlsOpened() const {
        std::vector<RecordingDialogs::Entry> opened;
        for (const auto& entry : dialogs.entries()) {
            if (entry.kind == Kind::OpenUrl)
                opened.push_back(entry);
        }
        return opened;
    }
};

TEST_F(BatchCommand, WritesOneFilePerNameWithProgressThenReportsTheFolder) {
    chooseFormat(QStringLiteral("PNG"));
    runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n").toUtf8()));

    // The file dialog comes first, and its recorded text is the filter.
    ASSERT_EQ(dialogs.entries().front().kind, Kind::OpenFile);
    EXPECT_EQ(dialogs.entries().front().text, QStringLiteral("テキストファイル (*.txt)"));
    // The files are expected in a different order from the list, the order entriesOf returns them
    // in.
    EXPECT_EQ(outputEntries(),
              (QStringList{QStringLiteral("印鑑_佐藤.png"), QStringLiteral("印鑑_山田.png"),
                           QStringLiteral("印鑑_鈴木.png")}));
    // The bare caption is painted before any name is counted, then one step per name.
    EXPECT_EQ(progress.texts,
              (QStringList{QStringLiteral("画像出力中"), QStringLiteral("画像出力中(1/3)"),
                           QStringLiteral("画像出力中(2/3)"), QStringLiteral("画像出力中(3/3)")}));
    // Only one box follows the file dialog: the report, with an extra button that opens the
    // folder.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Information);
    EXPECT_EQ(boxes()[0].text, reportFor(3));
    EXPECT_EQ(boxes()[0].action, QStringLiteral("フォルダーを開く"));
    // setChoosesAction is off here, so the box is closed with its first button.
    EXPECT_TRUE(urlsOpened().empty()) << "closed with OK, the box opens nothing";

    // The progress window stayed, full, until the box was closed, and went with it.
    EXPECT_TRUE(atBox.open);
    EXPECT_TRUE(atBox.visible);
    EXPECT_EQ(atBox.maximum, 3);
    EXPECT_EQ(atBox.position, 3);
    EXPECT_TRUE(Fm_Splash.isNull());
    // With no name typed before the run, the preview is left empty.
    EXPECT_FALSE(form.IM2->hasImage());
}

TEST_F(BatchCommand, ALongListPaintsItsProgressLessOftenThanItSteps) {
    // With an hour between refreshes, only the texts the run paints regardless of the interval are
    // recorded.
    form.setProgressRefreshInterval(std::chrono::hours(1));
    QStringList names;
    // Distinct names, each of three kanji that names are written in: a list of numbered names
    // would not look like names.
    const QString kanji = QStringLiteral("山田中村小林佐藤鈴木高橋井上森");
    for (int i = 0; i < 20; ++i)
        names.push_back(QString(kanji[i % 15]) + kanji[i / 15 % 15] + kanji[i / 225 % 15]);
    runBatch(listFile(names.join(QStringLiteral("\r\n")).toUtf8()));
    EXPECT_EQ(outputEntries().size(), 20);
    // The opening text and the first step; the last text shows once the report is up.
    EXPECT_EQ(progress.texts,
              (QStringList{QStringLiteral("画像出力中"), QStringLiteral("画像出力中(1/20)")}));
    // The report still sees the bar at its end, 20 of 20, although that step was never painted.
    EXPECT_EQ(atBox.position, 20);
}

// A list whose lines do not look like names is asked about before anything is written: いいえ
// writes nothing, はい writes it. A list of names is not asked about.
TEST_F(BatchCommand, AListThatIsNoNamesIsAskedAboutFirst) {
    // Two lines of digits and one of program text: none of the three looks like a name.
    const QString junk = listFile(QByteArray("12345\r\n67890\r\nint main() { return 0; }\r\n"));
    runBatch(junk);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Question);
    // The question counts all three lines, and its details name each line with its number.
    EXPECT_EQ(boxes()[0].text, QStringLiteral("名前に見えない行が 3 行あります。続けますか?"));
    EXPECT_TRUE(boxes()[0].details.startsWith(QStringLiteral("1 行目「12345」\r\n2 行目「67890」")))
        << boxes()[0].details.toStdString();
    EXPECT_TRUE(outputEntries().isEmpty());

    dialogs.clear();
    // From here on, every question is answered yes.
    dialogs.setAnswersYes(true);
    runBatch(junk);
    // The line of program text is too long to read as a 認印 at 90 pixels: skipped as such.
    EXPECT_EQ(outputEntries().size(), 2);

    dialogs.clear();
    // Half-width katakana with a space and a Latin name with an umlaut both pass as names, so no
    // question is asked.
    runBatch(listFile(QStringLiteral("山田\r\nﾔﾏﾀﾞ ﾀﾛｳ\r\nMüller").toUtf8()));
    for (const RecordingDialogs::Entry& box : boxes())
        EXPECT_NE(box.kind, Kind::Question);
}

TEST_F(BatchCommand, EachFileHoldsTheSealOfItsName) {
    chooseFormat(QStringLiteral("BMP"));
    runBatch(listFile(QStringLiteral("森\r\n林").toUtf8()));
    for (const QString& name : {QStringLiteral("森"), QStringLiteral("林")}) {
        // CreateSign draws the name into the preview; the file, read back as RGB32, must match it
        // pixel for pixel.
        form.CreateSign(name, false);
        EXPECT_EQ(
            QImage(outputFile(name, QStringLiteral("bmp"))).convertToFormat(QImage::Format_RGB32),
            form.IM2->image())
            << name.toStdString();
    }
}

TEST_F(BatchCommand, ACancelledDialogDoesNothing) {
    // No answer is queued for the file dialog, so it comes back empty, and nothing else may
    // follow.
    QTest::mouseClick(form.plbCreateFromFile, Qt::LeftButton, {}, QPoint(70, 15));
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::OpenFile);
    // The output folder is made only once a run starts, so it must not exist yet.
    EXPECT_FALSE(QFileInfo::exists(outputFolder()));
    EXPECT_TRUE(progress.texts.isEmpty());
}

TEST_F(BatchCommand, AMissingFileIsReportedAndMakesNoFolder) {
    const QString missing = lists.filePath(QStringLiteral("なし.txt"));
    // The path lies in the fresh temporary folder and was never written.
    runBatch(missing);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Error);
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("読込対象のファイルが見つかりません。\r\n") + missing);
    EXPECT_FALSE(QFileInfo::exists(outputFolder()));
    EXPECT_TRUE(progress.texts.isEmpty());
}

TEST_F(BatchCommand, AnEmptyFileWritesNothingAndReportsTheFolder) {
    // An empty list still creates the folder and reports zero files, but progress shows only its
    // opening text, with a maximum of 0.
    runBatch(listFile(QByteArray()));
    EXPECT_TRUE(outputEntries().isEmpty());
    EXPECT_TRUE(QFileInfo(outputFolder()).isDir());
    EXPECT_EQ(progress.texts, QStringList{QStringLiteral("画像出力中")});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, reportFor(0));
    EXPECT_EQ(atBox.maximum, 0);
}

// The name in the edit keeps its seal in the preview through a run: save and copy take it still.
TEST_F(BatchCommand, ThePreviewShowsTheNamesSealAfterARun) {
    // Return in the name edit draws that name's seal, the image the run must leave in place.
    typeText(form.Edt_Name, QStringLiteral("森"));
    QTest::keyClick(form.Edt_Name, Qt::Key_Return);
    const QImage seal = form.IM2->image();
    ASSERT_FALSE(seal.isNull());
    runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n").toUtf8()));
    EXPECT_EQ(form.Edt_Name->text(), QStringLiteral("森"));
    EXPECT_EQ(form.IM2->image(), seal);
    dialogs.clear();
    // Saving afterwards shows one information box and writes the typed name's file, not a file for
    // a list name.
    QTest::mouseClick(form.plb_Save, Qt::LeftButton, {}, QPoint(40, 15));
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, Kind::Information);
    EXPECT_TRUE(QFileInfo(outputFile(QStringLiteral("森"))).isFile());
}

TEST_F(BatchCommand, AFileThatIsNotTextGivesTheReadErrorAndEndsTheRun) {
    form.CreateSign(QStringLiteral("森"), false);
    const QImage before = form.IM2->image();
    // Bytes that do not read as text end the run before a progress window opens, with the error in
    // the box's details.
    runBatch(listFile(QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Plain);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("ファイル読み込み中にエラーが発生しました。:"));
    EXPECT_FALSE(boxes()[0].details.isEmpty());
    EXPECT_TRUE(progress.texts.isEmpty()) << "no progress window";
    EXPECT_TRUE(outputEntries().isEmpty());
    EXPECT_EQ(form.IM2->image(), before) << "the preview is untouched";
}

TEST_F(BatchCommand, MalformedUtf8BeyondTheSampleGivesTheReadErrorAndWritesNothing) {
    // 200 good lines come first, so the cut character lies past the sample the reader checks
    // first; the whole file must still be refused.
    QByteArray bytes = QStringLiteral("山田\r\n").toUtf8().repeated(200);
    bytes += QByteArray("\xE5\xB1\r\n", 4); // a cut three-byte character
    runBatch(listFile(bytes));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Plain);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("ファイル読み込み中にエラーが発生しました。:"));
    EXPECT_TRUE(outputEntries().isEmpty());
    EXPECT_TRUE(progress.texts.isEmpty());
}

TEST_F(BatchCommand, BlankLinesAreSkippedAndCounted) {
    // There are four blank lines: an empty one, one full-width space, a space with a tab, and an
    // empty one after 佐藤. The final \r\n starts no further line.
    runBatch(listFile(QStringLiteral("\r\n　\r\n山田\r\n \t\r\n佐藤\r\n\r\n").toUtf8()));
    EXPECT_EQ(outputEntries(),
              (QStringList{QStringLiteral("印鑑_佐藤.jpg"), QStringLiteral("印鑑_山田.jpg")}));
    // mid(1) skips the opening text; steps count names only, so the blank lines never enter the
    // total.
    EXPECT_EQ(progress.texts.mid(1),
              (QStringList{QStringLiteral("画像出力中(1/2)"), QStringLiteral("画像出力中(2/2)")}));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Information);
    EXPECT_EQ(boxes()[0].text, reportFor(2, QStringLiteral("\r\n空白の行 4 行を飛ばしました。")));
}

TEST_F(BatchCommand, ARefusedNameIsSkippedAndNamedWithItsLine) {
    // A slash cannot be in a file name, so the list's second line is skipped, and the report
    // quotes it with its reason.
    runBatch(listFile(QStringLiteral("山田\r\n山/田\r\n佐藤\r\n").toUtf8()));
    EXPECT_EQ(outputEntries(),
              (QStringList{QStringLiteral("印鑑_佐藤.jpg"), QStringLiteral("印鑑_山田.jpg")}));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Information);
    EXPECT_EQ(boxes()[0].text,
              reportFor(2, QStringLiteral("\r\nファイル名にできない名前の行 1 行を飛ばしました:"
                                          "\r\n2 行目「山/田」: "
                                          "ファイル名に使えない文字「/」が含まれています")));
}

TEST_F(BatchCommand, ANameThatDrawsNothingIsSkippedAndNamedWithItsLine) {
    // A braille blank is no white space, but it has no ink.
    runBatch(listFile(QStringLiteral("山田\r\n\u2800\r\n佐藤\r\n").toUtf8()));
    EXPECT_EQ(outputEntries(),
              (QStringList{QStringLiteral("印鑑_佐藤.jpg"), QStringLiteral("印鑑_山田.jpg")}));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::Information);
    EXPECT_EQ(boxes()[0].text,
              reportFor(2, QStringLiteral("\r\n何も描かれない名前の行 1 行を飛ばしました:"
                                          "\r\n2 行目「\u2800」: 何も描かれません")));
}

TEST_F(BatchCommand, AFileThatCannotBeWrittenEndsTheRunNamingTheLineAndKeepsEarlierFiles) {
    // A folder stands where the second name's file would go.
    ASSERT_TRUE(QDir().mkpath(outputFile(QStringLiteral("佐藤"))));
    // The blank second line puts 佐藤 on the list's third line, which the error must name.
    runBatch(listFile(QStringLiteral("山田\r\n\r\n佐藤\r\n鈴木\r\n").toUtf8()));

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].kind, Kind::DefaultError);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("3 行目「佐藤」")))
        << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains(outputFile(QStringLiteral("佐藤"))));
    EXPECT_TRUE(QFileInfo(outputFile(QStringLiteral("山田"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(outputFile(QStringLiteral("鈴木"))));
    // Only 山田's file and the blocking folder remain.
    EXPECT_EQ(outputEntries().size(), 2) << "no temporary file is left";
    EXPECT_TRUE(Fm_Splash.isNull());
    // The run ends cleanly: the progress window is gone and the command is enabled again.
    EXPECT_TRUE(form.plbCreateFromFile->isEnabled());
    EXPECT_TRUE(form.IM2->hasImage()) << "the seal of the failing name stays";
}

TEST_F(BatchCommand, TheSameNameTwiceWritesOneFile) {
    runBatch(listFile(QStringLiteral("山田\r\n山田\r\n").toUtf8()));
    EXPECT_EQ(outputEntries(), QStringList{QStringLiteral("印鑑_山田.jpg")});
    // Progress counts lines, two of them, while the report counts distinct files.
    EXPECT_EQ(progress.texts.back(), QStringLiteral("画像出力中(2/2)"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, reportFor(1)) << "one file, written twice";
}

// Files of the list's names from an earlier run are asked about once: キャンセル writes nothing,
// 上書き replaces them, 既存を飛ばす keeps them and writes the other names (a rerun after a stop).
TEST_F(BatchCommand, FilesOfAnEarlierRunAreReplacedOrKeptAsTheUserSays) {
    // Two of the list's files are there from before; the list names one of them twice.
    const QString list =
        listFile(QStringLiteral("山田\r\n鈴木\r\n佐藤\r\n山田\r\n高橋\r\n").toUtf8());
    // Resets to a folder holding old 佐藤 and 山田 files and clears what earlier rounds recorded, so
    // each answer starts from the same state.
    const auto before = [this] {
        QDir(outputFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(outputFolder()));
        testfiles::writeBytes(outputFile(QStringLiteral("佐藤")), "old");
        testfiles::writeBytes(outputFile(QStringLiteral("山田")), "old");
        dialogs.clear();
        progress.texts.clear();
    };
    // Existing files are listed in list order, 山田 before 佐藤, each once although 山田 appears twice
    // in the list.
    const QString question =
        QStringLiteral("保存先のフォルダーに同じ名前のファイルが 2 件あります。\r\n") +
        outputFolder() +
        QStringLiteral("\r\n  印鑑_山田.jpg\r\n  印鑑_佐藤.jpg\r\n上書きしますか?");
    const QStringList choices = {QStringLiteral("上書き(&O)"), QStringLiteral("既存を飛ばす(&S)"),
                                 QStringLiteral("キャンセル")};

    before();
    // Choice 2 is キャンセル in choices, so nothing is written and no report follows.
    dialogs.queueChoiceAnswer(2);
    runBatch(list);
    ASSERT_EQ(boxes().size(), 1u) << "no progress and no report after キャンセル";
    EXPECT_EQ(boxes()[0].kind, Kind::Question);
    EXPECT_EQ(boxes()[0].text, question);
    EXPECT_EQ(boxes()[0].choices, choices);
    EXPECT_EQ(boxes()[0].defaultChoice, 1) << "Enter keeps the files and writes the rest";
    EXPECT_TRUE(progress.texts.isEmpty());
    EXPECT_EQ(testfiles::contentsOf(outputFile(QStringLiteral("山田"))), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(outputFile(QStringLiteral("鈴木"))));

    before();
    // Choice 0 overwrites: four distinct names give four files in the report, and the old bytes
    // become images.
    dialogs.queueChoiceAnswer(0);
    runBatch(list);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, reportFor(4));
    EXPECT_FALSE(QImage(outputFile(QStringLiteral("山田"))).isNull());
    EXPECT_FALSE(QImage(outputFile(QStringLiteral("佐藤"))).isNull());

    before();
    // Choice 1 keeps the old files: only 鈴木 and 高橋 are written, so progress ends at 2 of 2.
    dialogs.queueChoiceAnswer(1);
    runBatch(list);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(testfiles::contentsOf(outputFile(QStringLiteral("山田"))), QByteArray("old"));
    EXPECT_EQ(testfiles::contentsOf(outputFile(QStringLiteral("佐藤"))), QByteArray("old"));
    EXPECT_FALSE(QImage(outputFile(QStringLiteral("鈴木"))).isNull());
    EXPECT_FALSE(QImage(outputFile(QStringLiteral("高橋"))).isNull());
    // The names to write are counted; the report says which files were kept.
    EXPECT_EQ(progress.texts.back(), QStringLiteral("画像出力中(2/2)"));
    EXPECT_EQ(boxes()[1].text,
              reportFor(2, QStringLiteral("\r\nすでにあったファイル 2 件は上書きせずに飛ばしました:"
                                          "\r\n  印鑑_山田.jpg\r\n  印鑑_佐藤.jpg")));
    // Four files remain: two kept and two new.
    EXPECT_EQ(outputEntries().size(), 4);
}

// A run stopped halfway and run again writes what the first left, and the files on disk are
// the list's names once each.
TEST_F(BatchCommand, ARerunAfterAStopWritesWhatTheStopLeft) {
    const QStringList names = {QStringLiteral("山田"), QStringLiteral("佐藤"),
                               QStringLiteral("鈴木"), QStringLiteral("高橋"),
                               QStringLiteral("田中")};
    const QString list = listFile(names.join(QStringLiteral("\r\n")).toUtf8());
    // Esc at the third step asks to stop, and the queued yes ends the run with two files written.
    progress.onText = [&](const QString& text) {
        if (text == QStringLiteral("画像出力中(3/5)"))
            QTest::keyClick(Fm_Splash, Qt::Key_Escape);
    };
    dialogs.queueQuestionAnswer(true);
    runBatch(list);
    ASSERT_EQ(outputEntries().size(), 2);

    progress.onText = {};
    progress.texts.clear();
    dialogs.clear();
    // The rerun finds those two files, keeps them with choice 1, and writes the other three: 3 of
    // 3.
    dialogs.queueChoiceAnswer(1);
    runBatch(list);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxes()[0].text.startsWith(
        QStringLiteral("保存先のフォルダーに同じ名前のファイルが 2 件あります。")));
    EXPECT_EQ(progress.texts.back(), QStringLiteral("画像出力中(3/3)"));
    EXPECT_TRUE(boxes()[1].text.startsWith(reportFor(3)));
    EXPECT_EQ(outputEntries().size(), names.size());
}

TEST_F(BatchCommand, ALongListOfFilesThereBeforeIsAskedAboutOnceAndCounted) {
    ASSERT_TRUE(QDir().mkpath(outputFolder()));
    const QStringList names = {QStringLiteral("山田"), QStringLiteral("佐藤"),
                               QStringLiteral("鈴木"), QStringLiteral("高橋"),
                               QStringLiteral("田中"), QStringLiteral("伊藤"),
                               QStringLiteral("渡辺"), QStringLiteral("中村")};
    // All eight names already have files, so all eight are counted in the question.
    for (const QString& name : names)
        testfiles::writeBytes(outputFile(name), "old");
    dialogs.queueChoiceAnswer(2);
    runBatch(listFile(names.join(QStringLiteral("\r\n")).toUtf8()));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith(
        QStringLiteral("保存先のフォルダーに同じ名前のファイルが 8 件あります。")));
    // The question lists only five names, the fifth being 田中, and counts the rest: 8 − 5 = 3.
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("  印鑑_田中.jpg\r\n  ほか 3 件\r\n")))
        << boxes()[0].text.toStdString();
    // 伊藤, the sixth, is folded into that count.
    EXPECT_FALSE(boxes()[0].text.contains(QStringLiteral("印鑑_伊藤.jpg")));
}

TEST_F(BatchCommand, TheReportsSecondButtonOpensTheOutputFolder) {
    // The report is closed with its second button, which opens the folder through the dialogs' URL
    // opener.
    dialogs.setChoosesAction(true);
    runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n").toUtf8()));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, reportFor(2));
    ASSERT_EQ(urlsOpened().size(), 1u);
    EXPECT_EQ(urlsOpened()[0].text, outputFolder());
    EXPECT_TRUE(Fm_Splash.isNull());
}

TEST_F(BatchCommand, AFolderThatCannotBeOpenedIsReported) {
    dialogs.setChoosesAction(true);
    // Opening URLs fails, so a second box names the folder that could not be opened.
    dialogs.setOpensUrls(false);
    runBatch(listFile(QStringLiteral("山田").toUtf8()));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, reportFor(1));
    EXPECT_EQ(boxes()[1].kind, Kind::Error);
    EXPECT_EQ(boxes()[1].text,
              QStringLiteral("フォルダーを開けませんでした。\r\n") + outputFolder());
}

TEST_F(BatchCommand, TheWindowsCommandsAreDisabledWhileItWritesAndBackAfter) {
    std::vector<bool> enabledDuringRun;
    // Each painted step records the enabled state of the five controls and of the copy action;
    // every recorded value must be false.
    progress.onText = [&](const QString&) {
        for (QWidget* control :
             {static_cast<QWidget*>(form.plb_IMCreate), static_cast<QWidget*>(form.plb_Save),
              static_cast<QWidget*>(form.plbCreateFromFile), static_cast<QWidget*>(form.Edt_Name),
              static_cast<QWidget*>(form.cmbExt)})
            enabledDuringRun.push_back(control->isEnabled());
        enabledDuringRun.push_back(form.ImgClipCopy->isEnabled());
    };
    runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n").toUtf8()));
    ASSERT_FALSE(enabledDuringRun.empty());
    EXPECT_EQ(std::count(enabledDuringRun.begin(), enabledDuringRun.end(), true), 0);
    EXPECT_TRUE(form.plb_IMCreate->isEnabled());
    EXPECT_TRUE(form.plb_Save->isEnabled());
    EXPECT_TRUE(form.plbCreateFromFile->isEnabled());
    EXPECT_TRUE(form.Edt_Name->isEnabled());
    EXPECT_TRUE(form.cmbExt->isEnabled());
    EXPECT_TRUE(form.ImgClipCopy->isEnabled());
}

// Closing the main window mid-run (Alt+F4, the title bar's ×) asks as Esc does: いいえ goes on,
// はい stops after the name at hand, reports what is on disk, then closes the window.
TEST_F(BatchCommand, ClosingTheWindowMidRunAsksThenStopsReportsAndCloses) {
    // There are two close attempts, at steps 2 and 4.
    progress.onText = [&](const QString& text) {
        if (text == QStringLiteral("画像出力中(2/5)") || text == QStringLiteral("画像出力中(4/5)"))
            form.close();
    };
    bool visibleAtReport = false;
    dialogs.setOnBox([&](const RecordingDialogs::Entry& entry) {
        if (entry.kind == Kind::Information)
            visibleAtReport = form.isVisible();
    });
    // Answers are used in order: no for the first question, yes for the second.
    dialogs.queueQuestionAnswer(false);
    dialogs.queueQuestionAnswer(true);
    runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n高橋\r\n田中\r\n").toUtf8()));

    ASSERT_EQ(boxes().size(), 3u);
    for (const std::size_t asked : {0u, 1u}) {
        EXPECT_EQ(boxes()[asked].kind, Kind::Question);
        EXPECT_EQ(boxes()[asked].text,
                  QStringLiteral("中止しますか?\r\nここまでに書き出した画像ファイルは残ります。"));
    }
    // Three names were written before the はい: the report counts what is on disk.
    const QStringList written = outputEntries();
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(boxes()[2].kind, Kind::Information);
    EXPECT_EQ(boxes()[2].text,
              reportFor(static_cast<int>(written.size()),
                        QStringLiteral("\r\n中止したため、残りの 2 件は書き出していません。")));
    EXPECT_TRUE(visibleAtReport) << "the window closes once the report has been read";
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(Fm_Splash.isNull());
    // Runs pending deleteLater calls, so any progress window still listed is one truly left on
    // screen.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->isVisible() && window->objectName() == QLatin1String("Fm_Splash"))
            << "a progress window is left on screen";
    }
}

TEST_F(BatchCommand, ANoToTheCloseQuestionKeepsTheWindowOpen) {
    // A single close at step 2 is answered no: the run writes all three names and the window stays
    // open.
    progress.onText = [&](const QString& text) {
        if (text == QStringLiteral("画像出力中(2/3)"))
            form.close();
    };
    dialogs.queueQuestionAnswer(false);
    runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n").toUtf8()));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].kind, Kind::Question);
    EXPECT_EQ(boxes()[1].text, reportFor(3));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.plbCreateFromFile->isEnabled());
}

// Esc in the progress window or in the main window (which keeps the keyboard), or closing the
// progress window, asks whether to stop; yes stops after the name at hand and says so.
TEST_F(BatchCommand, AStopAskedForMidRunIsConfirmedThenTheRunEndsAfterTheNameAtHand) {
    // Each case is one way of asking to stop, each tried on a fresh folder and a fresh record.
    struct StopCase {
        const char* how;
        std::function<void(TFm_CreateSign&)> ask;
    };
    for (const StopCase& c : {
             StopCase{"Esc in the progress window",
                      [](TFm_CreateSign&) { QTest::keyClick(Fm_Splash, Qt::Key_Escape); }},
             StopCase{"Esc in the main window",
                      [](TFm_CreateSign& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
             StopCase{"closing the progress window", [](TFm_CreateSign&) { Fm_Splash->close(); }},
         }) {
        SCOPED_TRACE(c.how);
        QDir(outputFolder()).removeRecursively();
        dialogs.clear();
        progress.texts.clear();
        QSize progressSize;
        bool progressShown = false;
        // At the question, records whether the progress window is visible and its size, to check
        // that it neither hides nor changes its layout.
        dialogs.setOnBox([&](const RecordingDialogs::Entry& entry) {
            if (entry.kind == Kind::Question && Fm_Splash) {
                progressShown = Fm_Splash->isVisible();
                progressSize = Fm_Splash->size();
            }
        });
        progress.onText = [&](const QString& text) {
            if (text == QStringLiteral("画像出力中(2/3)"))
                c.ask(form);
        };
        // A yes at step 2 leaves only the first name written and reports the other two as not
        // written.
        dialogs.queueQuestionAnswer(true);
        runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n").toUtf8()));

        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[0].kind, Kind::Question);
        EXPECT_EQ(boxes()[0].text,
                  QStringLiteral("中止しますか?\r\nここまでに書き出した画像ファイルは残ります。"));
        EXPECT_TRUE(progressShown) << "the progress window stays while the question is asked";
        EXPECT_EQ(progressSize, QSize(325, 88)) << "and keeps its layout";
        EXPECT_EQ(boxes()[1].kind, Kind::Information);
        EXPECT_EQ(
            boxes()[1].text,
            reportFor(1, QStringLiteral("\r\n中止したため、残りの 2 件は書き出していません。")));
        EXPECT_EQ(outputEntries(), QStringList{QStringLiteral("印鑑_山田.jpg")});
        EXPECT_EQ(progress.texts.back(), QStringLiteral("画像出力中(2/3)"));
        EXPECT_TRUE(Fm_Splash.isNull());
        EXPECT_FALSE(form.isRunningBatch());
        EXPECT_TRUE(form.isVisible()) << "the main window stays";
    }
}

TEST_F(BatchCommand, ANoToTheStopQuestionWritesTheWholeList) {
    progress.onText = [&](const QString& text) {
        if (text == QStringLiteral("画像出力中(2/3)"))
            QTest::keyClick(Fm_Splash, Qt::Key_Escape);
    };
    dialogs.queueQuestionAnswer(false);
    runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n").toUtf8()));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].kind, Kind::Question);
    EXPECT_EQ(boxes()[1].text, reportFor(3));
    EXPECT_EQ(outputEntries().size(), 3);
    EXPECT_EQ(progress.texts.back(), QStringLiteral("画像出力中(3/3)"));
}

TEST_F(BatchCommand, EscOutsideARunAsksNothing) {
    // Esc with no run going shows no question, so the only box is the report.
    QTest::keyClick(&form, Qt::Key_Escape);
    runBatch(listFile(QStringLiteral("山田").toUtf8()));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, reportFor(1));
}

// Ctrl-C or SIGTERM (a session that ends) while the window writes a list: the run stops after the
// name at hand, keeps the files it has written and leaves no other, not even a temporary one.
TEST_F(BatchCommand, AStopSignalMidRunKeepsTheFilesWrittenAndNoOther) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Each run starts from an empty folder, with nothing to ask about.
        QDir(outputFolder()).removeRecursively();
        // Handlers are installed for each round and removed after it, so the raised signal is
        // caught only while the run is under test.
        stopsignals::install();
        progress.texts.clear();
        progress.onText = [&](const QString& text) {
            if (text == QStringLiteral("画像出力中(2/3)"))
                std::raise(signal);
        };
        runBatch(listFile(QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n").toUtf8()));
        EXPECT_EQ(stopsignals::received(), signal);
        stopsignals::uninstall();
        EXPECT_EQ(outputEntries(), QStringList{QStringLiteral("印鑑_山田.jpg")});
        EXPECT_TRUE(boxes().empty()) << "no report";
        EXPECT_TRUE(Fm_Splash.isNull());
        EXPECT_FALSE(form.isRunningBatch());
    }
}

// After a list run the preview is empty, so Save asks for a seal to be made first.
TEST_F(BatchCommand, AfterARunTheSaveCommandAsksForASeal) {
    runBatch(listFile(QStringLiteral("山田").toUtf8()));
    dialogs.clear();
    QTest::mouseClick(form.plb_Save, Qt::LeftButton, {}, QPoint(40, 15));
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].text,
              QStringLiteral("作成ボタンで印鑑画像を作成してください。"));
}

} // namespace

namespace {

// The files of the kind chosen in 印影の設定 (日付印_…) are the ones a list would replace, and a
// link there, even one to nothing, counts as a file: both are asked about before anything is
// written.
TEST(BatchCommandOfAKind, ItsOwnFilesAndLinksThereAreAskedAbout) {
    testfiles::TemporaryHome home;
    {
        // The settings object lives in its own scope, which ends before createWindows reads the
        // settings.
        UserSettings settings;
        SealSettings seal = settings.sealSettings();
        seal.design.kind = SealKind::Date;
        settings.setSealSettings(seal);
    }
    RecordingDialogs dialogs;
    const std::unique_ptr<TFm_CreateSign> form = createWindows(dialogs);
    form->show();
    const QString folder = home.outputFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    testfiles::writeBytes(folder + QStringLiteral("/日付印_山田.jpg"), "old");
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/nothing"),
                            folder + QStringLiteral("/日付印_佐藤.jpg")));
    // A file of the default kind with a list name is not counted among the files asked about.
    testfiles::writeBytes(folder + QStringLiteral("/印鑑_鈴木.jpg"), "another kind's");
    QTemporaryDir lists;
    const QString list = lists.filePath(QStringLiteral("list.txt"));
    testfiles::writeBytes(list, QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n").toUtf8());
    dialogs.queueOpenFileAnswer(list);
    // Choice 2 cancels, so 日付印_山田 keeps its old bytes and 日付印_鈴木 is never written.
    dialogs.queueChoiceAnswer(2);
    QTest::mouseClick(form->plbCreateFromFile, Qt::LeftButton, {}, QPoint(70, 15));
    std::vector<RecordingDialogs::Entry> questions;
    for (const auto& entry : dialogs.entries())
        if (entry.kind == Kind::Question)
            questions.push_back(entry);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text,
              QStringLiteral("保存先のフォルダーに同じ名前のファイルが 2 件あります。\r\n") +
                  folder +
                  QStringLiteral("\r\n  日付印_山田.jpg\r\n  日付印_佐藤.jpg\r\n上書きしますか?"));
    EXPECT_EQ(testfiles::contentsOf(folder + QStringLiteral("/日付印_山田.jpg")), "old");
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/日付印_鈴木.jpg")));
}

} // namespace
