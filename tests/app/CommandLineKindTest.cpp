// The command line's kinds of seal, faces and rims, and their files and errors.
#include "tests/app/CommandLineRun.h"

#include "app/HelpText.h"
#include "output/SealFile.h"
#include "seal/SealKinds.h"
#include "seal/SealStyle.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the parameterized test: the options given before "-o out", the file expected under
// out/, and the picture's expected width and height in pixels. The size is checked only for raster
// files, and a width of 0 leaves the width unchecked.
struct KindCase {
    QStringList options;
    const char* file;
    int width;
    int height;
};

// Joins the fixture, which runs the built program in a process with its own temporary home, to
// gtest's parameter access, so each KindCase gets one fresh run.
class CommandLineKind : public CommandLine, public testing::WithParamInterface<KindCase> {};

TEST_P(CommandLineKind, WritesTheKindUnderItsOwnName) {
    const KindCase& c = GetParam();
    // The program must print exactly one line on standard output, the path it wrote, and that path
    // must be the kind's own file name under out/.
    const Result result = run(c.options + args({"-o", "out"}));
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(lines(result.out), QStringList{QStringLiteral("out/") + QString::fromUtf8(c.file)});
    const QByteArray bytes =
        testfiles::contentsOf(path(QStringLiteral("out/") + QString::fromUtf8(c.file)));
    // For SVG, the seal must be drawn as vector paths with no embedded <image> element, so no
    // raster picture is wrapped in the file.
    if (QString::fromUtf8(c.file).endsWith(QStringLiteral(".svg"))) {
        EXPECT_FALSE(bytes.contains("<image"));
        EXPECT_TRUE(bytes.contains("<path"));
        return;
    }
    // For PDF, the bytes must open with the "%PDF-" header and hold no image XObject, so the seal
    // is drawn rather than pasted in as a bitmap.
    if (QString::fromUtf8(c.file).endsWith(QStringLiteral(".pdf"))) {
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_FALSE(bytes.contains("/Subtype /Image"));
        return;
    }
    // Any other format must decode as an image through Qt; a null QImage means the bytes are not a
    // readable picture.
    const QImage picture = QImage::fromData(bytes);
    ASSERT_FALSE(picture.isNull());
    // The last row gives only a height of 90, so its width is not checked. Rows without --size or
    // --height expect 90 pixels high, and "--height 400" gives 400 by 400.
    if (c.width > 0) {
        EXPECT_EQ(picture.width(), c.width);
    }
    EXPECT_EQ(picture.height(), c.height);
}

// The file name is the kind's Japanese name, an underscore and the seal's text. The Latin and
// Japanese values of --kind ("date" and "日付印", "square" and "角印", "round" and "丸印") lead to the
// same name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CommandLineKind,
    testing::Values(
        KindCase{args({"山田", "--kind", "date", "--top", "受付", "--day", "2019-05-01",
                       "--date-style", "era-kanji", "--size", "18"}),
                 "日付印_山田.png", 425, 425},
        KindCase{args({"山田", "--kind", "日付印"}), "日付印_山田.png", 90, 90},
        KindCase{args({"株式会社山田商事", "--kind", "square", "--size", "21", "-f", "jpg"}),
                 "角印_株式会社山田商事.jpg", 496, 496},
        KindCase{args({"株式会社山田商事", "--kind", "角印", "--no-filler", "--face", "mincho",
                       "-f", "bmp"}),
                 "角印_株式会社山田商事.bmp", 90, 90},
        KindCase{args({"株式会社山田商事", "--kind", "round", "--title", "代表者印", "--rim",
                       "bold", "--alpha", "--height", "400"}),
                 "丸印_株式会社山田商事.png", 400, 400},
        KindCase{args({"株式会社山田商事", "--kind", "丸印", "-f", "svg", "--size", "18"}),
                 "丸印_株式会社山田商事.svg", 0, 0},
        KindCase{args({"山田", "--kind", "date", "-f", "pdf"}), "日付印_山田.pdf", 0, 0},
        KindCase{args({"山田", "--kind", "mitome", "--face", "楷書", "--rim", "normal"}),
                 "印鑑_山田.png", 0, 90}));

// For each format, a run naming 認印, gyosho and thin must write, with "-o -", exactly the same
// bytes to standard output as a run naming nothing.
TEST_F(CommandLine, TheDefaultKindFaceAndRimNamedChangeNothing) {
    for (const char* format : {"png", "jpg", "bmp", "svg"}) {
        const Result plain = run(args({"佐々木", "-f", format, "--size", "12", "-o", "-"}));
        const Result named = run(args({"佐々木", "-f", format, "--size", "12", "--kind", "認印",
                                       "--face", "gyosho", "--rim", "thin", "-o", "-"}));
        ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
        EXPECT_TRUE(plain.out == named.out) << format;
    }
}

TEST_F(CommandLine, AListMakesOneSealOfTheKindPerLine) {
    // Company names do not look like people's: a list of them is written all the same.
    const QStringList companies = {
        QStringLiteral("山田商事"),         QStringLiteral("株式会社佐藤工業"),
        QStringLiteral("有限会社鈴木建設"), QStringLiteral("高橋電機株式会社"),
        QStringLiteral("田中運輸"),         QStringLiteral("合同会社渡辺開発"),
        QStringLiteral("伊藤印刷所"),       QStringLiteral("中村不動産"),
    };
    // The names are joined with CRLF and followed by one empty line, so the list also tests CR
    // stripping and a blank line among the names.
    const QString list =
        listFile((companies.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")).toUtf8());
    const Result result =
        run({QStringLiteral("--list"), list, QStringLiteral("--kind"), QStringLiteral("square"),
             QStringLiteral("-o"), QStringLiteral("out")});
    // The blank line gives exit status 1, yet every company still gets its square seal, in list
    // order.
    ASSERT_EQ(result.status, 1) << "the blank line is reported";
    QStringList expected;
    for (const QString& company : companies)
        expected.append(QStringLiteral("out/角印_") + company + QStringLiteral(".png"));
    EXPECT_EQ(lines(result.out), expected) << result.err.toStdString();
    const QImage seal =
        QImage::fromData(testfiles::contentsOf(path(QStringLiteral("out/角印_山田商事.png"))));
    // A square seal's picture is as wide as it is high.
    EXPECT_EQ(seal.width(), seal.height());
}

// Forty 社 in a square seal only 16 pixels high cannot fit. The run ends with status 1, names the
// whole text on standard error and leaves no file behind.
TEST_F(CommandLine, ATextThatCannotFitIsAnErrorNamingTheName) {
    const QString name = QString(40, QChar(u'社'));
    const Result result =
        run(QStringList{name} + args({"--kind", "square", "--height", "16", "-o", "out"}));
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(name)) << result.err.toStdString();
    EXPECT_FALSE(
        QFileInfo::exists(path(QStringLiteral("out/角印_") + name + QStringLiteral(".png"))));
    // Sixty characters do not go round a seal 90 pixels high legibly. A long name is shown by its
    // first forty characters.
    const Result out =
        run(QStringList{QString(60, QChar(u'社'))} + args({"--kind", "round", "-o", "-"}));
    // Even with "-o -", a refused name writes nothing to standard output.
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.out.isEmpty());
    // The 60-character name is cut to its first forty characters plus an ellipsis, which equals
    // the 40-character name above followed by "…".
    EXPECT_TRUE(out.err.contains(name + QStringLiteral("…"))) << out.err.toStdString();
}

// Covers values no table knows, impossible or wrongly written days, and options that belong to
// another kind, such as --top without the date kind or --title on a square seal.
TEST_F(CommandLine, WrongKindValuesAndOptionsOfAnotherKindAreUsageErrors) {
    struct Wrong {
        QStringList options;
        QString named;
    };
    const std::vector<Wrong> wrongs = {
        {args({"--kind", "stamp"}), QStringLiteral("--kind")},
        {args({"--kind="}), QStringLiteral("--kind")},
        {args({"--face", "gothic"}), QStringLiteral("--face")},
        {args({"--rim", "heavy"}), QStringLiteral("--rim")},
        {args({"--kind", "date", "--date-style", "japanese"}), QStringLiteral("--date-style")},
        {args({"--kind", "date", "--day", "2026-02-30"}), QStringLiteral("--day")},
        {args({"--kind", "date", "--day", "17.12.2026"}), QStringLiteral("--day")},
        {args({"--kind", "round", "--title", " "}), QStringLiteral("--title")},
        {args({"--top", "受付"}), QStringLiteral("--top")},
        {args({"--day", "2026-12-17"}), QStringLiteral("--day")},
        {args({"--kind", "square", "--date-style", "era"}), QStringLiteral("--date-style")},
        {args({"--kind", "square", "--title", "代表者印"}), QStringLiteral("--title")},
        {args({"--kind", "round", "--no-filler"}), QStringLiteral("--no-filler")},
        {args({"--kind", "date", "--date"}), QStringLiteral("--date")},
    };
    for (const Wrong& wrong : wrongs) {
        const QStringList arguments = args({"山田", "-o", "out"}) + wrong.options;
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Result result = run(arguments);
        // Status 2 marks a wrong command line, as against 1 for a name that gives no seal.
        EXPECT_EQ(result.status, 2);
        // Only the first line of standard error is searched for the option, so a name mentioned
        // later in the message cannot satisfy the check.
        const QString reason = result.err.section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(reason.contains(wrong.named)) << reason.toStdString();
        // The fixture's work directory is shared by every row of the loop, so this check also
        // requires that no earlier row created out.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out")))) << "nothing is written";
    }
}

// Every kind, face and rim of the tables is in both commands' help in both languages, and in the
// refusal of a name that is none of them: a new row cannot be left out of them unseen.
TEST_F(CommandLine, TheHelpAndTheRefusalsNameEveryRowOfTheTables) {
    // The main help and the stamp command's help, each in English and Japanese, must all list
    // every kind by its Latin and its Japanese name. Faces and rims are checked below only in the
    // two main help texts.
    const std::pair<const char*, QString> helps[] = {
        {"help", commandline::englishHelpText()},
        {"ヘルプ", commandline::japaneseHelpText()},
        {"stamp help", commandline::englishStampHelpText()},
        {"押印のヘルプ", commandline::japaneseStampHelpText()}};
    for (const auto& [which, help] : helps) {
        SCOPED_TRACE(which);
        for (const SealKindRow& row : sealKinds()) {
            EXPECT_TRUE(help.contains(QString::fromLatin1(row.latin))) << row.latin;
            EXPECT_TRUE(help.contains(QString::fromUtf16(row.japanese))) << row.latin;
        }
    }
    for (const QString& help : {commandline::englishHelpText(), commandline::japaneseHelpText()}) {
        for (const TypefaceRow& row : sealTypefaces())
            EXPECT_TRUE(help.contains(QString::fromLatin1(row.latin))) << row.latin;
        for (const RimRow& row : rimWeights())
            EXPECT_TRUE(help.contains(QString::fromLatin1(row.latin))) << row.latin;
    }
    // The three refusals' error messages are joined, so each row need appear in only one of them.
    // Kinds are listed as "latin (japanese)", which the format built below matches.
    const QString refusals = run(args({"山田", "--kind", "stamp"})).err +
                             run(args({"山田", "--face", "gothic"})).err +
                             run(args({"山田", "--rim", "heavy"})).err;
    for (const SealKindRow& row : sealKinds())
        EXPECT_TRUE(refusals.contains(QStringLiteral("%1 (%2)").arg(
            QString::fromLatin1(row.latin), QString::fromUtf16(row.japanese))))
            << row.latin << refusals.toStdString();
    for (const TypefaceRow& row : sealTypefaces())
        EXPECT_TRUE(refusals.contains(QString::fromLatin1(row.latin))) << row.latin;
    for (const RimRow& row : rimWeights())
        EXPECT_TRUE(refusals.contains(QString::fromLatin1(row.latin))) << row.latin;
}

TEST_F(CommandLine, HelpShowsEveryKindWithAnExample) {
    // "--help" writes to standard output. It must show each option with its placeholder, an
    // example command for each kind, and each kind's file name prefix.
    const QString help = QString::fromUtf8(run({QStringLiteral("--help")}).out);
    for (const char* text :
         {"--kind KIND", "--face FACE", "--rim WEIGHT", "--top TEXT", "--day YYYY-MM-DD",
          "--date-style STYLE", "--title TEXT", "--no-filler", "inkan --kind date",
          "inkan --kind square", "inkan --kind round", "日付印_", "角印_", "丸印_"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text;
}

} // namespace
