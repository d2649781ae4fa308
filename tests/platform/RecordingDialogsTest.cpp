/*
 * Tests RecordingDialogs, which records every dialog call as an entry and answers from queues or
 * settings instead of showing anything. Each test makes calls, checks the answers, then reads
 * entries() in call order for the kind, text, folder, details, choices or action recorded. Queued
 * answers are used first; once a queue is empty the answer falls back to an empty file name, the
 * last choice, or the yes/no set by setAnswersYes.
 */
#include "tests/support/RecordingDialogs.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

TEST(RecordingDialogs, AnswersTheFileDialogFromItsQueueThenCancels) {
    RecordingDialogs dialogs;
    dialogs.queueOpenFileAnswer(QStringLiteral("/tmp/names.txt"));
    // The first call takes the queued name. The second finds the queue empty and gets an empty
    // name, as a cancel would.
    EXPECT_EQ(dialogs.getOpenFileName(QStringLiteral("テキストファイル (*.txt)"),
                                      QStringLiteral("/srv/lists")),
              QStringLiteral("/tmp/names.txt"));
    EXPECT_TRUE(
        dialogs.getOpenFileName(QStringLiteral("テキストファイル (*.txt)"), QString()).isEmpty());
    // Both calls are recorded, the cancelled one too, with the filter as text and the starting
    // folder.
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::OpenFile);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("テキストファイル (*.txt)"));
    EXPECT_EQ(dialogs.entries()[0].folder, QStringLiteral("/srv/lists"));
    EXPECT_TRUE(dialogs.entries()[1].folder.isEmpty());
}

TEST(RecordingDialogs, AnswersABoxWithASecondButtonAsToldAndRecordsUrls) {
    RecordingDialogs dialogs;
    // Until setChoosesAction(true) the box answers false; the setting holds for every later call.
    EXPECT_FALSE(dialogs.showInformationWithAction(QStringLiteral("i"), QStringLiteral("a")));
    dialogs.setChoosesAction(true);
    EXPECT_TRUE(dialogs.showInformationWithAction(QStringLiteral("j"), QStringLiteral("b")));
    // openUrl answers true until setOpensUrls(false), and records the URL either way. A local file
    // is recorded by its path and any other URL by its full text.
    EXPECT_TRUE(dialogs.openUrl(QUrl::fromLocalFile(QStringLiteral("/srv/印鑑画像"))));
    dialogs.setOpensUrls(false);
    EXPECT_FALSE(dialogs.openUrl(QUrl(QStringLiteral("https://example.org/"))));
    ASSERT_EQ(dialogs.entries().size(), 4u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::Information);
    EXPECT_EQ(dialogs.entries()[1].text, QStringLiteral("j"));
    EXPECT_EQ(dialogs.entries()[1].action, QStringLiteral("b"));
    EXPECT_EQ(dialogs.entries()[2].kind, RecordingDialogs::Kind::OpenUrl);
    EXPECT_EQ(dialogs.entries()[2].text, QStringLiteral("/srv/印鑑画像"));
    EXPECT_EQ(dialogs.entries()[3].text, QStringLiteral("https://example.org/"));
}

TEST(RecordingDialogs, AnswersChoicesFromTheirQueueThenWithTheLast) {
    RecordingDialogs dialogs;
    const QStringList choices = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    dialogs.queueChoiceAnswer(0);
    // The queued 0 beats the default of 1. The next call, with the queue empty, gets 2, the last
    // of three choices, not the default.
    EXPECT_EQ(dialogs.askChoice(QStringLiteral("q"), choices, 1, QStringLiteral("詳細")), 0);
    EXPECT_EQ(dialogs.askChoice(QStringLiteral("r"), choices, 1), 2) << "once the queue is empty";
    ASSERT_EQ(dialogs.entries().size(), 2u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::Question);
    EXPECT_EQ(dialogs.entries()[0].details, QStringLiteral("詳細"));
    EXPECT_EQ(dialogs.entries()[0].choices, choices);
    EXPECT_EQ(dialogs.entries()[0].defaultChoice, 1);
}

TEST(RecordingDialogs, AnswersQuestionsFromTheirQueueThenAsSet) {
    RecordingDialogs dialogs;
    dialogs.queueQuestionAnswer(false);
    dialogs.queueQuestionAnswer(true);
    EXPECT_FALSE(dialogs.askQuestion(QStringLiteral("a")));
    EXPECT_TRUE(dialogs.askQuestion(QStringLiteral("b"), QStringLiteral("詳細")));
    // Both queued answers are used up, so the answer is no until setAnswersYes(true).
    EXPECT_FALSE(dialogs.askQuestion(QStringLiteral("c"))) << "いいえ, once the queue is empty";
    dialogs.setAnswersYes(true);
    EXPECT_TRUE(dialogs.askQuestion(QStringLiteral("d")));
    ASSERT_EQ(dialogs.entries().size(), 4u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::Question);
    EXPECT_EQ(dialogs.entries()[1].details, QStringLiteral("詳細"));
    EXPECT_EQ(dialogs.entries()[3].text, QStringLiteral("d"));
}

TEST(RecordingDialogs, RecordsEachKindOfBoxInOrder) {
    RecordingDialogs dialogs;
    // Each show call adds one entry of its own Kind, in call order.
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
