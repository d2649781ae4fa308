// Where the seals that carry a document's signatures are shown: in copies signed by inkan on
// pages of every turn and crop, and in forms written by hand.
#include "document/SigningIdentity.h"
#include "document/StampDocument.h"
#include "seal/SealRenderer.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/SigningFixtures.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

namespace document {

// gtest finds this through argument-dependent lookup in SignedSeal's namespace and uses it to
// print seals in failure messages.
void PrintTo(const SignedSeal& seal, std::ostream* out) {
    *out << "page " << seal.page << " (" << seal.shown.left() << ", " << seal.shown.top() << ", "
         << seal.shown.width() << " x " << seal.shown.height() << ") " << seal.field.toStdString();
}

} // namespace document

namespace {

using document::SignedSeal;
using document::Stamp;
using document::StampDocument;

// All four edges of a seal are compared within 0.1 mm.
constexpr double Tolerance = 0.1; // mm

// Whether two seals are the same within the tolerance.
testing::AssertionResult sameSeals(const std::vector<SignedSeal>& found,
                                   const std::vector<SignedSeal>& expected) {
    // Two seals match only when page and field are equal and every edge is within Tolerance; the
    // lists are compared element by element, so their order must match too.
    const auto near = [](const SignedSeal& a, const SignedSeal& b) {
        return a.page == b.page && a.field == b.field &&
               std::abs(a.shown.left() - b.shown.left()) <= Tolerance &&
               std::abs(a.shown.top() - b.shown.top()) <= Tolerance &&
               std::abs(a.shown.right() - b.shown.right()) <= Tolerance &&
               std::abs(a.shown.bottom() - b.shown.bottom()) <= Tolerance;
    };
    if (found.size() == expected.size() &&
        std::equal(found.begin(), found.end(), expected.begin(), near))
        return testing::AssertionSuccess();
    // On failure both lists are printed through PrintTo above.
    return testing::AssertionFailure() << "found " << testing::PrintToString(found) << ", expected "
                                       << testing::PrintToString(expected);
}

// Pages of every turn, two with crop boxes, one whose media box does not start at 0.
std::vector<pdffixtures::Page> turnedPages() {
    // Page 2 has a media box offset to (10, 20) and is turned 180; page 3 is a 420 x 595 page
    // turned 270; both are cropped, so their shown sizes come from their crop boxes.
    return {{QRectF(0, 0, 595, 842), std::nullopt, 0},
            {QRectF(0, 0, 595, 842), std::nullopt, 90},
            {QRectF(10, 20, 612, 792), QRectF(60, 120, 400, 500), 180},
            {QRectF(0, 0, 420, 595), QRectF(20, 30, 380, 500), 270}};
}

class SignedSeals : public testing::Test {
protected:
    QTemporaryDir dir;

    // Every test needs the PKCS#12 signer from the support fixtures; if it could not be made, the
    // test stops with the reason.
    void SetUp() override {
        ASSERT_FALSE(signing::signers().p12.isEmpty())
            << "the signers could not be made: " << signing::failure().toStdString();
    }

    // Stamping and sealAt both take the seal's size from this same look, so expected rectangles
    // match the stamped seals.
    static document::SealLook look() {
        SealRenderer renderer;
        return {renderer.drawing(QStringLiteral("山田")), 0xFFFF0000, 12, QStringLiteral("山田")};
    }

    QString plain() {
        const QString path = dir.filePath(QStringLiteral("doc.pdf"));
        // Always the same file name, so each test calls this once.
        testfiles::writeBytes(path, pdffixtures::document(turnedPages(), pdffixtures::Xref::Table));
        return path;
    }

    // `path` stamped with `stamps`, signed by 山田太郎 when `signedBy`, as `name`.
    QString stamped(const QString& path, const std::vector<Stamp>& stamps, const QString& name,
                    bool signedBy = true) {
        // Output goes to a separate file, so the input stays unchanged and sealAt can still read
        // its frames.
        const StampDocument pdf(path);
        const QString out = dir.filePath(name);
        if (!signedBy) {
            pdf.write(out, pdf.update(look(), stamps));
            return out;
        }
        // The identity is loaded from the fixture's PKCS#12 bytes with its password; the signing
        // details are three default-built values and the current time.
        const std::unique_ptr<document::SigningIdentity> identity =
            document::SigningIdentity::fromPkcs12(
                signing::signers().p12, document::Secret(signing::Signers::Password.toStdString()));
        pdf.write(out, pdf.signedUpdate(look(), stamps, *identity,
                                        {{}, {}, {}, QDateTime::currentDateTime()}));
        return out;
    }

    // Where a seal centred at `centre` on `page` of the document at `path` is shown, cut to the
    // page.
    static QRectF sealAt(const QString& path, int page, const QPointF& centre) {
        // Builds the seal's box around its centre and cuts it to the shown page; e.g. a seal 20
        // wide and high centred at (0, 100) gives (-10, 90, 20, 20), cut to (0, 90, 10, 20).
        const QSizeF size = look().size();
        const QRectF seal(centre - QPointF(size.width() / 2, size.height() / 2), size);
        // The frame is read from the unstamped document, so stamping must leave each page's shown
        // size as it was.
        return seal.intersected(QRectF(QPointF(0, 0), StampDocument(path).frame(page).shownSize()));
    }
};

// The first seal of a signed copy is its signature's: found where it was put, on pages of every
// turn and crop, whole or cut at the page's edge; the plain stamp after it is not.
struct Placed {
    const char* what;
    // The two cut cases set a third member of Stamp to true.
    Stamp first;
};

class SignedSealPlaces : public SignedSeals, public testing::WithParamInterface<Placed> {};

TEST_P(SignedSealPlaces, AreWhereTheSealWasPut) {
    const Stamp& first = GetParam().first;
    const QString doc = plain();
    // The second stamp goes on the next page, wrapping 3 to 0, at (30, 30), and must not appear
    // among the signed seals.
    const Stamp other{(first.page + 1) % 4, {30, 30}};
    const QString out = stamped(doc, {first, other}, QStringLiteral("signed.pdf"));
    const std::vector<SignedSeal> seals = StampDocument(out).signedSeals();
    // The only expected seal belongs to the first signature, whose field is 印鑑1.
    EXPECT_TRUE(sameSeals(seals, {{first.page, sealAt(doc, first.page, first.centre), "印鑑1"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SignedSealPlaces,
    testing::Values(Placed{"upright", {0, {40, 250}}}, Placed{"turned90", {1, {200, 30}}},
                    Placed{"turned180_cropped", {2, {50, 60}}},
                    Placed{"turned270_cropped", {3, {80, 20}}},
                    Placed{"cut_at_the_left", {0, {0, 100}, true}},
                    Placed{"cut_at_the_bottom_turned90", {1, {100, 210}, true}}),
    [](const testing::TestParamInfo<Placed>& param) { return std::string(param.param.what); });

TEST_F(SignedSeals, OfTwoSignaturesComeFromTheTop) {
    const QString doc = plain();
    // The first signing stamps page 2 at y 80 and page 0; the second signs that copy again with
    // one stamp on page 2 at y 30.
    const QString once = stamped(doc, {{2, {60, 80}}, {0, {20, 20}}}, QStringLiteral("once.pdf"));
    const QString twice = stamped(once, {{2, {60, 30}}}, QStringLiteral("twice.pdf"));
    // Both signed seals are on page 2 and the newer one, 印鑑2, comes first because it lies higher
    // on the page; the page-0 stamp is expected in neither place.
    EXPECT_TRUE(
        sameSeals(StampDocument(twice).signedSeals(), {{2, sealAt(doc, 2, {60, 30}), "印鑑2"},
                                                       {2, sealAt(doc, 2, {60, 80}), "印鑑1"}}));
}

TEST_F(SignedSeals, AreNoneInADocumentNotSigned) {
    const QString doc = plain();
    EXPECT_TRUE(StampDocument(doc).signedSeals().empty());
    // A stamped but unsigned update still yields no signed seals.
    const QString out = stamped(doc, {{0, {40, 40}}}, QStringLiteral("stamped.pdf"), false);
    EXPECT_TRUE(StampDocument(out).signedSeals().empty());
}

// Forms written by hand on two A4 pages (3 0 R, 4 0 R), a signature dictionary as 11 0 R.
struct HandMade {
    const char* what;
    QByteArray form;                      // the catalog's entries beyond its type and pages
    std::map<qint64, QByteArray> objects; // from 10 on, or a page written anew
    // Each found seal: its page, its /Rect in points (A4 upright: y upwards from the bottom),
    // and its field.
    struct Seal {
        int page;
        QRectF rect;
        const char* field;
    };
    std::vector<Seal> seals;
};

class HandMadeForms : public testing::TestWithParam<HandMade> {};

TEST_P(HandMadeForms, ShowTheWidgetsOfSignedFields) {
    const HandMade& c = GetParam();
    std::map<qint64, QByteArray> objects = {
        {1, "<</Type/Catalog/Pages 2 0 R" + c.form + ">>"},
        {2, "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2>>"},
        {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>"},
        {4, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>"},
        {11, "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached"
             "/ByteRange[0 10 20 10]/Contents<00>>>"}};
    // Assignment rather than insert, so a case may rewrite page 4 to give it /Annots.
    for (const auto& [number, body] : c.objects)
        objects[number] = body;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    testfiles::writeBytes(path, pdffixtures::fromObjects(objects));
    // Millimetres from the top-left corner of an upright A4 page.
    const double mm = 25.4 / 72;
    std::vector<SignedSeal> expected;
    for (const HandMade::Seal& seal : c.seals)
        expected.push_back({seal.page,
                            QRectF(seal.rect.left() * mm, (842 - seal.rect.bottom()) * mm,
                                   seal.rect.width() * mm, seal.rect.height() * mm),
                            QString::fromUtf8(seal.field)});
    EXPECT_TRUE(sameSeals(StampDocument(path).signedSeals(), expected));
}

// A form of one field, object 10, with SigFlags 3.
const QByteArray oneField = "/AcroForm<</Fields[10 0 R]/SigFlags 3>>";

// A Rect given upper corner first is normalised; zero-size or zero-height rects, hidden or
// unviewable widgets, unsigned fields and text fields give nothing; a widget with no usable /P is
// found through its page's Annots; a rect past the edge is cut to 595 x 842, giving 95 by 42; a
// kid's name is joined to its parent's with a dot; mutually listed fields yield the field once;
// results sort by page, then top edge, then left edge.
INSTANTIATE_TEST_SUITE_P(
    Forms, HandMadeForms,
    testing::Values(
        HandMade{"NoForm", {}, {}, {}},
        HandMade{"AFieldItsOwnWidget",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[100 150 200 100]"
                       "/P 3 0 R/F 132>>"}},
                 {{0, QRectF(100, 100, 100, 50), "Sig1"}}},
        HandMade{"AFieldLeftToBeSigned",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/Subtype/Widget/Rect[100 100 200 150]/P 3 0 R>>"}},
                 {}},
        HandMade{"ATextField",
                 oneField,
                 {{10, "<</FT/Tx/T(Name)/V 11 0 R/Subtype/Widget/Rect[100 100 200 150]"
                       "/P 3 0 R>>"}},
                 {}},
        HandMade{"AZeroRect",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[0 0 0 0]/P 3 0 R>>"}},
                 {}},
        HandMade{"ARectOfNoHeight",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[100 100 200 100]"
                       "/P 3 0 R>>"}},
                 {}},
        HandMade{"Hidden",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[100 100 200 150]"
                       "/P 3 0 R/F 6>>"}},
                 {}},
        HandMade{"KeptFromView",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[100 100 200 150]"
                       "/P 3 0 R/F 36>>"}},
                 {}},
        HandMade{"WidgetsAmongKids",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Kids[12 0 R 13 0 R]>>"},
                  {12, "<</Parent 10 0 R/Subtype/Widget/Rect[300 700 400 750]/P 4 0 R>>"},
                  {13, "<</Parent 10 0 R/Subtype/Widget/Rect[300 700 400 750]/P 3 0 R>>"}},
                 {{0, QRectF(300, 700, 100, 50), "Sig1"}, {1, QRectF(300, 700, 100, 50), "Sig1"}}},
        HandMade{"FoundInTheAnnotsOfItsPage",
                 oneField,
                 {{4, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Annots[10 0 R]>>"},
                  {10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[100 100 200 150]>>"}},
                 {{1, QRectF(100, 100, 100, 50), "Sig1"}}},
        HandMade{"ItsPNamesNoPage",
                 oneField,
                 {{4, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Annots[10 0 R]>>"},
                  {10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[100 100 200 150]"
                       "/P 11 0 R>>"}},
                 {{1, QRectF(100, 100, 100, 50), "Sig1"}}},
        HandMade{"OnNoPage",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[100 100 200 150]>>"}},
                 {}},
        HandMade{"ReachingPastThePage",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[500 800 700 900]"
                       "/P 3 0 R>>"}},
                 {{0, QRectF(500, 800, 95, 42), "Sig1"}}},
        HandMade{"WhollyOffThePage",
                 oneField,
                 {{10, "<</FT/Sig/T(Sig1)/V 11 0 R/Subtype/Widget/Rect[600 100 700 150]"
                       "/P 3 0 R>>"}},
                 {}},
        HandMade{"AKidFieldWithTheTypeOfItsParent",
                 oneField,
                 {{10, "<</FT/Sig/T(Seals)/Kids[12 0 R]>>"},
                  {12, "<</Parent 10 0 R/T<FEFF53705B57>/V 11 0 R/Subtype/Widget"
                       "/Rect[100 100 200 150]/P 3 0 R>>"}},
                 {{0, QRectF(100, 100, 100, 50), "Seals.印字"}}},
        HandMade{"FieldsThatListEachOther",
                 oneField,
                 {{10, "<</FT/Sig/T(A)/V 11 0 R/Kids[12 0 R]/Subtype/Widget"
                       "/Rect[100 100 200 150]/P 3 0 R>>"},
                  {12, "<</T(B)/Kids[10 0 R]>>"}},
                 {{0, QRectF(100, 100, 100, 50), "A"}}},
        HandMade{"ByPageThenTopThenLeft",
                 "/AcroForm<</Fields[10 0 R 12 0 R 13 0 R 14 0 R]>>",
                 {{10, "<</FT/Sig/T(Low)/V 11 0 R/Subtype/Widget/Rect[50 100 150 150]/P 3 0 R>>"},
                  {12, "<</FT/Sig/T(Right)/V 11 0 R/Subtype/Widget/Rect[300 700 400 750]"
                       "/P 3 0 R>>"},
                  {13, "<</FT/Sig/T(Left)/V 11 0 R/Subtype/Widget/Rect[50 700 150 750]"
                       "/P 3 0 R>>"},
                  {14, "<</FT/Sig/T(Second)/V 11 0 R/Subtype/Widget/Rect[50 780 150 800]"
                       "/P 4 0 R>>"}},
                 {{0, QRectF(50, 700, 100, 50), "Left"},
                  {0, QRectF(300, 700, 100, 50), "Right"},
                  {0, QRectF(50, 100, 100, 50), "Low"},
                  {1, QRectF(50, 780, 100, 20), "Second"}}}),
    [](const testing::TestParamInfo<HandMade>& param) { return std::string(param.param.what); });

} // namespace
