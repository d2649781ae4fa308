// The command-line mode, run as the built program in a process of its own, without a display.
#include "app/CommandLine.h"
#include "app/ArgumentText.h"
#include "app/HelpText.h"
#include "output/ImageFormat.h"
#include "seal/SealRenderer.h"
#include "tests/app/CommandLineRun.h"
#include "tests/support/TestFiles.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>
#include <utime.h>

namespace {

struct FormatCase {
    const char* option;
    output::ImageFormat format;
    const char* extension;
};

class CommandLineFormat : public CommandLine, public testing::WithParamInterface<FormatCase> {};

TEST_P(CommandLineFormat, WritesEachNameAsTheWindowDoesAndPrintsThePaths) {
    const Result result =
        run({QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("-f"),
             QString::fromUtf8(GetParam().option), QStringLiteral("-o"), QStringLiteral("out")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    const QString extension = QString::fromUtf8(GetParam().extension);
    const QStringList expected = {QStringLiteral("out/印鑑_山田.") + extension,
                                  QStringLiteral("out/印鑑_佐藤.") + extension};
    EXPECT_EQ(lines(result.out), expected);
    for (const QString& name : {QStringLiteral("山田"), QStringLiteral("佐藤")}) {
        const QString file =
            path(QStringLiteral("out/印鑑_") + name + QLatin1Char('.') + extension);
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        EXPECT_TRUE(testfiles::contentsOf(file) == windowFile(name, GetParam().format))
            << "not the window's bytes: " << file.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CommandLineFormat,
                         testing::Values(FormatCase{"png", output::ImageFormat::Png, "png"},
                                         FormatCase{"jpg", output::ImageFormat::Jpeg, "jpg"},
                                         FormatCase{"bmp", output::ImageFormat::Bmp, "bmp"}));

TEST_F(CommandLine, WritesIntoTheWindowsFolderByDefault) {
    const Result result = run({QStringLiteral("森")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QString file = work + QStringLiteral("/Desktop/印鑑画像/印鑑_森.png");
    EXPECT_EQ(lines(result.out), QStringList{file});
    EXPECT_TRUE(testfiles::contentsOf(file) ==
                windowFile(QStringLiteral("森"), output::ImageFormat::Png));
}

TEST_F(CommandLine, DashWritesTheImageToStandardOutput) {
    const Result result = run({QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("-"),
                               QStringLiteral("--format"), QStringLiteral("bmp")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out == windowFile(QStringLiteral("山田"), output::ImageFormat::Bmp));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/Desktop")));
}

TEST_F(CommandLine, TheDateIsDrawnUnderTheSeal) {
    const Result result = run({QStringLiteral("山田"), QStringLiteral("--date"),
                               QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QImage withDate = QImage::fromData(result.out);
    const QImage plain =
        QImage::fromData(windowFile(QStringLiteral("山田"), output::ImageFormat::Png));
    ASSERT_FALSE(withDate.isNull());
    EXPECT_EQ(withDate.height(), 90);
    EXPECT_LT(withDate.width(), plain.width()) << "the date makes the box taller, so narrower";
    EXPECT_TRUE(result.out == windowFile(QStringLiteral("山田"), output::ImageFormat::Png, true));
}

TEST_F(CommandLine, ReadsAListInEitherEncoding) {
    const QString text = QStringLiteral("山田\r\n佐藤\r\n髙橋\r\n");
    const std::vector<std::pair<const char*, QByteArray>> encodings = {
        {"UTF-8", text.toUtf8()},
        {"Shift_JIS", QByteArray("\x8e\x52\x93\x63\r\n\x8d\xb2\x93\xa1\r\n\xfb\xfc\x8b\xb4\r\n")},
    };
    for (const auto& [label, bytes] : encodings) {
        SCOPED_TRACE(label);
        QDir(path(QStringLiteral("out"))).removeRecursively();
        const Result result = run({QStringLiteral("--list"), listFile(bytes), QStringLiteral("-o"),
                                   QStringLiteral("out")});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(lines(result.out), (QStringList{QStringLiteral("out/印鑑_山田.png"),
                                                  QStringLiteral("out/印鑑_佐藤.png"),
                                                  QStringLiteral("out/印鑑_髙橋.png")}));
    }
}

// In list order; blank lines one after the other are reported as one stretch.
TEST_F(CommandLine, BlankAndRefusedLinesAreReportedAndTheRestWritten) {
    const Result result =
        run({QStringLiteral("--list"),
             listFile(
                 QStringLiteral("山田\r\n\r\n山/田\r\n　\r\n佐藤\r\n\r\n \r\n\t\r\n鈴木").toUtf8()),
             QStringLiteral("-o"), QStringLiteral("out")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lines(result.out),
              (QStringList{QStringLiteral("out/印鑑_山田.png"), QStringLiteral("out/印鑑_佐藤.png"),
                           QStringLiteral("out/印鑑_鈴木.png")}));
    EXPECT_EQ(
        result.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("inkan: 2 行目: 空白の行を飛ばしました"),
                     QStringLiteral("inkan: 3 行目「山/田」を飛ばしました: "
                                    "ファイル名に使えない文字「/」が含まれています"),
                     QStringLiteral("inkan: 4 行目: 空白の行を飛ばしました"),
                     QStringLiteral("inkan: 6 行目から 8 行目まで: 空白の行を飛ばしました")}));
    EXPECT_FALSE(result.err.contains(QLatin1Char('\r'))) << "no progress line off a terminal";
}

// A line far longer than a file name can be: reported, and shown only in part.
TEST_F(CommandLine, AVeryLongLineIsReportedShortly) {
    const QString longLine = QStringLiteral("山田").repeated(100000);
    const Result result =
        run({QStringLiteral("--list"), listFile((longLine + QStringLiteral("\n佐藤\n")).toUtf8()),
             QStringLiteral("-o"), QStringLiteral("out")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lines(result.out), QStringList{QStringLiteral("out/印鑑_佐藤.png")});
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("inkan: 1 行目「山田山田")))
        << result.err.left(200).toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("…」を飛ばしました: ファイル名が長すぎます")))
        << result.err.left(200).toStdString();
    EXPECT_LT(result.err.size(), 200);
}

TEST_F(CommandLine, ARefusedNameAmongNamesIsReportedAndTheRestWritten) {
    // Invisible characters would give a second file whose name looks like that of 山田.
    for (const auto& [name, shown] :
         {std::pair{QStringLiteral("山:田"), QStringLiteral("「山:田」")},
          std::pair{QStringLiteral("山\u200B田"), QStringLiteral("「山<U+200B>田」")},
          std::pair{QStringLiteral("山\u061C田"), QStringLiteral("「山<U+061C>田」")}}) {
        SCOPED_TRACE(shown.toStdString());
        QDir(path(QStringLiteral("out"))).removeRecursively();
        const Result result =
            run({name, QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("out")});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(lines(result.out), QStringList{QStringLiteral("out/印鑑_山田.png")});
        EXPECT_TRUE(result.err.contains(shown)) << result.err.toStdString();
    }
}

TEST_F(CommandLine, ANameThatDrawsNothingIsSkippedAsTheWindowSkipsIt) {
    // U+2800 is the braille blank: a character without ink.
    for (const QString& out : {QStringLiteral("out"), QStringLiteral("-")}) {
        SCOPED_TRACE(out.toStdString());
        const QStringList names = out == QStringLiteral("-") ? QStringList{QStringLiteral("\u2800")}
                                                             : QStringList{QStringLiteral("\u2800"),
                                                                           QStringLiteral("山田")};
        const Result result = run(names + QStringList{QStringLiteral("-o"), out});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(
            QStringLiteral("1 番目の名前「\u2800」を飛ばしました: 何も描かれません")))
            << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral("除算"))) << result.err.toStdString();
    }
    EXPECT_EQ(testfiles::entriesOf(path(QStringLiteral("out"))),
              QStringList{QStringLiteral("印鑑_山田.png")});
}

TEST_F(CommandLine, AListThatCannotBeReadWritesNothing) {
    const QString missing = path(QStringLiteral("missing.txt"));
    const QString picture =
        listFile(QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000000100000001"));
    for (const QString& list : {missing, picture}) {
        SCOPED_TRACE(list.toStdString());
        const Result result =
            run({QStringLiteral("--list"), list, QStringLiteral("-o"), QStringLiteral("out")});
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(list)) << result.err.toStdString();
        EXPECT_TRUE(testfiles::entriesOf(path(QStringLiteral("out"))).isEmpty());
    }
    // The system's reason in Japanese, as the sentence around it.
    const Result result =
        run({QStringLiteral("--list"), missing, QStringLiteral("-o"), QStringLiteral("out")});
    EXPECT_TRUE(
        result.err.contains(QStringLiteral("を開けません: ファイルまたはフォルダーがありません")))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("No such file")));
}

// A list whose lines do not look like names is refused, with their count and the first of them,
// and nothing is written; --force writes it.
TEST_F(CommandLine, AListThatIsNoNamesIsRefusedUnlessForced) {
    const QString list =
        listFile(QByteArray("https://example.com/a\n12345\n67890\nint main() { return 0; }\n"));
    const Result refused =
        run({QStringLiteral("--list"), list, QStringLiteral("-o"), QStringLiteral("out")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("名前に見えない行が 4 行あります")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("2 行目「12345」")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out"))));

    const Result forced = run({QStringLiteral("--list"), list, QStringLiteral("-o"),
                               QStringLiteral("out"), QStringLiteral("--force")});
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("out/印鑑_12345.png"))))
        << forced.err.toStdString();

    // A list of names is never asked about.
    const Result names = run({QStringLiteral("--list"),
                              listFile(QStringLiteral("山田\n佐藤\nﾔﾏﾀﾞ ﾀﾛｳ\nMüller\n").toUtf8()),
                              QStringLiteral("-o"), QStringLiteral("names")});
    EXPECT_EQ(names.status, 0) << names.err.toStdString();
}

TEST_F(CommandLine, AFolderThatCannotBeMadeIsReported) {
    testfiles::writeBytes(path(QStringLiteral("file")), "in the way");
    const Result result =
        run({QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("file")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("保存ディレクトリの作成に失敗しました。")));
}

TEST_F(CommandLine, UsageErrorsExitWithTwoAndAHint) {
    const std::vector<QStringList> usages = {
        {QStringLiteral("--frobnicate"), QStringLiteral("山田")},
        {QStringLiteral("山田"), QStringLiteral("-f")},
        {QStringLiteral("山田"), QStringLiteral("-f"), QStringLiteral("gif")},
        {QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("-o"), QStringLiteral("-")},
        {QStringLiteral("--list"), QStringLiteral("a.txt"), QStringLiteral("-o"),
         QStringLiteral("-")},
        {QStringLiteral("--list"), QStringLiteral("a.txt"), QStringLiteral("山田")},
        {QStringLiteral("-f"), QStringLiteral("png")},
    };
    for (const QStringList& arguments : usages) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Result result = run(arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QStringLiteral("inkan --help")))
            << result.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/Desktop")));
    }
}

TEST_F(CommandLine, UsageErrorsAreInJapanese) {
    const std::vector<std::pair<QStringList, QString>> usages = {
        {{QStringLiteral("--frobnicate"), QStringLiteral("山田")}, QStringLiteral("frobnicate")},
        {{QStringLiteral("山田"), QStringLiteral("-f")}, QStringLiteral("-f")},
        {{QStringLiteral("山田"), QStringLiteral("-f"), QStringLiteral("gif")},
         QStringLiteral("gif")},
        {{QStringLiteral("--list"), QStringLiteral("a.txt"), QStringLiteral("山田")},
         QStringLiteral("--list")},
        {{QStringLiteral("-f"), QStringLiteral("png")}, QStringLiteral("名前")},
    };
    // Hiragana or katakana: a Japanese sentence, not a Japanese name quoted in an English one.
    const QRegularExpression kana(QStringLiteral("[\\x{3041}-\\x{30FF}]"));
    for (const auto& [arguments, named] : usages) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Result result = run(arguments);
        EXPECT_EQ(result.status, 2);
        const QString reason = result.err.section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(reason.startsWith(QStringLiteral("inkan: "))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(kana)) << reason.toStdString();
        EXPECT_TRUE(reason.contains(named)) << reason.toStdString();
        EXPECT_TRUE(result.err.section(QLatin1Char('\n'), 1, 1).contains(kana))
            << "the hint too: " << result.err.toStdString();
    }
}

TEST_F(CommandLine, HelpAndVersion) {
    const Result help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(QString::fromUtf8(help.out).contains(QStringLiteral("--list FILE")));
    const Result version = run({QStringLiteral("-V")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith("inkan "));
}

// The help, the version and a wrong command line are answered before the application object
// exists: the window system's plugin (here the offscreen one) is never loaded for them, as the
// dynamic loader's report tells. Drawing a seal loads it.
TEST_F(CommandLine, HelpVersionAndUsageErrorsAnswerWithoutTheWindowSystem) {
    variables = {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}};
    const auto loadsPlugin = [](const Result& result) {
        return result.err.contains(QStringLiteral("libqoffscreen"));
    };
    const struct {
        QStringList arguments;
        int status;
    } answered[] = {
        {{QStringLiteral("--version")}, 0},
        {{QStringLiteral("--help")}, 0},
        {{QStringLiteral("stamp"), QStringLiteral("--help")}, 0},
        {{QStringLiteral("--frobnicate"), QStringLiteral("山田")}, 2},
        {{QStringLiteral("山田"), QStringLiteral("-f"), QStringLiteral("gif")}, 2},
        {{QStringLiteral("--top"), QStringLiteral("受付"), QStringLiteral("山田")}, 2},
        {{QStringLiteral("stamp"), QStringLiteral("a.pdf")}, 2},
        {{QStringLiteral("stamp"), QStringLiteral("--page"), QStringLiteral("x"),
          QStringLiteral("a.pdf"), QStringLiteral("山田")},
         2},
    };
    for (const auto& [arguments, status] : answered) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Result result = run(arguments);
        EXPECT_EQ(result.status, status);
        EXPECT_FALSE(loadsPlugin(result));
    }
    const Result drawn = run({QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("-")});
    EXPECT_EQ(drawn.status, 0);
    EXPECT_TRUE(loadsPlugin(drawn)) << "the test cannot tell";
}

TEST_F(CommandLine, HelpIsInTheLanguageOfTheLocale) {
    // The rule itself is MessageLanguage's; here, that the program follows it: Japanese under
    // LANG=ja_JP.UTF-8, English when LC_ALL says C or nothing is set; inkan stamp's help too.
    const auto helpUnder = [this](const char* all, const char* lang, const QStringList& asked) {
        variables = {{QStringLiteral("LC_ALL"), QString::fromLatin1(all)},
                     {QStringLiteral("LC_MESSAGES"), QString()},
                     {QStringLiteral("LANG"), QString::fromLatin1(lang)},
                     {QStringLiteral("LANGUAGE"), QString()}};
        const Result help = run(asked);
        EXPECT_EQ(help.status, 0);
        return QString::fromUtf8(help.out).section(QLatin1Char('\n'), 0, 0);
    };
    const QStringList help{QStringLiteral("--help")};
    const QStringList stampHelp{QStringLiteral("stamp"), QStringLiteral("--help")};
    EXPECT_TRUE(helpUnder("", "ja_JP.UTF-8", help).startsWith(QStringLiteral("使い方: inkan")));
    EXPECT_TRUE(
        helpUnder("C.UTF-8", "ja_JP.UTF-8", help).startsWith(QStringLiteral("Usage: inkan")));
    EXPECT_TRUE(helpUnder("", "", help).startsWith(QStringLiteral("Usage: inkan")));
    EXPECT_TRUE(
        helpUnder("", "ja_JP.UTF-8", stampHelp).startsWith(QStringLiteral("使い方: inkan stamp")));
    EXPECT_TRUE(helpUnder("C.UTF-8", "ja_JP.UTF-8", stampHelp)
                    .startsWith(QStringLiteral("Usage: inkan stamp")));
}

TEST_F(CommandLine, BothHelpTextsGiveTheSameOptionsAndTheExample) {
    // The options each text lists, each at the start of its line with its value's name.
    const auto optionsOf = [](const QString& help) {
        const QRegularExpression option(QStringLiteral("^  (?:-\\w, |    )--[a-z]+(?: [A-Z]+)?"),
                                        QRegularExpression::MultilineOption);
        QStringList options;
        for (auto match = option.globalMatch(help); match.hasNext();)
            options << match.next().captured(0).trimmed();
        return options;
    };
    const QStringList english = optionsOf(commandline::englishHelpText());
    // The first and the last, and those between.
    EXPECT_TRUE(english.startsWith(QStringLiteral("-f, --format FORMAT")) &&
                english.endsWith(QStringLiteral("-V, --version")) && english.size() > 5)
        << english.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(optionsOf(commandline::japaneseHelpText()), english);
    const QStringList stamp = optionsOf(commandline::englishStampHelpText());
    EXPECT_TRUE(stamp.startsWith(QStringLiteral("--page PAGES")) &&
                stamp.endsWith(QStringLiteral("-h, --help")))
        << stamp.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(optionsOf(commandline::japaneseStampHelpText()), stamp);
    for (const QString& text : {commandline::englishHelpText(), commandline::japaneseHelpText()})
        EXPECT_TRUE(
            text.contains(QStringLiteral("inkan --list staff.txt --size 12 --alpha -o seals")));
}

TEST_F(CommandLine, AStandardOutputThatCannotTakeThePathsIsAFailure) {
    struct Out {
        const char* what;
        std::function<void(QProcess&)> setUp;
        QStringList arguments;
    };
    const auto full = [](QProcess& process) {
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
    };
    const auto closed = [](QProcess& process) {
        process.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    };
    const QStringList names = {QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("out")};
    const QStringList image = {QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("-")};
    for (const Out& out : {Out{"full", full, names}, Out{"closed", closed, names},
                           Out{"full, image", full, image}, Out{"closed, image", closed, image},
                           Out{"full, help", full, {QStringLiteral("--help")}}}) {
        SCOPED_TRACE(out.what);
        const Result result = run(out.arguments, out.setUp);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("標準出力に書き込めません")))
            << result.err.toStdString();
        // A reason the user can read: no English words in the sentence.
        EXPECT_TRUE(result.err.contains(
            QRegularExpression(QStringLiteral("標準出力に書き込めません: [^A-Za-z\\n]+$"),
                               QRegularExpression::MultilineOption)))
            << result.err.toStdString();
    }
    // The files themselves are written.
    EXPECT_EQ(testfiles::entriesOf(path(QStringLiteral("out"))),
              QStringList{QStringLiteral("印鑑_山田.png")});
}

// Arguments as the shell gives them, bytes that need not be text: run through sh, whose printf
// makes them.
TEST_F(CommandLine, ArgumentsThatAreNotTextAreRefusedByTheirPosition) {
    struct Case {
        const char* what;
        const char* arguments; // for sh, after the program
        int status;
        const char* said;
    };
    for (const Case c : {
             // 山田 in Shift_JIS
             Case{"name", "\"$(printf '\\216R\\223c')\" 佐藤 -o out", 1,
                  "1 番目の名前「\\x8eR\\x93c」を飛ばしました"},
             Case{"folder", "佐藤 -o \"$(printf '\\377\\376out')\"", 2,
                  "--output の値 (3 番目の引数)"},
             Case{"list", "--list \"$(printf 'a\\377.txt')\"", 2, "--list の値 (2 番目の引数)"},
         }) {
        SCOPED_TRACE(c.what);
        QDir(path(QStringLiteral("out"))).removeRecursively();
        const Result result = run(
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + QString::fromUtf8(c.arguments),
             QStringLiteral(INKAN_BINARY)},
            [](QProcess& process) { process.setProgram(QStringLiteral("/bin/sh")); });
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.said))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QChar(0xFFFD))) << result.err.toStdString();
        // Nothing is named with replacement characters; a name that is text is still written.
        const QStringList written = testfiles::entriesOf(path(QStringLiteral("out")));
        EXPECT_EQ(written,
                  c.status == 1 ? QStringList{QStringLiteral("印鑑_佐藤.png")} : QStringList{});
        EXPECT_EQ(testfiles::entriesOf(work).filter(QChar(0xFFFD)), QStringList{});
    }
}

TEST(ArgumentText, BytesThatAreNoUtf8CharacterAreKeptAndShown) {
    struct Case {
        QByteArray bytes;
        bool text;
        QString shown;
    };
    for (const Case& c : {
             Case{QByteArray("\xe5\xb1\xb1\xe7\x94\xb0"), true, QStringLiteral("山田")},
             Case{QByteArray("-o"), true, QStringLiteral("-o")},
             Case{QByteArray("\x8eR\x93"
                             "c"),
                  false, QStringLiteral("\\x8eR\\x93c")},
             // cut short, overlong, a surrogate, beyond U+10FFFF
             Case{QByteArray("\xe5\xb1"), false, QStringLiteral("\\xe5\\xb1")},
             Case{QByteArray("a\xc0\x80"), false, QStringLiteral("a\\xc0\\x80")},
             Case{QByteArray("\xed\xa0\x80"), false, QStringLiteral("\\xed\\xa0\\x80")},
             Case{QByteArray("\xf4\x90\x80\x80"), false, QStringLiteral("\\xf4\\x90\\x80\\x80")},
             Case{QByteArray("\xff\xe5\xb1\xb1"), false, QStringLiteral("\\xff山")},
         }) {
        SCOPED_TRACE(c.shown.toStdString());
        const QString text = decodeArgument(c.bytes);
        EXPECT_EQ(holdsUndecodableBytes(text), !c.text);
        EXPECT_EQ(shownArgument(text), c.shown);
    }
}

// `count` distinct names, each of three kanji that names are written in: a list of numbered
// names would not look like names.
QStringList distinctNames(int count) {
    const QString kanji = QStringLiteral("山田中村小林佐藤鈴木高橋井上森");
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.push_back(QString(kanji[i % 15]) + kanji[i / 15 % 15] + kanji[i / 225 % 15]);
    return names;
}

// Stops (SIGSTOP) the run of `process` once it has files staged for `folder`, waiting for new
// files to be staged should a group be put on disk in between, and returns them (see
// testfiles::stagedFilesOf); none when the run ended first.
QStringList pauseWithFilesStaged(QProcess& process, const QString& folder) {
    const auto pid = static_cast<pid_t>(process.processId());
    const auto staged = [&] { return testfiles::stagedFilesOf(pid, folder); };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        if (!staged().isEmpty() && ::kill(pid, SIGSTOP) == 0) {
            if (const QStringList files = staged(); !files.isEmpty())
                return files;
            ::kill(pid, SIGCONT);
        }
        QThread::msleep(1);
    }
    return {};
}

// How the program makes its temporary files: without a name, as the file systems here allow, or
// as on a file system without O_TMPFILE, each named in the staging folder.
struct Staging {
    const char* what;
    bool named;
};
constexpr Staging stagings[] = {{"files without a name", false},
                                {"a file system without O_TMPFILE", true}};

// The variables that run the program on `staging`'s kind of file system.
std::pair<QString, QString> preloadFor(const Staging& staging) {
    return {QStringLiteral("LD_PRELOAD"),
            staging.named ? QStringLiteral(INKAN_NO_TMPFILE) : QString()};
}

// Whether every one of `files`, staged for `folder`, is where `staging` makes it.
bool stagedAs(const Staging& staging, const QStringList& files, const QString& folder) {
    const QString named = testfiles::stagingFolderOf(folder) + QLatin1Char('/');
    return std::all_of(files.begin(), files.end(), [&](const QString& file) {
        return file.startsWith(named) == staging.named;
    });
}

// Ctrl-C or SIGTERM while a list is written: the run stops after the name at hand, keeps every
// file it has written whole (those waiting for their group's flush too), leaves no temporary
// file, says how many it wrote and ends with 128 + the signal's number.
TEST_F(CommandLine, AStopSignalKeepsTheFilesWrittenAndLeavesNoHalfWrittenOne) {
    const QStringList names = distinctNames(3000);
    const QString list = listFile((names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    const QString out = path(QStringLiteral("out"));
    // At once, while the first files wait for their group to be put on disk; once a group is
    // on disk and the next one waits; and with large seals, several of them being drawn at the
    // signal.
    const struct {
        int signal;
        bool afterAGroup;
        QStringList size;
    } stops[] = {{SIGINT, false, {}},
                 {SIGTERM, true, {}},
                 {SIGTERM, false, {QStringLiteral("--height"), QStringLiteral("600")}}};
    for (const Staging& staging : stagings)
        for (const auto& stop : stops) {
            SCOPED_TRACE(staging.what);
            variables = {preloadFor(staging)};
            const int signal = stop.signal;
            const bool afterAGroup = stop.afterAGroup;
            SCOPED_TRACE(signal);
            SCOPED_TRACE(stop.size.join(QLatin1Char(' ')).toStdString());
            QDir(out).removeRecursively();
            QStringList stagedAtTheSignal;
            const Result result = run(QStringList{QStringLiteral("--list"), list,
                                                  QStringLiteral("-o"), QStringLiteral("out")} +
                                          stop.size,
                                      {}, [&](QProcess& process) {
                                          if (afterAGroup)
                                              process.waitForReadyRead(60000);
                                          // Counted while the run is held still, then stopped.
                                          stagedAtTheSignal = pauseWithFilesStaged(process, out);
                                          const auto pid = static_cast<pid_t>(process.processId());
                                          ::kill(pid, signal);
                                          ::kill(pid, SIGCONT);
                                      });
            ASSERT_FALSE(stagedAtTheSignal.isEmpty()) << "the run never staged a file";
            EXPECT_TRUE(stagedAs(staging, stagedAtTheSignal, out))
                << stagedAtTheSignal.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(result.status, 128 + signal) << result.err.toStdString();
            const QStringList written = testfiles::entriesOf(out);
            EXPECT_TRUE(written.filter(QStringLiteral(".inkan-")).isEmpty())
                << "temporary or lock files left";
            EXPECT_LT(written.size(), names.size());
            // The staged files were kept, and every file is whole.
            EXPECT_GE(written.size(), stagedAtTheSignal.size());
            for (const QString& file : written)
                ASSERT_FALSE(QImage(out + QLatin1Char('/') + file).isNull()) << file.toStdString();
            // What is on disk is what the paths said, and the report counts it.
            QStringList printed =
                lines(result.out).replaceInStrings(QStringLiteral("out/"), QString());
            printed.sort();
            QStringList onDisk = written;
            onDisk.sort();
            EXPECT_EQ(printed, onDisk);
            EXPECT_TRUE(result.err.contains(
                QStringLiteral("を受けて中断しました: %1 件の画像を書き込み").arg(written.size())))
                << result.err.toStdString();
        }
}

// A reader of the paths that goes away (inkan --list ... | head -1): writing to standard output
// fails, which is reported, and every file is still written.
TEST_F(CommandLine, AClosedPipeOnStandardOutputIsReportedAndEveryFileIsWritten) {
    const QStringList names = distinctNames(30);
    const QString list = listFile(names.join(QLatin1Char('\n')).toUtf8());
    // Standard output is a pipe whose reading end is closed before the program starts.
    const auto closedPipe = [](QProcess& process) {
        process.setChildProcessModifier([] {
            int fds[2];
            if (::pipe(fds) != 0)
                ::_exit(99);
            ::close(fds[0]);
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[1]);
        });
    };
    const Result result = run(
        {QStringLiteral("--list"), list, QStringLiteral("-o"), QStringLiteral("out")}, closedPipe);
    EXPECT_EQ(result.status, 1) << "not killed by SIGPIPE: " << result.err.toStdString();
    EXPECT_EQ(result.err.count(QStringLiteral("標準出力に書き込めません")), 1)
        << result.err.toStdString();
    EXPECT_EQ(testfiles::entriesOf(path(QStringLiteral("out"))).size(), names.size());

    // The picture itself, sent down the closed pipe.
    const Result picture =
        run({QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("-")}, closedPipe);
    EXPECT_EQ(picture.status, 1);
    EXPECT_TRUE(picture.err.contains(QStringLiteral("標準出力に書き込めません")))
        << picture.err.toStdString();
}

// Dates every entry of the staging folder of `folder` ten minutes back, as if its files had
// waited that long.
void ageStagingFolder(const QString& folder) {
    const std::time_t then = std::time(nullptr) - 10 * 60;
    const utimbuf times{then, then};
    const QString staging = testfiles::stagingFolderOf(folder);
    for (const QString& name : testfiles::entriesOf(staging))
        ::utime(QFile::encodeName(staging + QLatin1Char('/') + name).constData(), &times);
}

// A run paused for minutes (SIGSTOP, a laptop asleep) while another run writes into the same
// folder, replacing a file there: the other's sweep of old temporary files leaves the paused
// run's staged files alone, and the paused run writes every name once it goes on.
TEST_F(CommandLine, APausedRunsStagedFilesSurviveAnotherRunIntoTheSameFolder) {
    const QStringList names = distinctNames(1500);
    const QString list = listFile(names.join(QLatin1Char('\n')).toUtf8());
    const QString out = path(QStringLiteral("out"));
    for (const Staging& staging : stagings) {
        SCOPED_TRACE(staging.what);
        variables = {preloadFor(staging)};
        QDir(out).removeRecursively();
        QDir(work).mkdir(QStringLiteral("out"));
        testfiles::writeBytes(out + QStringLiteral("/印鑑_佐藤.png"), "old");
        QStringList stagedWhilePaused;
        Result other;
        const Result paused = run(
            {QStringLiteral("--list"), list, QStringLiteral("-o"), QStringLiteral("out")}, {},
            [&](QProcess& process) {
                stagedWhilePaused = pauseWithFilesStaged(process, out);
                ageStagingFolder(out);
                other = run({QStringLiteral("佐藤"), QStringLiteral("-o"), QStringLiteral("out")});
                ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
            });
        ASSERT_FALSE(stagedWhilePaused.isEmpty()) << "the run was never paused with files staged";
        EXPECT_TRUE(stagedAs(staging, stagedWhilePaused, out))
            << stagedWhilePaused.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(other.status, 0) << other.err.toStdString();
        EXPECT_EQ(paused.status, 0) << paused.err.toStdString();
        const QStringList written = testfiles::entriesOf(out);
        EXPECT_EQ(written.size(), names.size() + 1) << paused.err.toStdString();
        EXPECT_TRUE(written.filter(QStringLiteral(".inkan-")).isEmpty());
        EXPECT_NE(testfiles::contentsOf(out + QStringLiteral("/印鑑_佐藤.png")), "old");
    }
}

// A run killed outright (SIGKILL) while files wait for their group's flush: every file it left
// under a name is whole; its files without a name go with it, and the temporary files it named
// are removed by the next run once they are old enough.
TEST_F(CommandLine, AKilledRunLeavesOnlyWholeFilesAndTheNextRunClearsWhatItStaged) {
    const QStringList names = distinctNames(3000);
    const QString list = listFile(names.join(QLatin1Char('\n')).toUtf8());
    const QString out = path(QStringLiteral("out"));
    for (const Staging& staging : stagings) {
        SCOPED_TRACE(staging.what);
        variables = {preloadFor(staging)};
        QDir(out).removeRecursively();
        QStringList stagedAtTheKill;
        const Result killed =
            run({QStringLiteral("--list"), list, QStringLiteral("-o"), QStringLiteral("out")}, {},
                [&](QProcess& process) {
                    process.waitForReadyRead(60000); // a group is on disk
                    stagedAtTheKill = pauseWithFilesStaged(process, out);
                    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
                });
        ASSERT_FALSE(stagedAtTheKill.isEmpty()) << "the run never staged a file";
        EXPECT_EQ(killed.status, -1) << "killed";
        const QStringList written =
            testfiles::entriesOf(out).filter(QRegularExpression(QStringLiteral("^印鑑_.*\\.png$")));
        EXPECT_FALSE(written.isEmpty());
        EXPECT_LT(written.size(), names.size());
        for (const QString& file : written)
            ASSERT_FALSE(QImage(out + QLatin1Char('/') + file).isNull()) << file.toStdString();
        const QString stagingName = QFileInfo(testfiles::stagingFolderOf(out)).fileName();
        EXPECT_EQ(testfiles::entriesOf(out).filter(QStringLiteral(".inkan-")),
                  staging.named ? QStringList{stagingName} : QStringList());

        ageStagingFolder(out);
        const Result next =
            run({QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("out")});
        EXPECT_EQ(next.status, 0) << next.err.toStdString();
        EXPECT_TRUE(testfiles::entriesOf(out).filter(QStringLiteral(".inkan-")).isEmpty());
    }
}

TEST(CommandLineArguments, ANameMayStartWithADashAfterTheEndOfOptions) {
    const commandline::Parsed parsed =
        commandline::parseArguments({QStringLiteral("--"), QStringLiteral("-山田")});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options->names, QStringList{QStringLiteral("-山田")});
}

} // namespace
