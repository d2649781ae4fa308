// What the command line says of the texts and the day a seal is given: each command line, its exit
// status and what the first line of its message names (an option for a wrong command line, the
// name for a name that gives no seal).
#include "tests/app/CommandLineRun.h"

#include <gtest/gtest.h>

namespace {

struct Refusal {
    QStringList arguments;
    int status;
    const char* named; // in the first line of standard error; nothing for a run that succeeds
    const char* notSaid = nullptr; // what the message must not say
};

class CommandLineRefusal : public CommandLine, public testing::WithParamInterface<Refusal> {};

TEST_P(CommandLineRefusal, EndsWithItsStatusNamingWhatIsWrong) {
    const Refusal& row = GetParam();
    SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
    const Result result = run(row.arguments);
    EXPECT_EQ(result.status, row.status) << result.err.toStdString();
    const QString first = result.err.section(QLatin1Char('\n'), 0, 0);
    if (row.named) {
        EXPECT_TRUE(first.contains(QString::fromUtf8(row.named))) << first.toStdString();
    } else {
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    }
    if (row.notSaid) {
        EXPECT_FALSE(result.err.contains(QString::fromUtf8(row.notSaid))) << first.toStdString();
    }
    // A wrong command line writes nothing: no name is drawn.
    if (row.status == 2) {
        EXPECT_TRUE(result.out.isEmpty());
    }
}

const QString LongTop = QStringLiteral("株式会社山田商事経理部総務課");
const QString LongTitle = QStringLiteral("代表取締役").repeated(12);
const QString LongName = QStringLiteral("寿限無寿限無五劫の擦り切れ").repeated(8);

INSTANTIATE_TEST_SUITE_P(
    TextsAndDays, CommandLineRefusal,
    testing::Values(
        // A text of an option too long for its seal: the option, not each name, is wrong.
        Refusal{args({"--kind", "date", "山田", "-o", "out"}) +
                    QStringList{QStringLiteral("--top"), LongTop},
                2, "--top", "番目の名前"},
        Refusal{args({"--kind", "date", "山田", "佐藤", "鈴木", "-o", "out"}) +
                    QStringList{QStringLiteral("--top"), LongTop},
                2, "--top", "番目の名前"},
        Refusal{args({"--kind", "date", "--size", "18", "山田", "-o", "-"}) +
                    QStringList{QStringLiteral("--top"), LongTop},
                0, nullptr},
        Refusal{args({"--kind", "round", "山田商事", "-o", "out"}) +
                    QStringList{QStringLiteral("--title"), LongTitle},
                2, "--title", "番目の名前"},
        Refusal{args({"--kind", "round", "-f", "svg", "山田商事", "-o", "out"}) +
                    QStringList{QStringLiteral("--title"), LongTitle},
                2, "--title", "番目の名前"},
        Refusal{args({"--kind", "round", "--title", "代表取締役社長之印", "山田商事", "-o", "-"}),
                0, nullptr},
        // Control characters and those that reorder text, refused as in a name.
        Refusal{args({"--kind", "date", "--top", "受\t付", "山田", "-o", "out"}), 2, "--top"},
        Refusal{args({"--kind", "date", "--top", "受\n付", "山田", "-o", "out"}), 2, "--top"},
        Refusal{args({"--kind", "date", "--top", "\x01", "山田", "-o", "out"}), 2, "--top"},
        Refusal{args({"--kind", "round", "--title", "代表\u202E者印", "山田商事", "-o", "out"}), 2,
                "--title"},
        Refusal{args({"stamp", "missing.pdf", "山田", "--kind", "date", "--top", "受\t付"}), 2,
                "--top"},
        // The era styles write the days of the Gregorian calendar's Japan, from 1873.
        Refusal{args({"--kind", "date", "--date-style", "era", "--day", "0100-06-15", "山田", "-o",
                      "out"}),
                2, "--day"},
        Refusal{args({"--kind", "date", "--day", "0644-12-31", "--date-style", "era-kanji", "山田",
                      "-o", "out"}),
                2, "--day"},
        Refusal{args({"--kind", "date", "--date-style", "era-kanji", "--day", "0645-01-01", "山田",
                      "-o", "out"}),
                2, "--day"},
        Refusal{args({"--kind", "date", "--date-style", "era", "--day", "1872-12-31", "山田", "-o",
                      "out"}),
                2, "--day"},
        Refusal{args({"--kind", "date", "--date-style", "era", "--day", "1873-01-01", "山田", "-o",
                      "-"}),
                0, nullptr},
        Refusal{args({"--kind", "date", "--day", "0100-06-15", "山田", "-o", "-"}), 0, nullptr},
        // A day as YYYY-MM-DD or YYYY/MM/DD, nothing else.
        Refusal{args({"--kind", "date", "--day", "2026/12/17", "山田", "-o", "-"}), 0, nullptr},
        Refusal{args({"--kind", "date", "--day", "2026.12.17", "山田", "-o", "out"}), 2, "--day"},
        Refusal{args({"--kind", "date", "--day", "2026-12/17", "山田", "-o", "out"}), 2, "--day"},
        Refusal{args({"--kind", "date", "--day", "2026/02/30", "山田", "-o", "out"}), 2, "--day"},
        // A name too long for its seal: the name, for the reason that applies, with a file or
        // without.
        Refusal{QStringList{LongName} + args({"-o", "-"}), 1, "1 番目の名前",
                "ファイル名が長すぎます"},
        Refusal{QStringList{LongName.left(20)} + args({"-o", "out"}), 1, "1 番目の名前"},
        Refusal{args({"--kind", "round", "-o", "out", "株式会社山田エンジニアリングサービス"}), 1,
                "1 番目の名前"},
        Refusal{args({"--kind", "round", "--size", "18", "-o", "out",
                      "株式会社山田エンジニアリングサービス"}),
                0, nullptr}));

} // namespace
