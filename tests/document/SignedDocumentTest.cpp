// Whether a document to be stamped is signed: a signature field that holds a signature, or a
// certification, in documents written by hand.
#include "document/StampDocument.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// One hand-written document and whether isSigned must report it as signed; `what` names the
// generated test.
struct SignedCase {
    const char* what;
    QByteArray form;                      // the catalog's entries beyond its type and pages
    std::map<qint64, QByteArray> objects; // objects from 4 on
    bool isSigned;
};

class SignedDocument : public testing::TestWithParam<SignedCase> {};

// Every signed field below uses this dictionary as its value.
const QByteArray signature = "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached"
                             "/ByteRange[0 10 20 10]/Contents<00>>>";

TEST_P(SignedDocument, IsToldFromItsFormAndPermissions) {
    const SignedCase& c = GetParam();
    std::map<qint64, QByteArray> objects = {
        {1, "<</Type/Catalog/Pages 2 0 R" + c.form + ">>"},
        {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
        {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>"}};
    // insert keeps keys already present, so a case's objects cannot replace the catalog, the page
    // tree or the page.
    objects.insert(c.objects.begin(), c.objects.end());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    testfiles::writeBytes(path, pdffixtures::fromObjects(objects));
    // Only isSigned is compared; the document is opened straight from the file.
    EXPECT_EQ(document::StampDocument(path).isSigned(), c.isSigned);
}

// A signature field with a value counts, one with no value or a text field does not; a value on a
// kid under a signature-typed parent counts; fields that list each other must still end, with
// false; a DocMDP certification in /Perms counts even without a form.
INSTANTIATE_TEST_SUITE_P(
    Forms, SignedDocument,
    testing::Values(
        SignedCase{"NoForm", {}, {}, false},
        SignedCase{"ASignedField",
                   "/AcroForm<</Fields[4 0 R]/SigFlags 3>>",
                   {{4, "<</FT/Sig/T(Sig1)/V 5 0 R/Subtype/Widget/Rect[0 0 0 0]/P 3 0 R>>"},
                    {5, signature}},
                   true},
        SignedCase{"AFieldLeftToBeSigned",
                   "/AcroForm<</Fields[4 0 R]>>",
                   {{4, "<</FT/Sig/T(Sig1)/Subtype/Widget/Rect[0 0 0 0]/P 3 0 R>>"}},
                   false},
        SignedCase{"ATextField",
                   "/AcroForm<</Fields[4 0 R]>>",
                   {{4, "<</FT/Tx/T(Name)/V(Yamada)/Subtype/Widget/Rect[0 0 0 0]/P 3 0 R>>"}},
                   false},
        SignedCase{"AKidOfASignatureField",
                   "/AcroForm<</Fields[4 0 R]>>",
                   {{4, "<</FT/Sig/T(Sigs)/Kids[6 0 R]>>"},
                    {5, signature},
                    {6, "<</Parent 4 0 R/T(Sig1)/V 5 0 R>>"}},
                   true},
        SignedCase{"FieldsThatListEachOther",
                   "/AcroForm<</Fields[4 0 R]>>",
                   {{4, "<</FT/Sig/T(A)/Kids[5 0 R]>>"}, {5, "<</T(B)/Kids[4 0 R]>>"}},
                   false},
        SignedCase{"ACertificationThatLetsAnnotationsBeAdded",
                   "/Perms<</DocMDP 4 0 R>>",
                   {{4, "<</Type/Sig/Reference[<</TransformMethod/DocMDP"
                        "/TransformParams<</P 3/V/1.2>>>>]>>"}},
                   true}),
    [](const testing::TestParamInfo<SignedCase>& param) { return std::string(param.param.what); });

} // namespace
