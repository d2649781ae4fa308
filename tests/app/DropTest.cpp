// A name-list file dropped onto the window runs the list command for it.
#include "ShownWindow.h"

#include "app/FmSplash.h"
#include "controls/plButton.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using Kind = RecordingDialogs::Kind;

// The actions a file-manager drag is taken to offer. dragOver counts only a copy as taken, so the
// accepting cases rely on CopyAction being among them.
constexpr Qt::DropActions FileManagerActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct Drop : ShownWindow {
    // Drags `data` over `target`; true when the cursor says it may be dropped, as a copy.
    bool dragOver(QWidget* target, const QMimeData& data,
                  Qt::DropActions actions = FileManagerActions) {
        // The event keeps a pointer to data, which must outlive it. The point (10,10) lies inside
        // both the form and the 165x29 name edit.
        QDragEnterEvent event(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        // A widget that accepts the drag but settles on move or link still counts as refusing.
        // That is why the move-only case expects false.
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    }

    // The recorded entries minus open-file prompts, in order. Only the dialog-driven run has such
    // a prompt, so this lets its boxes be compared with a drop run's.
    std::vector<RecordingDialogs::Entry> boxes() const {
        std::vector<RecordingDialogs::Entry> shown;
        for (const auto& entry : dialogs.entries()) {
            if (entry.kind != Kind::OpenFile)
                shown.push_back(entry);
        }
        return shown;
    }
};

// carry fills the mime data and may create files through the fixture. actions is what the drag
// offers. taken is whether the form must accept it as a copy.
struct DragCase {
    const char* label;
    std::function<void(Drop&, QMimeData&)> carry;
    Qt::DropActions actions;
    bool taken;
};

// gtest prints a failing parameter by its label instead of dumping the struct's bytes.
void PrintTo(const DragCase& c, std::ostream* out) {
    *out << c.label;
}

class Dragging : public Drop, public testing::WithParamInterface<DragCase> {};

TEST_P(Dragging, OnlyANameListFileIsTakenByTheWindowAndTheNameEdit) {
    QMimeData data;
    GetParam().carry(*this, data);
    EXPECT_EQ(dragOver(&form, data, GetParam().actions), GetParam().taken);
    // The name edit is asked only for accepted drags. A refused drag is checked on the form alone.
    if (GetParam().taken) {
        EXPECT_TRUE(dragOver(form.Edt_Name, data, GetParam().actions));
    }
}

// A local-file URL for `name` in the lists folder, made through listFile with the text yamada.
QUrl fileUrl(Drop& w, const QString& name) {
    return QUrl::fromLocalFile(w.listFile("yamada", QStringLiteral("lists"), name));
}

INSTANTIATE_TEST_SUITE_P(
    Drags, Dragging,
    testing::Values(
        DragCase{"a text file",
                 [](Drop& w, QMimeData& d) { d.setUrls({fileUrl(w, QStringLiteral("a.txt"))}); },
                 FileManagerActions, true},
        DragCase{"a text file named in capitals",
                 [](Drop& w, QMimeData& d) { d.setUrls({fileUrl(w, QStringLiteral("A.TXT"))}); },
                 FileManagerActions, true},
        DragCase{"a text file offered to be moved only",
                 [](Drop& w, QMimeData& d) { d.setUrls({fileUrl(w, QStringLiteral("a.txt"))}); },
                 Qt::MoveAction, false},
        DragCase{"two text files",
                 [](Drop& w, QMimeData& d) {
                     // Each file alone would be taken, but two at once must be refused.
                     d.setUrls({fileUrl(w, QStringLiteral("a.txt")),
                                fileUrl(w, QStringLiteral("b.txt"))});
                 },
                 FileManagerActions, false},
        DragCase{"a picture",
                 [](Drop& w, QMimeData& d) { d.setUrls({fileUrl(w, QStringLiteral("a.png"))}); },
                 FileManagerActions, false},
        DragCase{"a folder named like a text file",
                 [](Drop& w, QMimeData& d) {
                     // A directory whose name ends in .txt exists and has the right extension.
                     // Only a check that the path is a regular file turns it away.
                     const QString dir = w.lists.filePath(QStringLiteral("folder.txt"));
                     QDir().mkpath(dir);
                     d.setUrls({QUrl::fromLocalFile(dir)});
                 },
                 FileManagerActions, false},
        DragCase{"a text file that is not there",
                 [](Drop& w, QMimeData& d) {
                     // Only a path is formed and nothing is written, so the right extension alone
                     // must not be enough.
                     d.setUrls({QUrl::fromLocalFile(w.lists.filePath(QStringLiteral("x.txt")))});
                 },
                 FileManagerActions, false},
        DragCase{"a web address",
                 [](Drop&, QMimeData& d) {
                     // A remote URL must be refused even though its path ends in .txt.
                     d.setUrls({QUrl(QStringLiteral("https://example.org/names.txt"))});
                 },
                 FileManagerActions, false},
        DragCase{"plain text", [](Drop&, QMimeData& d) { d.setText(QStringLiteral("山田")); },
                 FileManagerActions, false}));

TEST_F(Drop, ADroppedListRunsTheListCommandAsTheDialogWould) {
    // Two names separated by CRLF, so the run writes two outputs.
    const QString list = listFile(QStringLiteral("山田\r\n佐藤\r\n").toUtf8());
    dialogs.queueOpenFileAnswer(list);
    form.plbCreateFromFileClick(nullptr);
    const std::vector<RecordingDialogs::Entry> fromDialog = boxes();
    const QStringList written = testfiles::entriesOf(home.outputFolder());
    ASSERT_EQ(written.size(), 2);
    // The output folder and the record are reset so the drop run starts from the same state. Its
    // files can then be compared with written.
    ASSERT_TRUE(QDir(home.outputFolder()).removeRecursively());
    dialogs.clear();

    EXPECT_TRUE(dropFile(&form, list));
    // A drop must use the dropped file directly, never asking for one.
    EXPECT_TRUE(recorded(Kind::OpenFile).empty()) << "no dialog";
    EXPECT_EQ(testfiles::entriesOf(home.outputFolder()), written);
    ASSERT_EQ(boxes().size(), fromDialog.size());
    for (std::size_t i = 0; i < fromDialog.size(); ++i) {
        // Kind and text are compared index by index, so the boxes must also come in the same
        // order.
        EXPECT_EQ(boxes()[i].kind, fromDialog[i].kind);
        EXPECT_EQ(boxes()[i].text, fromDialog[i].text);
    }
}

TEST_F(Drop, AListDroppedOnTheNameEditRunsTooAndLeavesTheEditAlone) {
    form.Edt_Name->setText(QStringLiteral("森"));
    // The list's name goes to the output, not into the edit. The edit keeps 森 and one file is
    // written for the list's yamada.
    EXPECT_TRUE(dropFile(form.Edt_Name, listFile("yamada")));
    EXPECT_EQ(form.Edt_Name->text(), QStringLiteral("森"));
    EXPECT_EQ(testfiles::entriesOf(home.outputFolder()),
              QStringList{QStringLiteral("印鑑_yamada.jpg")});
}

TEST_F(Drop, AnythingElseDroppedDoesNothing) {
    EXPECT_FALSE(
        dropFile(&form, listFile("yamada", QStringLiteral("lists"), QStringLiteral("a.png"))));
    // A refused drop shows nothing at all and never creates the output folder.
    EXPECT_TRUE(dialogs.entries().empty());
    EXPECT_FALSE(QFileInfo::exists(home.outputFolder()));
}

// A second list is dragged over the form while the first run's information box is up. The window
// must refuse it until that run ends.
TEST_F(Drop, NothingIsTakenWhileAListIsWritten) {
    const QString second = listFile("sato", QStringLiteral("other"));
    bool offered = false;
    bool taken = true;
    dialogs.setOnBox([&](const RecordingDialogs::Entry& entry) {
        // While the report is up, the run is still under way.
        if (entry.kind != Kind::Information || offered)
            return;
        offered = true;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(second)});
        // taken starts true, so only a real refusal inside the run lets the final check pass.
        taken = dragOver(&form, data);
    });
    EXPECT_TRUE(dropFile(&form, listFile("yamada")));
    EXPECT_TRUE(offered);
    EXPECT_FALSE(taken);
}

} // namespace
