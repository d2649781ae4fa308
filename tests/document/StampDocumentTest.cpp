/*
 * Tests that stamp seal images onto PDF pages as incremental updates and check the result.
 * StampDocument opens a file, frame(page) gives a page's shown geometry, shownPoint turns a corner
 * and an offset into a point on that page, update builds the change for a SealLook and a list of
 * Stamps, and write appends that change to a copy of the original bytes. The checks cover the
 * original kept as a byte-for-byte prefix, the new trailer's links and carried entries, the seal's
 * measured size and place in renderings, stopped writes, and files refused with a StampError that
 * names the reason and the file.
 */
#include "document/StampDocument.h"
#include "document/StampError.h"
#include "seal/SealRenderer.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/StampedFile.h"
#include "tests/support/TestFiles.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using document::Corner;
using document::Stamp;
using document::StampDocument;
using pdffixtures::Xref;

namespace {

// Pixels convert to millimetres as px × 25.4 / Dpi; an A4 page 595 pt wide renders about 2479 px,
// which gives back about 210 mm.
constexpr int Dpi = 300;

// Pages of every turn, two with crop boxes, one whose media box does not start at 0.
std::vector<pdffixtures::Page> turnedPages() {
    // Each page is a media box, an optional crop box and a rotation in degrees; the third page's
    // media box starts at (10, 20), and the last two pages have crop boxes.
    return {{QRectF(0, 0, 595, 842), std::nullopt, 0},
            {QRectF(0, 0, 595, 842), std::nullopt, 90},
            {QRectF(10, 20, 612, 792), QRectF(60, 120, 400, 500), 180},
            {QRectF(0, 0, 420, 595), QRectF(20, 30, 380, 500), 270}};
}

// Where each of those pages takes its seal.
const struct {
    Corner corner;
    // The seal centre's distance in millimetres from the chosen corner; stampAll indexes this
    // array by page, so documents it stamps must have at most four pages.
    QPointF at;
} placings[] = {{Corner::BottomRight, {20, 20}},
                {Corner::TopLeft, {30, 25}},
                {Corner::TopRight, {25, 40}},
                {Corner::BottomLeft, {35, 30}}};

class Stamping : public testing::Test {
protected:
    // Each test's own folder; every file a test writes lives here and is removed with it.
    QTemporaryDir dir;

    QString file(const QString& name) const { return dir.filePath(name); }

    // Always writes doc.pdf, so each test builds one such fixture.
    QString fixture(const std::vector<pdffixtures::Page>& pages, Xref xref) {
        const QString path = file(QStringLiteral("doc.pdf"));
        testfiles::writeBytes(path, pdffixtures::document(pages, xref));
        return path;
    }

    // 0xFFFF0000 is opaque red in ARGB form, the ink the size and placement checks measure;
    // millimetres sets the seal's height.
    document::SealLook look(double millimetres = 12) {
        SealRenderer renderer;
        return {renderer.drawing(QStringLiteral("山田")), 0xFFFF0000, millimetres,
                QStringLiteral("山田")};
    }

    // Stamps every page of `path` at its placing, into out.pdf.
    QString stampAll(const QString& path, const document::SealLook& seal) {
        // Opens the fixture only for reading: the update goes to out.pdf and the input stays as it
        // was.
        const StampDocument pdf(path);
        std::vector<Stamp> stamps;
        for (int page = 0; page < pdf.pageCount(); ++page)
            stamps.push_back({page, document::shownPoint(pdf.frame(page), placings[page].corner,
                                                         placings[page].at)});
        const QString out = file(QStringLiteral("out.pdf"));
        pdf.write(out, pdf.update(seal, stamps));
        return out;
    }
};

class StampingEachKind : public Stamping, public testing::WithParamInterface<Xref> {};

TEST_P(StampingEachKind, TheOriginalStaysFirstAndTheUpdateFollowsItsKind) {
    const QString path = fixture(turnedPages(), GetParam());
    const QByteArray original = testfiles::contentsOf(path);
    const QString out = stampAll(path, look());
    const QByteArray stamped = testfiles::contentsOf(out);

    ASSERT_GT(stamped.size(), original.size());
    // The original bytes must stay an exact prefix of the stamped file, and the input file itself
    // must be unchanged.
    EXPECT_EQ(stamped.left(original.size()), original);
    EXPECT_EQ(testfiles::contentsOf(path), original);
    const stampedfile::LastSection before = stampedfile::lastSection(original);
    const stampedfile::LastSection after = stampedfile::lastSection(stamped);
    // The new section starts after the original bytes and must be a cross-reference stream unless
    // the original used a table.
    EXPECT_GE(after.offset, original.size());
    EXPECT_EQ(after.stream, GetParam() != Xref::Table);
    // The new trailer's /Prev must hold the original's last cross-reference offset, linking the
    // update to the sections before it.
    EXPECT_TRUE(after.trailer.contains("/Prev " + QByteArray::number(before.offset)))
        << after.trailer.constData();
    EXPECT_TRUE(after.trailer.contains("/Root 1 0 R"));
    EXPECT_EQ(stampedfile::qpdfProblems(out), QString());
    // Each of the four pages carries exactly one stamp annotation, in the form stampsOn reports.
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(stampedfile::stampsOn(out, page),
                  QStringList{QStringLiteral("/Stamp F=132 filter=/FlateDecode images=0")})
            << page;
    // The pages' own objects that are not changed are not written again.
    const QByteArray update = stamped.mid(original.size());
    // Only changed objects are appended, so neither the catalog nor the page tree appears in the
    // update.
    EXPECT_FALSE(update.contains("/Type/Catalog"));
    EXPECT_FALSE(update.contains("/Type/Pages"));
}

INSTANTIATE_TEST_SUITE_P(Xref, StampingEachKind,
                         testing::Values(Xref::Table, Xref::Stream, Xref::ObjectStreams));

TEST_F(Stamping, TheSealHasItsTrueSizeAndPlaceOnPagesOfEveryTurnAndCrop) {
    const QString path = fixture(turnedPages(), Xref::Table);
    const document::SealLook seal = look(12);
    const QSizeF size = seal.size();
    const QString out = stampAll(path, seal);
    const StampDocument pdf(path);
    for (int page = 0; page < 4; ++page) {
        const QImage rendering = stampedfile::rendered(out, page + 1, Dpi);
        ASSERT_FALSE(rendering.isNull()) << page;
        const QSizeF shown = pdf.frame(page).shownSize();
        // The rendered width matches the page's shown width within 0.2 mm, so rotation and crop
        // box are taken into account.
        EXPECT_NEAR(rendering.width() * 25.4 / Dpi, shown.width(), 0.2) << page;
        const std::optional<QRectF> ink = stampedfile::redInk(rendering, Dpi);
        ASSERT_TRUE(ink) << page;
        // Height and width both match the seal's own size, so on the turned pages the seal stays
        // upright rather than turning with the page.
        EXPECT_NEAR(ink->height(), size.height(), 0.2) << page;
        EXPECT_NEAR(ink->width(), size.width(), 0.2) << page;
        // Upright: as high as the seal, not as wide.
        const QPointF centre =
            document::shownPoint(pdf.frame(page), placings[page].corner, placings[page].at);
        EXPECT_NEAR(ink->center().x(), centre.x(), 0.5) << page;
        EXPECT_NEAR(ink->center().y(), centre.y(), 0.5) << page;
    }
}

TEST_F(Stamping, ALargerSealMeasuresItsSize) {
    const QString path = fixture({{QRectF(0, 0, 595, 842), std::nullopt, 0}}, Xref::Stream);
    const document::SealLook seal = look(21);
    const QString out = stampAll(path, seal);
    const std::optional<QRectF> ink = stampedfile::redInk(stampedfile::rendered(out, 1, Dpi), Dpi);
    ASSERT_TRUE(ink);
    // The height is the 21 mm asked for; the width is taken from size(), since the seal need not
    // be square.
    EXPECT_NEAR(ink->height(), 21, 0.2);
    EXPECT_NEAR(ink->width(), seal.size().width(), 0.2);
}

// A page whose unit is two points (/UserUnit 2): an A4 page of half the numbers. A reader that
// follows the standard (Ghostscript) shows it as A4, with the seal 12 mm high, 20 mm in from its
// bottom-right corner.
TEST_F(Stamping, APagesUserUnitIsHonoured) {
    const QString path = file(QStringLiteral("unit.pdf"));
    testfiles::writeBytes(
        path, pdffixtures::fromObjects(
                  {{1, "<</Type/Catalog/Pages 2 0 R>>"},
                   {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                   {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 297.64 420.94]/UserUnit 2"
                       "/Contents 4 0 R>>"},
                   {4, pdffixtures::stream("0 0 1 RG 30 30 m 200 300 l S")}}));
    const StampDocument pdf(path);
    // With /UserUnit 2, 297.64 × 2 = 595.28 pt = 210 mm and 420.94 × 2 = 841.88 pt = 297 mm.
    EXPECT_NEAR(pdf.frame(0).shownSize().width(), 210, 0.01);
    EXPECT_NEAR(pdf.frame(0).shownSize().height(), 297, 0.01);
    const QString out = file(QStringLiteral("out.pdf"));
    // On a 210 × 297 mm page, 20 mm in from the bottom-right corner gives a centre of (190, 277),
    // measured from the top left.
    const QPointF centre = document::shownPoint(pdf.frame(0), Corner::BottomRight, {20, 20});
    pdf.write(out, pdf.update(look(12), {{0, centre}}));
    EXPECT_EQ(stampedfile::qpdfCheck(out), QString());
    // Rendered by Ghostscript, which honours /UserUnit.
    const QImage page = stampedfile::renderedByGhostscript(out, 1, Dpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width() * 25.4 / Dpi, 210, 0.2);
    const std::optional<QRectF> ink = stampedfile::redInk(page, Dpi);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->height(), 12, 0.2);
    EXPECT_NEAR(ink->center().x(), 190, 0.5);
    EXPECT_NEAR(ink->center().y(), 277, 0.5);
}

// The update's trailer is the last trailer but for what the update writes anew: every other
// entry is carried on, the document's first identifier kept.
TEST_F(Stamping, TheUpdatesTrailerCarriesTheLastTrailerOn) {
    const QString path = file(QStringLiteral("info.pdf"));
    testfiles::writeBytes(
        path, pdffixtures::fromObjects({{1, "<</Type/Catalog/Pages 2 0 R>>"},
                                        {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                                        {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>"},
                                        {4, "<</Title(Quote)>>"}},
                                       "/Info 4 0 R/Source(scanner)/ID[<0A0B><0C0D>]"));
    const StampDocument pdf(path);
    const QString out = file(QStringLiteral("out.pdf"));
    pdf.write(out, pdf.update(look(), {{0, {50, 50}}}));
    const stampedfile::LastSection last = stampedfile::lastSection(testfiles::contentsOf(out));
    EXPECT_TRUE(last.trailer.contains("/Root 1 0 R")) << last.trailer.constData();
    EXPECT_TRUE(last.trailer.contains("/Info 4 0 R")) << last.trailer.constData();
    EXPECT_TRUE(last.trailer.contains("/Source (scanner)")) << last.trailer.constData();
    // The first identifier is kept (written in lower-case hex) and the second is replaced, and the
    // trailer holds exactly one /Size.
    EXPECT_TRUE(last.trailer.contains("/ID[<0a0b><")) << last.trailer.constData();
    EXPECT_FALSE(last.trailer.contains("<0c0d>")) << last.trailer.constData();
    EXPECT_EQ(last.trailer.count("/Size"), 1) << last.trailer.constData();
    EXPECT_EQ(stampedfile::qpdfCheck(out), QString());
}

// A copy given up halfway (a stop signal) leaves nothing of itself in the folder.
TEST_F(Stamping, ACopyGivenUpLeavesNothingBehind) {
    // Four pages with a MiB of filler each make writing long enough for the stop callback to be
    // polled several times.
    std::vector<pdffixtures::Page> pages(4, pdffixtures::Page{});
    for (pdffixtures::Page& page : pages)
        page.filler = 1024 * 1024;
    const QString path = fixture(pages, Xref::Table);
    const StampDocument pdf(path);
    const QString out = file(QStringLiteral("out.pdf"));
    int asked = 0;
    // The callback answers true from its third call on, so writing stops partway and throws
    // StampStopped.
    EXPECT_THROW(
        pdf.write(out, pdf.update(look(), {{0, {50, 50}}}), [&asked] { return ++asked > 2; }),
        document::StampStopped);
    EXPECT_GT(asked, 2);
    // Only the fixture remains: neither out.pdf nor any partial file is left in the folder.
    EXPECT_EQ(testfiles::entriesOf(dir.path()), QStringList{QStringLiteral("doc.pdf")});
}

TEST_F(Stamping, AStampedCopyTakesMoreSealsBesideTheFirst) {
    // Qt's PDF writer keeps a page's annotations in an array object of its own.
    const QString path = file(QStringLiteral("qt.pdf"));
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawLine(0, 0, 1000, 1000);
    }
    const StampDocument first(path);
    const QString once = file(QStringLiteral("once.pdf"));
    // Two seals on the first page, then a third added to the stamped copy; the second copy must
    // begin with the first copy's bytes.
    first.write(once, first.update(look(), {{0, {50, 50}}, {0, {100, 50}}}));
    const StampDocument second(once);
    const QString twice = file(QStringLiteral("twice.pdf"));
    second.write(twice, second.update(look(), {{0, {50, 150}}}));
    EXPECT_EQ(stampedfile::qpdfProblems(twice), QString());
    EXPECT_EQ(stampedfile::stampsOn(twice, 0).size(), 3);
    EXPECT_TRUE(testfiles::contentsOf(twice).startsWith(testfiles::contentsOf(once)));
}

TEST_F(Stamping, NoSealGoesOnAPageThatIsNotThereOrOffItsPage) {
    const StampDocument pdf(fixture(pdffixtures::twoPages(), Xref::Table));
    for (const Stamp& stamp :
         {Stamp{2, {50, 50}}, Stamp{-1, {50, 50}}, Stamp{0, {2, 50}}, Stamp{1, {50, 1000}}}) {
        EXPECT_THROW(pdf.update(look(), {stamp}), document::StampError) << stamp.page;
    }
}

TEST_F(Stamping, TheDocumentItselfIsNeverTheCopy) {
    const QString path = fixture(pdffixtures::twoPages(), Xref::Table);
    const QByteArray original = testfiles::contentsOf(path);
    const StampDocument pdf(path);
    // Writing over its own input is refused, and the input keeps its bytes.
    EXPECT_THROW(pdf.write(path, pdf.update(look(), {{0, {50, 50}}})), document::StampError);
    EXPECT_EQ(testfiles::contentsOf(path), original);
}

// What cannot be stamped, and the words that say why.
struct Refusal {
    const char* what;
    // Builds the file's bytes; given the test's folder for any work files it needs.
    std::function<QByteArray(const QString& dir)> bytes;
    // Text the refusal message must contain; the message must also name the file.
    const char* says;
};

class Refusals : public Stamping, public testing::WithParamInterface<Refusal> {};

// Encrypts a plain two-page document with an empty user password, so it opens without a password
// but is still encrypted.
QByteArray encrypted(const QString& dir) {
    const QString plain = dir + QStringLiteral("/plain.pdf");
    testfiles::writeBytes(plain, pdffixtures::document(pdffixtures::twoPages(), Xref::Table));
    QPDF pdf;
    pdf.processFile(plain.toLocal8Bit().constData());
    const QString locked = dir + QStringLiteral("/locked.pdf");
    // The writer keeps the name it is given until it writes.
    const QByteArray lockedName = QFile::encodeName(locked);
    QPDFWriter writer(pdf, lockedName.constData());
    writer.setR6EncryptionParameters("", "owner", true, true, true, true, true, true, qpdf_r3p_full,
                                     true);
    writer.write();
    return testfiles::contentsOf(locked);
}

TEST_P(Refusals, AreStampErrorsThatSayWhy) {
    const QString path = file(QStringLiteral("bad.pdf"));
    testfiles::writeBytes(path, GetParam().bytes(dir.path()));
    try {
        // The constructor alone must refuse the file.
        StampDocument pdf(path);
        FAIL() << "opened";
    } catch (const document::StampError& error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().says))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("bad.pdf"))) << error.what();
    }
}

// Built anew on each call, so the cases below can cut it freely.
QByteArray good() {
    return pdffixtures::document(pdffixtures::twoPages(), Xref::Stream);
}

INSTANTIATE_TEST_SUITE_P(
    StampDocument, Refusals,
    testing::Values(
        Refusal{"text", [](const QString&) { return QByteArray("山田\n佐藤\n"); },
                "PDF ではありません"},
        Refusal{"empty", [](const QString&) { return QByteArray(); }, "PDF ではありません"},
        Refusal{"truncated", [](const QString&) { return good().left(good().size() / 2); },
                "壊れている"},
        Refusal{"end cut off", [](const QString&) { return good().chopped(8); }, "壊れている"},
        Refusal{"garbage after the header",
                [](const QString&) {
                    // A valid header, then 5000 bytes that are not PDF syntax, and a startxref
                    // whose offset 12 lands inside them.
                    QByteArray bytes = "%PDF-1.7\n";
                    for (int i = 0; i < 5000; ++i)
                        bytes += char((i * 7919) % 251);
                    return bytes + "\nstartxref\n12\n%%EOF\n";
                },
                "壊れている"},
        Refusal{"cross-reference pointing nowhere",
                [](const QString&) {
                    // Replaces the final startxref offset with 9, where no cross-reference section
                    // starts.
                    QByteArray bytes = good();
                    const qsizetype at = bytes.lastIndexOf("startxref");
                    return bytes.left(at) + "startxref\n9\n%%EOF\n";
                },
                "壊れている"},
        Refusal{"objects moved",
                [](const QString&) {
                    // Every offset of the table now misses its object by a byte.
                    QByteArray bytes = pdffixtures::document(pdffixtures::twoPages(), Xref::Table);
                    return bytes.insert(bytes.indexOf("1 0 obj"), ' ');
                },
                "壊れている"},
        Refusal{"encrypted", encrypted, "暗号化"}),
    [](const testing::TestParamInfo<Refusal>& param) {
        // Spaces and hyphens become underscores, so "end cut off" becomes end_cut_off and
        // "cross-reference pointing nowhere" becomes cross_reference_pointing_nowhere.
        std::string name = param.param.what;
        for (char& ch : name)
            if (ch == ' ' || ch == '-')
                ch = '_';
        return name;
    });

} // namespace
