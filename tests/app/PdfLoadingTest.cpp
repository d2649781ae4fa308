// The shared libraries the program needs and loads: those that read, draw and sign PDFs only
// when a command reads a PDF, from the program's own libinkan_pdf.so, which it finds beside it.

#include "CommandLineRun.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The names of the PDF libraries and the program's own library that holds what uses them.
const QStringList pdfLibraries = {
    QStringLiteral("libqpdf."),   QStringLiteral("libpoppler"),    QStringLiteral("libnss3."),
    QStringLiteral("libsmime3."), QStringLiteral("libnspr4."),     QStringLiteral("libcrypto."),
    QStringLiteral("libssl."),    QStringLiteral("libinkan_pdf."),
};

// Those of `libraries` (file names or paths) that are PDF libraries.
QStringList pdfLibrariesIn(const QStringList& libraries) {
    // Matching is on the file name alone and by prefix, so a versioned file such as libcrypto.so
    // followed by a number still counts. A name is pushed once for each prefix it starts with.
    QStringList found;
    for (const QString& library : libraries) {
        const QString name = QFileInfo(library).fileName();
        for (const QString& pdf : pdfLibraries) {
            // Most prefixes end in a dot so that a longer library name sharing the first letters
            // is not counted. libpoppler has no dot, so every library whose name starts with
            // libpoppler counts.
            if (name.startsWith(pdf))
                found.push_back(name);
        }
    }
    // Empty when nothing matches. The tests compare this against an empty QStringList, so any
    // extra name shows up in the failure output.
    return found;
}

// The libraries the dynamic linker loaded in a run, as it reports them under LD_DEBUG=files.
QStringList loadedIn(const QString& report) {
    // Under LD_DEBUG=files the linker writes file= followed by a path, some space and a bracket
    // for each object it opens. The capture takes the path up to the first whitespace.
    static const QRegularExpression loaded(QStringLiteral(R"(file=(\S+)\s+\[)"));
    QStringList libraries;
    for (auto match = loaded.globalMatch(report); match.hasNext();)
        libraries.push_back(QFileInfo(match.next().captured(1)).fileName());
    // A library reported more than once is listed once.
    libraries.removeDuplicates();
    return libraries;
}

class PdfLoading : public CommandLine {
protected:
    // Every run from this fixture gets LD_DEBUG=files. The dynamic linker then writes its report
    // of each loaded object to the run's standard error, which is where loadedIn reads it.
    PdfLoading() { variables.emplace_back(QStringLiteral("LD_DEBUG"), QStringLiteral("files")); }

    QString doc = path(QStringLiteral("見積書.pdf"));

    // Runs before every test, so each one starts with the same two-page document, written with a
    // cross-reference stream, ready to stamp or verify.
    void SetUp() override {
        testfiles::writeBytes(
            doc, pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Stream));
    }

    // The program copied into a folder of its own, without its library.
    QString programAlone() {
        // The copy lives in a folder of its own with nothing beside it, so it cannot find
        // libinkan_pdf.so the way the built program does.
        const QString folder = path(QStringLiteral("alone/bin"));
        // EXPECT rather than ASSERT, because googletest's ASSERT cannot be used in a function that
        // returns a value. A failure is recorded and the copy's path is still returned.
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/inkan");
        EXPECT_TRUE(QFile::copy(QStringLiteral(INKAN_BINARY), copy));
        return copy;
    }
};

// readelf -d lists the dynamic section, and each NEEDED entry names a library the linker must load
// when the program starts. A PDF library found there would be loaded for every command.
TEST_F(PdfLoading, TheProgramIsNotLinkedWithThePdfLibraries) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(INKAN_BINARY)});
    ASSERT_TRUE(readelf.waitForFinished(60000));
    ASSERT_EQ(readelf.exitCode(), 0);
    // Captures the library name inside the square brackets of a NEEDED line.
    static const QRegularExpression neededEntry(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    QStringList needed;
    for (auto match =
             neededEntry.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput()));
         match.hasNext();)
        needed.push_back(match.next().captured(1));
    // Finding Qt Core first shows the output was parsed. Only then does the empty PDF list below
    // mean an absence rather than unread output.
    EXPECT_TRUE(needed.contains(QStringLiteral("libQt6Core.so.6")))
        << needed.join(' ').toStdString();
    EXPECT_EQ(pdfLibrariesIn(needed), QStringList()) << needed.join(' ').toStdString();
}

// The Qt checks play the same part as in the test above: they show that the linker's report was
// read before its lack of PDF libraries is trusted.
TEST_F(PdfLoading, TheVersionAndASealLoadNoPdfLibrary) {
    const Result version = run(args({"--version"}));
    EXPECT_EQ(version.status, 0);
    const QStringList loaded = loadedIn(version.err);
    EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so.6"))) << version.err.toStdString();
    EXPECT_EQ(pdfLibrariesIn(loaded), QStringList());

    const Result seal = run(args({"山田", "-o", "out"}));
    EXPECT_EQ(seal.status, 0);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("out/印鑑_山田.png"))));
    const QStringList sealLoaded = loadedIn(seal.err);
    EXPECT_TRUE(sealLoaded.contains(QStringLiteral("libQt6Gui.so.6"))) << seal.err.toStdString();
    EXPECT_EQ(pdfLibrariesIn(sealLoaded), QStringList());
}

TEST_F(PdfLoading, StampAndVerifyLoadTheLibraryBesideTheProgram) {
    const Result stamp = run(args({"stamp", "見積書.pdf", "山田"}));
    EXPECT_EQ(stamp.status, 0) << stamp.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("見積書_押印.pdf"))));
    const QStringList loaded = loadedIn(stamp.err);
    EXPECT_TRUE(loaded.contains(QStringLiteral("libinkan_pdf.so"))) << stamp.err.toStdString();
    // filter keeps the names that contain libqpdf. A non-empty result means qpdf was pulled in
    // along with the program's own library.
    EXPECT_FALSE(pdfLibrariesIn(loaded).filter(QStringLiteral("libqpdf.")).isEmpty());

    const Result verify = run(args({"verify", "見積書_押印.pdf"}));
    EXPECT_EQ(verify.status, 0) << verify.err.toStdString();
    EXPECT_TRUE(loadedIn(verify.err).contains(QStringLiteral("libinkan_pdf.so")));
}

TEST_F(PdfLoading, WithoutItsLibraryTheProgramSaysWhyItCannotStampOrVerify) {
    // The linker's report is dropped here because these checks read the error text itself. With
    // the report mixed in, startsWith would fail.
    variables.clear();
    const QString alone = programAlone();
    // Each run below starts the lone copy instead of the built program.
    const auto fromCopy = [&](QProcess& process) { process.setProgram(alone); };

    const Result stamp = run(args({"stamp", "見積書.pdf", "山田"}), fromCopy);
    EXPECT_EQ(stamp.status, 1);
    EXPECT_TRUE(stamp.err.startsWith(
        QStringLiteral("inkan: PDF を扱う部品を読み込めないため、PDF の押印も検証もできません。")))
        << stamp.err.toStdString();
    EXPECT_TRUE(stamp.err.contains(QStringLiteral("libinkan_pdf.so"))) << stamp.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("見積書_押印.pdf"))));

    // Even the stamp command's help needs the library, so it fails with the same message and
    // status 1.
    const Result help = run(args({"stamp", "--help"}), fromCopy);
    EXPECT_EQ(help.status, 1);
    EXPECT_TRUE(help.err.contains(QStringLiteral("PDF を扱う部品を読み込めない")));

    const Result verify = run(args({"verify", "見積書.pdf"}), fromCopy);
    EXPECT_EQ(verify.status, 1);
    EXPECT_TRUE(verify.err.contains(QStringLiteral("PDF を扱う部品を読み込めない")))
        << verify.err.toStdString();

    // What needs no PDF still works.
    EXPECT_EQ(run(args({"--version"}), fromCopy).status, 0);
    const Result seal = run(args({"山田", "-o", "out"}), fromCopy);
    EXPECT_EQ(seal.status, 0) << seal.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("out/印鑑_山田.png"))));
}

} // namespace
