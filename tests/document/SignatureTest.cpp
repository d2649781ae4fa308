/*
 * Checks that stamping a document already signed by an outside tool keeps that signature valid.
 * The Signed fixture makes a fresh NSS database in a temporary directory, creates a self-signed
 * RSA certificate in it with certutil, writes a two-page fixture PDF and signs it with pdfsig;
 * verdict then asks pdfsig to verify a file against that same database. The parameterised test
 * does this for both cross-reference kinds, stamps both pages, and reads pdfsig's text report to
 * see that the signature still validates while no longer covering the whole file.
 */
#include "document/StampDocument.h"
#include "seal/SealRenderer.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the exit code of a normal exit, or -1 otherwise; out joins stdout then stderr so a failed
// step can print why.
struct Outcome {
    int status = -1;
    QString out;
};

Outcome run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to two minutes for the tool to finish.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

// A signed PDF made as a user would: a self-signed certificate in an NSS database of its own
// (certutil, libnss3-tools) and a signature added by Poppler's pdfsig.
class Signed : public testing::Test {
protected:
    // Removed with everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    // The sql: prefix selects NSS's SQLite database format; the string is built at construction,
    // before signedFixture creates the nss directory it names.
    QString nss = QStringLiteral("sql:") + dir.filePath(QStringLiteral("nss"));

    QString signedFixture(pdffixtures::Xref xref) {
        QDir(dir.path()).mkdir(QStringLiteral("nss"));
        // -N creates the database with no password, so the later certutil and pdfsig calls need
        // none.
        const Outcome database =
            run(QStringLiteral("certutil"), {QStringLiteral("-N"), QStringLiteral("-d"), nss,
                                             QStringLiteral("--empty-password")});
        // EXPECT rather than ASSERT, so a failing step logs its output and the later steps still
        // run.
        EXPECT_EQ(database.status, 0) << database.out.toStdString();
        // certutil -z reads its random seed from this file instead of asking for keystrokes.
        const QString noise = dir.filePath(QStringLiteral("noise"));
        testfiles::writeBytes(
            noise,
            QByteArray(
                "a noise file for the key of the test signer, sixty-four bytes long or more"));
        // -S makes and stores a certificate under the nickname signer; -x self-signs it and -t
        // CT,C,C trusts it as an authority, so pdfsig can validate what it signs. The key is
        // 2048-bit RSA, the hash SHA-256, the validity 12 months.
        const Outcome certificate =
            run(QStringLiteral("certutil"), {QStringLiteral("-S"),
                                             QStringLiteral("-n"),
                                             QStringLiteral("signer"),
                                             QStringLiteral("-s"),
                                             QStringLiteral("CN=Test Signer"),
                                             QStringLiteral("-x"),
                                             QStringLiteral("-t"),
                                             QStringLiteral("CT,C,C"),
                                             QStringLiteral("-k"),
                                             QStringLiteral("rsa"),
                                             QStringLiteral("-g"),
                                             QStringLiteral("2048"),
                                             QStringLiteral("-Z"),
                                             QStringLiteral("SHA256"),
                                             QStringLiteral("-v"),
                                             QStringLiteral("12"),
                                             QStringLiteral("--keyUsage"),
                                             QStringLiteral("digitalSignature,nonRepudiation"),
                                             QStringLiteral("-d"),
                                             nss,
                                             QStringLiteral("-z"),
                                             noise});
        EXPECT_EQ(certificate.status, 0) << certificate.out.toStdString();
        const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
        // xref chooses whether the unsigned fixture ends in a classic table or a cross-reference
        // stream.
        testfiles::writeBytes(plain, pdffixtures::document(pdffixtures::twoPages(), xref));
        const QString signedPath = dir.filePath(QStringLiteral("signed.pdf"));
        const Outcome sign =
            run(QStringLiteral("pdfsig"),
                {QStringLiteral("-nssdir"), nss, QStringLiteral("-add-signature"),
                 QStringLiteral("-nick"), QStringLiteral("signer"), plain, signedPath});
        EXPECT_EQ(sign.status, 0) << sign.out.toStdString();
        return signedPath;
    }

    // Given only a file, pdfsig verifies its signatures against this database; tests search the
    // text it prints.
    QString verdict(const QString& path) {
        return run(QStringLiteral("pdfsig"), {QStringLiteral("-nssdir"), nss, path}).out;
    }
};

class SignedEachKind : public Signed, public testing::WithParamInterface<pdffixtures::Xref> {};

TEST_P(SignedEachKind, ASignatureStaysValidAfterStamping) {
    const QString signedPath = signedFixture(GetParam());
    // The signature must first cover the whole file, else the "Not total" check after stamping
    // would prove nothing.
    ASSERT_TRUE(verdict(signedPath).contains(QStringLiteral("Total document signed")));

    const document::StampDocument pdf(signedPath);
    EXPECT_TRUE(pdf.isSigned());
    SealRenderer renderer;
    const document::SealLook look{renderer.drawing(QStringLiteral("佐藤")), 0xFFE34234, 12,
                                  QStringLiteral("佐藤")};
    const QString out = dir.filePath(QStringLiteral("stamped.pdf"));
    // One stamp on each of the two pages, each given as a page index and a centre.
    pdf.write(out, pdf.update(look, {{0, {30, 30}}, {1, {40, 40}}}));

    const QString after = verdict(out);
    // These are pdfsig's exact report phrases, so a change in its wording would fail the test.
    EXPECT_TRUE(after.contains(QStringLiteral("Signature Validation: Signature is Valid.")))
        << after.toStdString();
    // The update lies outside what was signed, as an update must.
    EXPECT_TRUE(after.contains(QStringLiteral("Not total document signed"))) << after.toStdString();
}

// Runs the signing and stamping once for each cross-reference kind.
INSTANTIATE_TEST_SUITE_P(Xref, SignedEachKind,
                         testing::Values(pdffixtures::Xref::Table, pdffixtures::Xref::Stream));

} // namespace
