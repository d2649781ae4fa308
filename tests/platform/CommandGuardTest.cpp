/*
 * Checks that runCommand lets no error out: anything the command throws becomes one default error
 * box, its text passed through withFullStop, success shows nothing, and a box that itself throws
 * is contained too. RecordingDialogs keeps each box as an entry of kind and text.
 */
#include "platform/CommandGuard.h"
#include "tests/support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct FullStopCase {
    const char* text;
    const char* shown;
};

class FullStopRule : public testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, AddsAFullStopOnlyAfterCharactersAboveTheFullStop) {
    EXPECT_EQ(withFullStop(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().shown));
}

// The last character is compared with '.' (U+002E): "/" is U+002F and gains a stop, "-", ")" and
// "!" lie below and gain none, "。" lies far above and gains one, and empty text stays empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, FullStopRule,
    testing::Values(FullStopCase{"0 による浮動小数点数除算", "0 による浮動小数点数除算."},
                    FullStopCase{"Done.", "Done."}, FullStopCase{"Why!", "Why!"},
                    FullStopCase{"(see)", "(see)"}, FullStopCase{"a-", "a-"},
                    FullStopCase{"path/", "path/."}, FullStopCase{"ok", "ok."},
                    FullStopCase{"終わり。", "終わり。."}, FullStopCase{"", ""}));

TEST(CommandGuard, AnEscapingErrorBecomesTheDefaultErrorBox) {
    RecordingDialogs dialogs;
    EXPECT_NO_THROW(
        runCommand(dialogs, [] { throw std::domain_error("0 による浮動小数点数除算"); }));
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::DefaultError);
    EXPECT_EQ(dialogs.entries()[0].text, QStringLiteral("0 による浮動小数点数除算."));
}

TEST(CommandGuard, ACommandThatSucceedsShowsNothing) {
    RecordingDialogs dialogs;
    int runs = 0;
    runCommand(dialogs, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs.entries().empty());
}

TEST(CommandGuard, ErrorsOfAnyTypeAreStopped) {
    RecordingDialogs dialogs;
    // An int carries no message, yet the box still has to get some text.
    runCommand(dialogs, [] { throw 42; });
    ASSERT_EQ(dialogs.entries().size(), 1u);
    EXPECT_EQ(dialogs.entries()[0].kind, RecordingDialogs::Kind::DefaultError);
    EXPECT_FALSE(dialogs.entries()[0].text.isEmpty());
}

TEST(CommandGuard, AFailingBoxDoesNotEscapeEither) {
    RecordingDialogs dialogs;
    // Every box now throws, so runCommand must also swallow the error raised while reporting the
    // first one.
    dialogs.setOnBox([](const RecordingDialogs::Entry&) { throw std::runtime_error("box"); });
    EXPECT_NO_THROW(runCommand(dialogs, [] { throw std::runtime_error("first"); }));
}

} // namespace
