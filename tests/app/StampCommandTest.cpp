/*
 * Tests the "stamp" command end to end by running it against a two-page PDF that the fixture
 * writes into the work folder before each test, then checking the exit status, stdout, stderr and
 * the files left behind. Successful runs must write a copy that begins with the document's bytes
 * and adds a stamp annotation after them, leaving the document unchanged. Refusals must exit with
 * status 1, name the reason and write nothing, while command-line mistakes exit with status 2.
 * Geometry checks read the first "/Rect[" in the copy and convert points to millimetres.
 */
#include "tests/app/CommandLineRun.h"
#include "tests/support/PdfFixtures.h"

#include <QFile>
#include <QFileInfo>

namespace {

using pdffixtures::Xref;

// Shared fixture: every test starts from a fresh two-page document whose cross-reference is a
// stream, and a successful default run writes its copy to the path held in stamped.
class StampCommand : public CommandLine {
protected:
    QString doc = path(QStringLiteral("見積書.pdf"));
    QString stamped = path(QStringLiteral("見積書_押印.pdf"));

    void SetUp() override {
        testfiles::writeBytes(doc, pdffixtures::document(pdffixtures::twoPages(), Xref::Stream));
    }

    // Puts the subcommand name first, so tests pass only the command's own arguments.
    Result stamp(const QStringList& arguments) {
        return run(QStringList{QStringLiteral("stamp")} + arguments);
    }

    // Nothing but the document (and the names other tests put there) in the folder.
    QStringList written() const {
        // Removing the expected names leaves only what a run wrote, so an empty list means a
        // refused run left no copy or temporary file behind.
        QStringList files = testfiles::entriesOf(work);
        files.removeAll(QStringLiteral("見積書.pdf"));
        files.removeAll(QStringLiteral("noise"));
        return files;
    }
};

// The first output line must be the copy's name exactly as derived: the document's base name with
// "_押印" added before ".pdf".
TEST_F(StampCommand, WritesTheStampedCopyBesideTheDocumentAndNamesIt) {
    const QByteArray original = testfiles::contentsOf(doc);
    const Result result = stamp({QStringLiteral("見積書.pdf"), QStringLiteral("山田")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(lines(result.out), QStringList{QStringLiteral("見積書_押印.pdf")});
    EXPECT_EQ(result.err, QString());
    const QByteArray copy = testfiles::contentsOf(stamped);
    // A copy that starts with the original bytes and is longer shows the stamp was appended as an
    // update rather than by rewriting the file.
    EXPECT_TRUE(copy.startsWith(original));
    EXPECT_GT(copy.size(), original.size());
    EXPECT_EQ(testfiles::contentsOf(doc), original);
    // Only the first page is stamped by default.
    EXPECT_EQ(copy.count("/Subtype/Stamp"), 1);
}

// Each case runs against the same output path, so "--force" is needed from the second run on
// because the previous run's copy is still there.
TEST_F(StampCommand, PagesAreChosenByNumberRangeOrName) {
    const struct {
        const char* pages;
        int stamps;
    } cases[] = {{"1", 1}, {"2", 1}, {"1-2", 2}, {"all", 2}, {"first", 1}, {"last", 1}};
    for (const auto& c : cases) {
        const Result result = stamp({doc, QStringLiteral("山田"), QStringLiteral("--page"),
                                     QString::fromLatin1(c.pages), QStringLiteral("--force")});
        EXPECT_EQ(result.status, 0) << c.pages << result.err.toStdString();
        EXPECT_EQ(testfiles::contentsOf(stamped).count("/Subtype/Stamp"), c.stamps) << c.pages;
    }
    // The last page's stamp names the second page.
    stamp({doc, QStringLiteral("山田"), QStringLiteral("--page"), QStringLiteral("last"),
           QStringLiteral("--force")});
    const QByteArray copy = testfiles::contentsOf(stamped);
    // The fixture's object numbering is what makes "5 0 R" point to the second page.
    EXPECT_TRUE(copy.contains("/P 5 0 R")) << "the second page is object 5";
}

TEST_F(StampCommand, TheOutputAndTheSealsLookAreOptions) {
    // The relative "out" folder is created first because a missing output folder is a refusal.
    const QString out = path(QStringLiteral("out/承認済.pdf"));
    QDir(work).mkdir(QStringLiteral("out"));
    const Result result =
        stamp({doc, QStringLiteral("佐藤"), QStringLiteral("-o"), out, QStringLiteral("--size"),
               QStringLiteral("15"), QStringLiteral("--color"), QStringLiteral("朱"),
               QStringLiteral("--at"), QStringLiteral("30,40"), QStringLiteral("--from"),
               QStringLiteral("top-left")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // With "-o", stdout echoes the output path exactly as it was given, and no default "_押印" copy
    // is made.
    EXPECT_EQ(lines(result.out), QStringList{out});
    const QByteArray copy = testfiles::contentsOf(out);
    EXPECT_EQ(copy.count("/Subtype/Stamp"), 1);
    // The annotation's rectangle is 15 mm high as shown (the page is turned: its width in user
    // space) and its centre 30 mm from the left and 40 mm from the top as shown.
    const qsizetype at = copy.indexOf("/Rect[");
    const QList<QByteArray> rect = copy.mid(at + 6, copy.indexOf(']', at) - at - 6).split(' ');
    ASSERT_EQ(rect.size(), 4);
    // Points per millimetre, about 2.8346, so 15 mm is about 42.52 points in the annotation's
    // rectangle.
    const double k = 72 / 25.4;
    EXPECT_NEAR(rect[2].toDouble() - rect[0].toDouble(), 15 * k, 0.01);
    // Turned a quarter: shown x runs up the page, shown y along it.
    EXPECT_NEAR((rect[1].toDouble() + rect[3].toDouble()) / 2, 30 * k, 0.01);
    // The mean of x0 and x1 gives the centre's shown distance from the top: 40 mm is about 113.39
    // points.
    EXPECT_NEAR((rect[0].toDouble() + rect[2].toDouble()) / 2, 40 * k, 0.01);
    EXPECT_FALSE(QFileInfo::exists(stamped));
}

// Expected heights: the default seal is 12 mm, "date" and "round" are 18 mm and "square" is 21 mm.
// An explicit "--size 24" overrides the kind's usual height, and "角印" is accepted as a kind name.
TEST_F(StampCommand, EveryKindIsStampedAtItsUsualSizeUnlessOneIsGiven) {
    const struct {
        QStringList arguments;
        double height;      // as shown, in millimetres
        bool roundOrSquare; // as wide as high (a 認印's oval is as wide as its name makes it)
    } cases[] = {
        {{QStringLiteral("山田")}, 12, false},
        {{QStringLiteral("山田"), QStringLiteral("--kind"), QStringLiteral("date")}, 18, true},
        {{QStringLiteral("株式会社山田商事"), QStringLiteral("--kind"), QStringLiteral("square")},
         21,
         true},
        {{QStringLiteral("株式会社山田商事"), QStringLiteral("--kind"), QStringLiteral("round")},
         18,
         true},
        {{QStringLiteral("株式会社山田商事"), QStringLiteral("--kind"), QStringLiteral("角印"),
          QStringLiteral("--size"), QStringLiteral("24")},
         24,
         true},
    };
    const double k = 72 / 25.4;
    for (const auto& c : cases) {
        const QString what = c.arguments.join(QLatin1Char(' '));
        const Result result = stamp(QStringList{doc} + c.arguments + QStringList{"--force"});
        ASSERT_EQ(result.status, 0) << what.toStdString() << result.err.toStdString();
        const QByteArray copy = testfiles::contentsOf(stamped);
        const qsizetype at = copy.indexOf("/Rect[");
        const QList<QByteArray> rect = copy.mid(at + 6, copy.indexOf(']', at) - at - 6).split(' ');
        ASSERT_EQ(rect.size(), 4) << what.toStdString();
        // The first page is turned a quarter: the shown height runs across the page.
        const double shownHeight = (rect[2].toDouble() - rect[0].toDouble()) / k;
        const double shownWidth = (rect[3].toDouble() - rect[1].toDouble()) / k;
        EXPECT_NEAR(shownHeight, c.height, 0.01) << what.toStdString();
        if (c.roundOrSquare) {
            // The width uses a looser tolerance than the height, which is checked against the
            // requested value to within 0.01 mm.
            EXPECT_NEAR(shownWidth, shownHeight, 0.05) << what.toStdString();
        }
    }
}

TEST_F(StampCommand, ACompanyNameTooLongForItsSealIsRefusedByName) {
    // One hundred characters is assumed too many for an 18 mm round seal. The error must quote the
    // name so the user can see which text did not fit.
    const QString name = QString(QStringLiteral("株")).repeated(100);
    const Result result = stamp({doc, name, QStringLiteral("--kind"), QStringLiteral("round")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(name)) << result.err.toStdString();
    // Without "--force" the run still fails if the name does not fit, so nothing is written at
    // all.
    EXPECT_EQ(written(), QStringList());
}

TEST_F(StampCommand, AnExistingCopyIsReplacedOnlyWithForce) {
    // The placeholder content lets the test prove the refused run left the earlier file untouched
    // byte for byte.
    testfiles::writeBytes(stamped, "earlier");
    Result result = stamp({doc, QStringLiteral("山田")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("--force"))) << result.err.toStdString();
    EXPECT_EQ(testfiles::contentsOf(stamped), QByteArray("earlier"));
    result = stamp({doc, QStringLiteral("山田"), QStringLiteral("--force")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(testfiles::contentsOf(stamped).startsWith(testfiles::contentsOf(doc)));
}

// A link where the copy would go, even one to nothing, is replaced only with --force, as a file
// is.
TEST_F(StampCommand, ALinkWhereTheCopyGoesIsReplacedOnlyWithForce) {
    // The link points to a path that does not exist, so a plain existence check on the target
    // would miss it. The command must treat the link itself as an existing copy.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/nothing"), stamped));
    Result result = stamp({doc, QStringLiteral("山田")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("--force"))) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo(stamped).isSymLink());
    result = stamp({doc, QStringLiteral("山田"), QStringLiteral("--force")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    // After the forced run, the path is a regular file, not a link, which shows the command
    // replaced the link rather than writing through it.
    EXPECT_FALSE(QFileInfo(stamped).isSymLink());
    EXPECT_TRUE(testfiles::contentsOf(stamped).startsWith(testfiles::contentsOf(doc)));
}

// A document that cannot be stamped: status 1, a report that says why, nothing written.
struct Refused {
    // Used as the generated test name's suffix, so each value must be unique and contain only
    // letters, digits and underscores.
    const char* what;
    // Optional. When it is set, it runs on the freshly written document before the command, to
    // corrupt or remove it.
    std::function<void(const QString& doc)> prepare;
    QStringList arguments; // after the document and the name
    // UTF-8 text that must appear somewhere in stderr, not the whole message.
    const char* says;
};

class StampRefusals : public StampCommand, public testing::WithParamInterface<Refused> {};

TEST_P(StampRefusals, WriteNothingAndSayWhy) {
    const Refused& c = GetParam();
    if (c.prepare)
        c.prepare(doc);
    const Result result = stamp(QStringList{doc, QStringLiteral("山田")} + c.arguments);
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << result.err.toStdString();
    EXPECT_EQ(result.out, QByteArray());
    EXPECT_EQ(written(), QStringList()) << written().join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    StampCommand, StampRefusals,
    testing::Values(
        Refused{"not_a_pdf",
                [](const QString& doc) { testfiles::writeBytes(doc, "山田\n佐藤\n"); },
                {},
                "PDF ではありません"},
        Refused{"truncated",
                [](const QString& doc) {
                    // Drops the last 300 bytes of the valid fixture, so the file still starts like
                    // a PDF but cannot be read through to its end.
                    testfiles::writeBytes(doc, testfiles::contentsOf(doc).chopped(300));
                },
                {},
                "壊れている"},
        Refused{"missing", [](const QString& doc) { QFile::remove(doc); }, {}, "開けません"},
        Refused{"page_out_of_range", {}, {QStringLiteral("--page"), QStringLiteral("3")}, "ページ"},
        Refused{
            "range_out_of_range", {}, {QStringLiteral("--page"), QStringLiteral("2-5")}, "ページ"},
        Refused{"off_the_page", {}, {QStringLiteral("--at"), QStringLiteral("500,20")}, "はみ出"},
        Refused{
            "half_off_the_page", {}, {QStringLiteral("--at"), QStringLiteral("3,20")}, "はみ出"},
        Refused{"output_folder_missing",
                {},
                {QStringLiteral("-o"), QStringLiteral("no/such/folder/out.pdf")},
                "作成できません"},
        Refused{"output_is_the_document",
                {},
                {QStringLiteral("-o"), QStringLiteral("見積書.pdf"), QStringLiteral("--force")},
                "元の文書"}),
    [](const testing::TestParamInfo<Refused>& param) { return std::string(param.param.what); });

// A folder at the output path makes the final naming step fail even with "--force". The checks
// then confirm that no stray file is left in the work folder or inside the blocking folder.
TEST_F(StampCommand, ACopyThatCannotTakeItsNameLeavesNothingBehind) {
    // A folder stands where the copy would go.
    QDir(work).mkdir(QStringLiteral("承認済.pdf"));
    const Result result = stamp({doc, QStringLiteral("山田"), QStringLiteral("-o"),
                                 QStringLiteral("承認済.pdf"), QStringLiteral("--force")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("作成できません"))) << result.err.toStdString();
    EXPECT_EQ(written(), QStringList{QStringLiteral("承認済.pdf")});
    EXPECT_EQ(testfiles::entriesOf(path(QStringLiteral("承認済.pdf"))), QStringList());
}

// The cross-reference table variant is used here because the trailer there carries "/Root 1 0 R"
// as plain text that can be replaced.
TEST_F(StampCommand, AnEncryptedDocumentIsRefusedAsSuch) {
    // The encryption dictionary is enough for the refusal: the file says it is encrypted.
    QByteArray bytes = pdffixtures::document(pdffixtures::twoPages(), Xref::Table);
    bytes.replace("/Root 1 0 R", "/Root 1 0 R/Encrypt<</Filter/Standard/V 1/R 2/Length 40"
                                 "/O<0000000000000000000000000000000000000000000000000000000000"
                                 "000000>/U<00000000000000000000000000000000000000000000000000"
                                 "00000000000000>/P -4>>");
    testfiles::writeBytes(doc, bytes);
    const Result result = stamp({doc, QStringLiteral("山田")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("暗号化"))) << result.err.toStdString();
    EXPECT_EQ(written(), QStringList());
}

TEST_F(StampCommand, AWrongCommandLineIsAUsageError) {
    // Covers missing and extra positional arguments, page 0, a reversed range, an unknown page
    // name, "--at" with one number or a negative one, an unknown origin, a zero size, an unknown
    // colour, and unknown options such as "--dpi".
    const QList<QStringList> cases = {
        {},
        {doc},
        {doc, QStringLiteral("山田"), QStringLiteral("佐藤")},
        {doc, QStringLiteral("山田"), QStringLiteral("--page"), QStringLiteral("0")},
        {doc, QStringLiteral("山田"), QStringLiteral("--page"), QStringLiteral("2-1")},
        {doc, QStringLiteral("山田"), QStringLiteral("--page"), QStringLiteral("middle")},
        {doc, QStringLiteral("山田"), QStringLiteral("--at"), QStringLiteral("20")},
        {doc, QStringLiteral("山田"), QStringLiteral("--at"), QStringLiteral("-1,20")},
        {doc, QStringLiteral("山田"), QStringLiteral("--from"), QStringLiteral("centre")},
        {doc, QStringLiteral("山田"), QStringLiteral("--size"), QStringLiteral("0")},
        {doc, QStringLiteral("山田"), QStringLiteral("--dpi"), QStringLiteral("300")},
        {doc, QStringLiteral("山田"), QStringLiteral("--color"), QStringLiteral("blue-ish")},
        {doc, QStringLiteral("山田"), QStringLiteral("--no-such-option")},
    };
    for (const QStringList& arguments : cases) {
        const Result result = stamp(arguments);
        // Status 2 separates usage errors from the refusals above, which use status 1.
        EXPECT_EQ(result.status, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("inkan stamp --help")))
            << result.err.toStdString();
        EXPECT_EQ(written(), QStringList());
    }
}

TEST_F(StampCommand, HelpShowsTheOptionsAndAnExample) {
    const Result result = stamp({QStringLiteral("--help")});
    EXPECT_EQ(result.status, 0);
    const QString help = QString::fromUtf8(result.out);
    // Includes the "_押印.pdf" suffix, so the help documents the default output name, and an "Exit
    // status" section.
    for (const char* shown : {"inkan stamp DOC.pdf NAME", "--page", "--at X,Y", "--from", "--force",
                              "--size", "_押印.pdf", "Exit status"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(shown))) << shown;
    // The main help points to the command.
    EXPECT_TRUE(QString::fromUtf8(run({QStringLiteral("--help")}).out)
                    .contains(QStringLiteral("inkan stamp")));
}

} // namespace
