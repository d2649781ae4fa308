#include "tests/support/RecordingDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingDialogs, AnswersTheFileDialogFromItsQueueThenCancels) {
    RecordingDialogs dialogs;
    dialogs.queueOpenFileAnswer(QStringLiteral("/tmp/names.txt"));
    EXPECT_EQ(dialogs.getOpenFileName(QStringLiteral("テキストファイル (*.txt)")),
              QStringLiteral("/tmp/names.txt"));
    EXPECT_TRUE(dialogs.getOpenFileName(QStringLiteral("テキストファイル (*.txt)")).isEmpty());
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("テキストファイル (*.txt)"));
}

TEST(RecordingDialogs, RecordsEachKindOfBoxInOrder) {
    RecordingDialogs dialogs;
    dialogs.showError(QStringLiteral("e"));
    dialogs.showInformation(QStringLiteral("i"));
    dialogs.showPlain(QStringLiteral("p"));
    dialogs.showDefaultError(QStringLiteral("d"));
    ASSERT_EQ(dialogs.entries().size(), 4u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::Error);
    EXPECT_EQ(dialogs.entries()[1].kind, RecordingDialogs::Kind::Information);
    EXPECT_EQ(dialogs.entries()[2].kind, RecordingDialogs::Kind::Plain);
    EXPECT_EQ(dialogs.entries()[3].kind, RecordingDialogs::Kind::DefaultError);
    EXPECT_EQ(dialogs.entries()[3].text, QStringLiteral("d"));
}

} // namespace
