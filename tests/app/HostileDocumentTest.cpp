// Documents made to trip the stamp up, each stamped with `inkan stamp` as a user would: either
// refused (status 1, a reason, nothing left in the folder) or stamped with the original's bytes
// first, an update qpdf finds clean, and no new annotation on a page that was not chosen.
#include "tests/app/CommandLineRun.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/StampedFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <climits>
#include <csignal>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Objects = std::map<qint64, QByteArray>;

// Two A4 pages (objects 3 and 5, their content 4 and 6) under a catalog with `catalog` added,
// the first page with `firstPage` added.
Objects twoPages(const QByteArray& catalog = {}, const QByteArray& firstPage = {},
                 const QByteArray& secondPage = {}) {
    return {
        {1, "<</Type/Catalog/Pages 2 0 R" + catalog + ">>"},
        {2, "<</Type/Pages/Kids[3 0 R 5 0 R]/Count 2>>"},
        {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R" + firstPage + ">>"},
        {4, pdffixtures::stream("0 0 1 RG 4 w 30 30 m 300 400 l S")},
        {5, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 6 0 R" + secondPage + ">>"},
        {6, pdffixtures::stream("0 0 1 RG 4 w 300 30 m 30 400 l S")}};
}

// Certified with a /DocMDP signature of level `level` (none: no /P), with a signature field
// that locks every field once signed.
QByteArray certified(const QByteArray& level) {
    Objects objects =
        twoPages("/Perms<</DocMDP 7 0 R>>/AcroForm<</Fields[8 0 R]/SigFlags 3>>", "/Annots[8 0 R]");
    const QByteArray parameters =
        "<</Type/TransformParams/V/1.2" + (level.isEmpty() ? QByteArray() : "/P " + level) + ">>";
    objects[7] = "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached"
                 "/Reference[<</Type/SigRef/TransformMethod/DocMDP/TransformParams" +
                 parameters + ">>]/ByteRange[0 0 0 0]/Contents<00>>>";
    objects[8] = "<</Type/Annot/Subtype/Widget/FT/Sig/T(Signature1)/Rect[0 0 0 0]/F 132/P 3 0 R"
                 "/V 7 0 R/Lock 9 0 R>>";
    objects[9] = "<</Type/SigFieldLock/Action/All>>";
    return pdffixtures::fromObjects(objects);
}

// The two pages listing one array of annotations (object 9), which holds a square (object 10).
QByteArray sharedAnnotations() {
    Objects objects = twoPages({}, "/Annots 9 0 R", "/Annots 9 0 R");
    objects[9] = "[10 0 R]";
    objects[10] = "<</Type/Annot/Subtype/Square/Rect[100 100 200 200]/C[0 0 1]>>";
    return pdffixtures::fromObjects(objects);
}

// A cross-reference table whose entry for the first page's content misses its object by two
// bytes; nothing the stamp reads needs that object.
QByteArray contentMisplaced() {
    QByteArray bytes = pdffixtures::fromObjects(twoPages());
    const qsizetype at = bytes.indexOf("4 0 obj");
    const QByteArray entry = QByteArray::number(at).rightJustified(10, '0') + " 00000 n";
    const QByteArray wrong = QByteArray::number(at + 2).rightJustified(10, '0') + " 00000 n";
    return bytes.replace(entry, wrong);
}

// An object numbered 2,147,483,645: the update's objects would need numbers past the top.
QByteArray topObjectNumber() {
    Objects objects = twoPages();
    objects[2147483645] = "<</Note(the last number)>>";
    return pdffixtures::fromObjects(objects);
}

QByteArray afterJunk(const QByteArray& document) {
    // Readers take up to 1,024 bytes before the header, as mail and web servers leave them.
    QByteArray junk = "Content-Type: application/pdf\r\n\r\n";
    for (int i = 0; i < 300; ++i)
        junk += char(i % 256 == 0 ? 1 : i % 256);
    return junk + "\n" + document;
}

struct Hostile {
    const char* what;
    std::function<QByteArray()> bytes; // none: a named pipe stands there
    QStringList arguments;             // after the document and the name
    const char* refusal;               // what the report says, or nothing when it is stamped
    std::vector<int> chosen;           // the pages (from 0) that take a seal
};

class HostileDocuments : public CommandLine, public testing::WithParamInterface<Hostile> {
protected:
    QString doc = path(QStringLiteral("文書.pdf"));
    QString stamped = path(QStringLiteral("文書_押印.pdf"));
};

TEST_P(HostileDocuments, AreRefusedWholeOrStampedCleanly) {
    const Hostile& c = GetParam();
    QByteArray original;
    if (c.bytes) {
        original = c.bytes();
        testfiles::writeBytes(doc, original);
    } else {
        ASSERT_EQ(::mkfifo(QFile::encodeName(doc).constData(), 0666), 0);
    }
    std::vector<int> before;
    if (!c.refusal)
        for (int page = 0; page < 2; ++page)
            before.push_back(static_cast<int>(stampedfile::stampsOn(doc, page).size()));

    const Result result =
        run(QStringList{QStringLiteral("stamp"), doc, QStringLiteral("山田")} + c.arguments);
    if (c.refusal) {
        EXPECT_EQ(result.status, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.refusal))) << result.err.toStdString();
        // In Japanese only: the PDF library's own words are not the user's.
        QString said = result.err;
        said.remove(doc).remove(QStringLiteral("inkan: "));
        EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("[a-z]{4,}"))))
            << result.err.toStdString();
        EXPECT_EQ(testfiles::entriesOf(work), QStringList{QStringLiteral("文書.pdf")});
        return;
    }
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QByteArray copy = testfiles::contentsOf(stamped);
    EXPECT_TRUE(copy.startsWith(original));
    EXPECT_EQ(stampedfile::qpdfCheck(stamped), QString());
    EXPECT_EQ(stampedfile::qpdfProblems(stamped), QString());
    for (int page = 0; page < 2; ++page) {
        const bool chosen = std::find(c.chosen.begin(), c.chosen.end(), page) != c.chosen.end();
        EXPECT_EQ(stampedfile::stampsOn(stamped, page).size(), before[page] + (chosen ? 1 : 0))
            << "page " << page + 1;
    }
    // Every object of the update is written once.
    const QByteArray update = copy.mid(original.size());
    static const QRegularExpression object(QStringLiteral("(?:^|\\n)(\\d+) 0 obj"));
    QStringList numbers;
    for (const QRegularExpressionMatch& match : object.globalMatch(QString::fromLatin1(update)))
        numbers.push_back(match.captured(1));
    EXPECT_EQ(numbers.size(), QSet<QString>(numbers.begin(), numbers.end()).size())
        << numbers.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(testfiles::entriesOf(work),
              (QStringList{QStringLiteral("文書.pdf"), QStringLiteral("文書_押印.pdf")}));
}

INSTANTIATE_TEST_SUITE_P(
    StampCommand, HostileDocuments,
    testing::Values(
        Hostile{"bytes_before_the_header",
                [] {
                    return afterJunk(
                        pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Table));
                },
                {},
                nullptr,
                {0}},
        Hostile{"bytes_before_the_header_stream",
                [] {
                    return afterJunk(pdffixtures::document(pdffixtures::twoPages(),
                                                           pdffixtures::Xref::ObjectStreams));
                },
                {QStringLiteral("--page"), QStringLiteral("all")},
                nullptr,
                {0, 1}},
        Hostile{"certified_against_any_change", [] { return certified("1"); }, {}, "証明", {}},
        Hostile{"certified_for_forms", [] { return certified("2"); }, {}, "証明", {}},
        Hostile{"certified_without_a_level", [] { return certified({}); }, {}, "証明", {}},
        Hostile{"certified_for_annotations", [] { return certified("3"); }, {}, nullptr, {0}},
        Hostile{"user_unit",
                [] { return pdffixtures::fromObjects(twoPages({}, "/UserUnit 2")); },
                {},
                nullptr,
                {0}},
        Hostile{"shared_annotations_one_page",
                sharedAnnotations,
                {QStringLiteral("--page"), QStringLiteral("1")},
                nullptr,
                {0}},
        Hostile{"shared_annotations_every_page",
                sharedAnnotations,
                {QStringLiteral("--page"), QStringLiteral("all")},
                nullptr,
                {0, 1}},
        Hostile{"content_misplaced", contentMisplaced, {}, "壊れている", {}},
        Hostile{"object_numbers_at_the_top", topObjectNumber, {}, "オブジェクト番号", {}},
        Hostile{"named_pipe", {}, {}, "ファイルではありません", {}}),
    [](const testing::TestParamInfo<Hostile>& param) { return std::string(param.param.what); });

class StampOutputs : public CommandLine {
protected:
    QString doc = path(QStringLiteral("文書.pdf"));
    QByteArray original = pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Table);

    void SetUp() override { testfiles::writeBytes(doc, original); }

    Result stampTo(const QString& out, const std::function<void(QProcess&)>& setUp = {}) {
        return run({QStringLiteral("stamp"), doc, QStringLiteral("山田"), QStringLiteral("-o"), out,
                    QStringLiteral("--force")},
                   setUp);
    }
};

// "-" and a name of standard output write the stamped document there, as "-o -" writes a seal.
TEST_F(StampOutputs, StandardOutputTakesTheDocument) {
    for (const QString& out : {QStringLiteral("-"), QStringLiteral("/dev/stdout")}) {
        SCOPED_TRACE(out.toStdString());
        const Result result = stampTo(out);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.startsWith(original));
        const QString kept = path(QStringLiteral("kept.pdf"));
        testfiles::writeBytes(kept, result.out);
        EXPECT_EQ(stampedfile::qpdfCheck(kept), QString());
        EXPECT_EQ(stampedfile::stampsOn(kept, 0).size(), 1);
        QFile::remove(kept);
        EXPECT_EQ(testfiles::entriesOf(work), QStringList{QStringLiteral("文書.pdf")});
    }
}

// A named pipe or a device where the copy would go is never replaced, --force or not.
TEST_F(StampOutputs, WhatIsNotAFileIsNeverReplaced) {
    const QString pipe = path(QStringLiteral("pipe.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    const QString device = path(QStringLiteral("device.pdf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    for (const QString& out : {pipe, device}) {
        SCOPED_TRACE(out.toStdString());
        const Result result = stampTo(out);
        EXPECT_EQ(result.status, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("ファイルではないもの")))
            << result.err.toStdString();
    }
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(QFileInfo(device).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_EQ(testfiles::entriesOf(work),
              (QStringList{QStringLiteral("device.pdf"), QStringLiteral("pipe.pdf"),
                           QStringLiteral("文書.pdf")}));
}

// A link to a file is replaced by the copy, as a seal file replaces one: what it pointed to is
// left as it was.
TEST_F(StampOutputs, ALinkToAFileIsReplacedNotWrittenThrough) {
    const QString target = path(QStringLiteral("target.pdf"));
    testfiles::writeBytes(target, "keep me");
    const QString link = path(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(target, link));
    const Result result = stampTo(link);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(testfiles::contentsOf(link).startsWith(original));
    EXPECT_EQ(testfiles::contentsOf(target), QByteArray("keep me"));
}

// Ctrl-C or SIGTERM while a large document is copied: the copy is given up and nothing of it
// (the temporary file, a lock and the staging folder) stays in the folder.
TEST_F(StampOutputs, AStopSignalDuringTheCopyLeavesNothingBehind) {
    std::vector<pdffixtures::Page> pages(16, pdffixtures::Page{});
    for (pdffixtures::Page& page : pages)
        page.filler = 4 * 1024 * 1024;
    original = pdffixtures::document(pages, pdffixtures::Xref::Stream);
    testfiles::writeBytes(doc, original);
    const QString out = path(QStringLiteral("out"));
    QDir(work).mkdir(QStringLiteral("out"));
    const auto temporaries = [&out] {
        return testfiles::entriesOf(out).filter(QRegularExpression(QStringLiteral("^\\.inkan-")));
    };
    // The copy is caught halfway by holding the program still (SIGSTOP) while its temporary file
    // is shorter than the document; a copy that was already whole is let go and tried again.
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        QDir(out).removeRecursively();
        QDir(work).mkdir(QStringLiteral("out"));
        bool halfway = false;
        const Result result =
            run({QStringLiteral("stamp"), doc, QStringLiteral("山田"), QStringLiteral("-o"),
                 out + QStringLiteral("/stamped.pdf")},
                {}, [&](QProcess& process) {
                    const auto pid = static_cast<pid_t>(process.processId());
                    QElapsedTimer clock;
                    clock.start();
                    while (clock.elapsed() < 60000 && process.state() == QProcess::Running) {
                        const QStringList staged = testfiles::stagedFilesOf(pid, out);
                        if (!staged.isEmpty() && ::kill(pid, SIGSTOP) == 0) {
                            const QFileInfo copy(staged.front());
                            if (copy.exists() && copy.size() < original.size()) {
                                halfway = true;
                                ::kill(pid, SIGTERM);
                            }
                            ::kill(pid, SIGCONT);
                            return;
                        }
                        QThread::usleep(200);
                    }
                });
        EXPECT_EQ(temporaries(), QStringList());
        if (halfway) {
            caught = true;
            EXPECT_EQ(result.status, 128 + SIGTERM) << result.err.toStdString();
            EXPECT_EQ(testfiles::entriesOf(out), QStringList());
        } else {
            EXPECT_EQ(result.status, 0) << result.err.toStdString();
        }
    }
    EXPECT_TRUE(caught) << "the copy was never caught halfway";
}

} // namespace
