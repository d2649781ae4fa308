// inkan stamp --sign and inkan verify, run as the built program with signers made offline: each
// way of naming the signer and its password, the refusals, what the signed copy holds as pdfsig,
// qpdf and pdftoppm see it, and what verify says of it.
#include "tests/app/CommandLineRun.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/SigningFixtures.h"
#include "tests/support/StampedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace {

using signing::Signers;

// What pdfsig says of a file, signature by signature: its words, since its status says nothing.
QStringList pdfsigVerdicts(const QString& path) {
    // pdfsig runs with -nocert so its verdict rests on the signature bytes alone and not on a
    // chain to a trusted root, which the offline signers lack; the wait is at most a minute and
    // its result is not checked, so only the output read afterwards counts.
    QProcess pdfsig;
    pdfsig.start(QStringLiteral("pdfsig"), {QStringLiteral("-nocert"), path});
    pdfsig.waitForFinished(60000);
    const QString said = QString::fromUtf8(pdfsig.readAllStandardOutput());
    // Splitting on the "Signature #N:" headers gives one piece per signature, plus the header text
    // before the first. With two signatures the split yields three pieces, and the first is
    // dropped below.
    QStringList verdicts = said.split(QRegularExpression(QStringLiteral("Signature #\\d+:")));
    // Dropping the leading piece puts signature 1 at index 0. A file with no signature splits into
    // one piece, so the result is empty.
    verdicts.removeFirst();
    return verdicts;
}

class Signing : public CommandLine {
protected:
    // The output is never named in stamp() below, so the tests read the default name the command
    // gives to the stamped copy of doc.
    QString doc = path(QStringLiteral("契約書.pdf"));
    QString out = path(QStringLiteral("契約書_押印.pdf"));
    // Kept in memory so each signed copy can be checked to begin with these exact bytes, an
    // incremental update of the original.
    QByteArray original = pdffixtures::document(pdffixtures::twoPages(), pdffixtures::Xref::Table);

    void SetUp() override {
        // A fatal assertion in SetUp stops the test before its body, so a failure to make signers
        // shows its cause here and not as a puzzling status later.
        ASSERT_FALSE(signing::signers().database.isEmpty())
            << "the signers could not be made: " << signing::failure().toStdString();
        testfiles::writeBytes(doc, original);
    }

    // Every call stamps doc with the seal 山田 and adds the given arguments. setUp, when given, is
    // handed to run to adjust the child process before it starts.
    Result stamp(const QStringList& arguments, const std::function<void(QProcess&)>& setUp = {}) {
        return run(QStringList{QStringLiteral("stamp"), doc, QStringLiteral("山田")} + arguments,
                   setUp);
    }

    // Lists what a run left in the work folder besides the input and the password file, so an
    // empty list means no output was written at all.
    QStringList written() const {
        QStringList files = testfiles::entriesOf(work);
        files.removeAll(QStringLiteral("契約書.pdf"));
        files.removeAll(QStringLiteral("pw.txt"));
        return files;
    }
};

// Every way of naming the signer and giving its password signs the copy alike.
struct Way {
    // The test's name suffix, taken by the naming lambda of the instantiation.
    const char* what;
    // Built from the signers when the test runs, since their paths are only known then.
    std::function<QStringList(const Signers&)> arguments;
    // Adjusts the child process, as the fd way does to hand it descriptor 3.
    std::function<void(QProcess&)> setUp = {};
    // Extra environment for the run, such as the variable that the env: source reads.
    std::vector<std::pair<QString, QString>> variables = {};
    // Ways that sign with the software token fail at once when that token could not be made.
    bool needsToken = false;
};

class SigningWays : public Signing, public testing::WithParamInterface<Way> {};

TEST_P(SigningWays, SignTheWholeCopyWithTheSealAsItsField) {
    const Way& way = GetParam();
    const Signers& s = signing::signers();
    if (way.needsToken) {
        ASSERT_TRUE(s.tokenMade) << "no software token: " << signing::failure().toStdString();
    }
    // Written for every way, though only the file: and fd: sources read it. The trailing newline
    // means those sources must take the password without its line end.
    testfiles::writeBytes(path(QStringLiteral("pw.txt")), (Signers::Password + "\n").toUtf8());
    // The way's variables replace what the run had, and then the token configuration is always
    // added so any token lookup finds the software token.
    variables = way.variables;
    variables.emplace_back(QStringLiteral("SOFTHSM2_CONF"), s.tokenConfig);
    const Result result = stamp(way.arguments(s), way.setUp);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QByteArray copy = testfiles::contentsOf(out);
    // The signed copy must hold the original untouched in front, so only the appended revision
    // differs.
    ASSERT_TRUE(copy.startsWith(original));
    const QByteArray update = copy.mid(original.size());

    // One signature, valid, over the whole copy, PAdES, by 山田太郎.
    const QStringList verdicts = pdfsigVerdicts(out);
    ASSERT_EQ(verdicts.size(), 1);
    EXPECT_TRUE(verdicts[0].contains(QStringLiteral("Signature is Valid.")))
        << verdicts[0].toStdString();
    // pdfsig says this only when the signed byte range reaches the end of the file.
    EXPECT_TRUE(verdicts[0].contains(QStringLiteral("Total document signed")));
    // The sub-filter that marks a PAdES signature, unlike the adbe.pkcs7.detached one used by the
    // fixture below.
    EXPECT_TRUE(verdicts[0].contains(QStringLiteral("ETSI.CAdES.detached")));
    EXPECT_TRUE(verdicts[0].contains(QStringLiteral("山田太郎")));
    // The seal is the signature's widget, in the form, with no font of its own.
    EXPECT_TRUE(update.contains("/Subtype/Widget/FT/Sig"));
    // Flags 1 (signatures exist) plus 2 (append only) make 3.
    EXPECT_TRUE(update.contains("/SigFlags 3"));
    EXPECT_FALSE(update.contains("/Font"));
    // The appended revision must stay small; the whole update, signature included, is held under
    // 64 KiB.
    EXPECT_LT(update.size(), 64 * 1024);
    // qpdfCheck gives an empty string when qpdf finds nothing wrong.
    EXPECT_EQ(stampedfile::qpdfCheck(out), QString());
    // At its true size and place: 12 mm, 20 mm in from the bottom-right corner of the page as
    // shown (the first page of the fixture is turned a quarter).
    const QImage page = stampedfile::rendered(out, 1, 150);
    const std::optional<QRectF> ink = stampedfile::redInk(page, 150);
    ASSERT_TRUE(ink);
    EXPECT_NEAR(ink->height(), 12, 0.3);
    // Pixels times 25.4 / 150 give millimetres. A page 1200 px wide is 203.2 mm, so the seal's
    // centre must lie near 183.2 mm.
    EXPECT_NEAR(page.width() * 25.4 / 150 - ink->center().x(), 20, 0.5);
    EXPECT_NEAR(page.height() * 25.4 / 150 - ink->center().y(), 20, 0.5);
}

// The pass: source carries the password on the command line itself. It is shared by the ways,
// refusals and Verify helpers that sign from the PKCS#12 file.
const QString passFromArgument = QStringLiteral("pass:") + Signers::Password;

INSTANTIATE_TEST_SUITE_P(
    StampCommand, SigningWays,
    testing::Values(
        Way{"pkcs12_pass",
            [](const Signers& s) {
                return QStringList{QStringLiteral("--sign"), s.p12, QStringLiteral("--passin"),
                                   passFromArgument};
            }},
        Way{"pkcs12_env",
            [](const Signers& s) {
                return QStringList{QStringLiteral("--sign"), s.p12, QStringLiteral("--passin"),
                                   QStringLiteral("env:INKAN_TEST_PASSWORD")};
            },
            {},
            {{QStringLiteral("INKAN_TEST_PASSWORD"), Signers::Password}}},
        Way{"pkcs12_file",
            [](const Signers& s) {
                return QStringList{QStringLiteral("--sign"), s.p12, QStringLiteral("--passin"),
                                   QStringLiteral("file:pw.txt")};
            }},
        Way{"pkcs12_fd",
            [](const Signers& s) {
                return QStringList{QStringLiteral("--sign"), s.p12, QStringLiteral("--passin"),
                                   QStringLiteral("fd:3")};
            },
            [](QProcess& process) {
                // The modifier runs in the child between fork and exec. Opening pw.txt relative to
                // the child's folder and duplicating it onto 3 leaves descriptor 3 open for the
                // program, and exit status 99 marks a failure to set it up.
                process.setChildProcessModifier([] {
                    const int fd = ::open("pw.txt", O_RDONLY);
                    if (fd < 0 || ::dup2(fd, 3) < 0)
                        ::_exit(99);
                });
            }},
        Way{"database_nickname",
            [](const Signers& s) {
                // Names the signer by nickname in the NSS database and also gives a reason and a
                // location, which the texts test below checks.
                return QStringList{QStringLiteral("--sign"),     Signers::Nickname,
                                   QStringLiteral("--nssdb"),    s.database,
                                   QStringLiteral("--reason"),   QStringLiteral("承認"),
                                   QStringLiteral("--location"), QStringLiteral("Tokyo")};
            }},
        Way{"token_pin",
            [](const Signers& s) {
                // The token's label and the nickname, joined by a colon, pick the key on the
                // software token; the pass: value is the token's PIN.
                return QStringList{QStringLiteral("--sign"),
                                   Signers::TokenLabel + QLatin1Char(':') + Signers::Nickname,
                                   QStringLiteral("--nssdb"),
                                   s.tokenDatabase,
                                   QStringLiteral("--passin"),
                                   QStringLiteral("pass:") + Signers::Pin};
            },
            {},
            {},
            true}),
    [](const testing::TestParamInfo<Way>& param) { return std::string(param.param.what); });

// The texts of the signature and its field: PDFDocEncoding when they can be, UTF-16BE with its
// byte-order mark when they cannot.
TEST_F(Signing, TextsAreWrittenSoThatEveryViewerReadsThem) {
    const Signers& s = signing::signers();
    const Result result =
        stamp({QStringLiteral("--sign"), Signers::Nickname, QStringLiteral("--nssdb"), s.database,
               QStringLiteral("--reason"), QStringLiteral("承認"), QStringLiteral("--location"),
               QStringLiteral("Tokyo")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QByteArray update = testfiles::contentsOf(out).mid(original.size());
    // The reason is not plain ASCII, so it must be a hex string that opens with the FEFF
    // byte-order mark. On failure the first 2000 bytes of the update are shown.
    EXPECT_TRUE(update.contains("/Reason<FEFF627F8A8D>")) << update.left(2000).constData();
    // ASCII fits PDFDocEncoding, so the location stays a literal string.
    EXPECT_TRUE(update.contains("/Location(Tokyo)"));
    EXPECT_TRUE(update.contains("/Name<FEFF5C717530592A90CE>"));
    EXPECT_TRUE(update.contains("/T<FEFF537094510031>"));
}

// A document signed before keeps its signature valid, now followed by another revision; ours
// covers the whole copy.
TEST_F(Signing, ASignatureMadeBeforeStaysValid) {
    const Signers& s = signing::signers();
    const QString presigned = path(QStringLiteral("署名済.pdf"));
    QProcess pdfsig;
    // pdfsig signs the untouched fixture itself with the same nickname. The sql: prefix opens the
    // database in NSS's SQLite format.
    pdfsig.start(QStringLiteral("pdfsig"),
                 {QStringLiteral("-add-signature"), QStringLiteral("-nssdir"),
                  QStringLiteral("sql:") + s.database, QStringLiteral("-nick"), Signers::Nickname,
                  doc, presigned});
    ASSERT_TRUE(pdfsig.waitForFinished(60000));
    // The presence of the file is the sign that pdfsig worked; its status is not read, and its
    // error output is shown if the file is missing.
    ASSERT_TRUE(QFileInfo::exists(presigned)) << pdfsig.readAllStandardError().constData();
    const Result result =
        run({QStringLiteral("stamp"), presigned, QStringLiteral("山田"), QStringLiteral("-o"), out,
             QStringLiteral("--sign"), s.p12, QStringLiteral("--passin"), passFromArgument});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The second signature is appended, so the first revision survives byte for byte.
    EXPECT_TRUE(testfiles::contentsOf(out).startsWith(testfiles::contentsOf(presigned)));
    const QStringList verdicts = pdfsigVerdicts(out);
    ASSERT_EQ(verdicts.size(), 2);
    EXPECT_TRUE(verdicts[0].contains(QStringLiteral("Signature is Valid.")));
    // The earlier signature no longer reaches the end of the file once our revision follows it.
    EXPECT_FALSE(verdicts[0].contains(QStringLiteral("Total document signed")));
    EXPECT_TRUE(verdicts[1].contains(QStringLiteral("Signature is Valid.")));
    EXPECT_TRUE(verdicts[1].contains(QStringLiteral("Total document signed")));
}

// What cannot sign: status 1, the cause in Japanese, nothing written.
struct Refusal {
    const char* what;
    std::function<QStringList(const Signers&)> arguments;
    // Text that must appear in the error output; matching a part lets the wording around it vary.
    const char* says;
    bool needsToken = false;
};

class SigningRefusals : public Signing, public testing::WithParamInterface<Refusal> {};

TEST_P(SigningRefusals, WriteNothingAndSayWhy) {
    const Refusal& c = GetParam();
    const Signers& s = signing::signers();
    if (c.needsToken) {
        ASSERT_TRUE(s.tokenMade) << "no software token: " << signing::failure().toStdString();
    }
    variables.emplace_back(QStringLiteral("SOFTHSM2_CONF"), s.tokenConfig);
    // No terminal: a password not given cannot be asked for.
    const Result result = stamp(c.arguments(s), [](QProcess& process) {
        // setsid in the child starts a new session with no controlling terminal, so a run without
        // a password source has no way to prompt.
        process.setChildProcessModifier([] { ::setsid(); });
    });
    EXPECT_EQ(result.status, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << result.err.toStdString();
    // Even for the wrong_password case, which puts the password on the command line, the output
    // must not echo it.
    EXPECT_FALSE(result.err.contains(Signers::Password)) << "the password is never shown";
    EXPECT_EQ(written(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    StampCommand, SigningRefusals,
    testing::Values(Refusal{"wrong_password",
                            [](const Signers& s) {
                                return QStringList{QStringLiteral("--sign"), s.p12,
                                                   QStringLiteral("--passin"),
                                                   QStringLiteral("pass:wrong")};
                            },
                            "パスワードが違う"},
                    Refusal{"no_terminal",
                            [](const Signers& s) {
                                // No --passin, so the password would have to come from the
                                // terminal that setsid took away.
                                return QStringList{QStringLiteral("--sign"), s.p12};
                            },
                            "端末がありません"},
                    Refusal{"unknown_nickname",
                            [](const Signers& s) {
                                return QStringList{QStringLiteral("--sign"),
                                                   QStringLiteral("佐藤花子"),
                                                   QStringLiteral("--nssdb"), s.database};
                            },
                            "ありません"},
                    Refusal{"no_private_key",
                            [](const Signers& s) {
                                // The keyless database holds this certificate but not its key.
                                return QStringList{QStringLiteral("--sign"), QStringLiteral("他人"),
                                                   QStringLiteral("--nssdb"), s.keylessDatabase};
                            },
                            "秘密鍵がありません"},
                    Refusal{"expired",
                            [](const Signers& s) {
                                return QStringList{QStringLiteral("--sign"), s.expiredP12,
                                                   QStringLiteral("--passin"), passFromArgument};
                            },
                            "有効期限が切れています"},
                    Refusal{"wrong_pin",
                            [](const Signers& s) {
                                // A wrong PIN for the token; the message is matched on the word
                                // PIN alone.
                                return QStringList{
                                    QStringLiteral("--sign"),
                                    Signers::TokenLabel + QLatin1Char(':') + Signers::Nickname,
                                    QStringLiteral("--nssdb"),
                                    s.tokenDatabase,
                                    QStringLiteral("--passin"),
                                    QStringLiteral("pass:0000")};
                            },
                            "PIN", true}),
    [](const testing::TestParamInfo<Refusal>& param) { return std::string(param.param.what); });

// A certified document: P=1 takes nothing; P=2 a signed seal alone; P=3 both.
TEST_F(Signing, CertifiedDocumentsTakeWhatTheirCertificationAllows) {
    const Signers& s = signing::signers();
    // --force is also passed on the plain run below, so the two runs differ only in signing.
    const QStringList signedSeal{QStringLiteral("--sign"), s.p12, QStringLiteral("--passin"),
                                 passFromArgument, QStringLiteral("--force")};
    const struct {
        const char* level;
        int plain;     // the status of a seal without signature
        int signedOne; // and of a signed one
        const char* plainSays;
    } cases[] = {{"1", 1, 1, "変更を禁じる証明"}, {"2", 1, 0, "署名付きの印鑑"}, {"3", 0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Each run starts without the copy a run before it wrote.
        QFile::remove(out);
        // The catalog's /Perms points at a signature dictionary whose DocMDP level is spliced in
        // from the case. It has no real signature bytes, so each case differs only by that level.
        testfiles::writeBytes(
            doc, pdffixtures::fromObjects(
                     {{1, "<</Type/Catalog/Pages 2 0 R/Perms<</DocMDP 5 0 R>>>>"},
                      {2, "<</Type/Pages/Kids[3 0 R]/Count 1>>"},
                      {3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R>>"},
                      {4, pdffixtures::stream("0 0 1 RG 30 30 m 300 400 l S")},
                      {5, "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/adbe.pkcs7.detached"
                          "/Reference[<</Type/SigRef/TransformMethod/DocMDP/TransformParams"
                          "<</Type/TransformParams/V/1.2/P " +
                              QByteArray(c.level) + ">>>>]/ByteRange[0 0 0 0]/Contents<00>>>"}}));
        const Result plain = stamp({QStringLiteral("--force")});
        EXPECT_EQ(plain.status, c.plain) << plain.err.toStdString();
        EXPECT_TRUE(plain.err.contains(QString::fromUtf8(c.plainSays))) << plain.err.toStdString();
        QFile::remove(out);
        const Result withSignature = stamp(signedSeal);
        EXPECT_EQ(withSignature.status, c.signedOne) << withSignature.err.toStdString();
    }
}

// Status 2 is a usage error. Each signing option given without --sign must be refused, and the
// message must name --sign.
TEST_F(Signing, SigningOptionsWantSign) {
    for (const char* option : {"--passin", "--nssdb", "--reason", "--location"}) {
        const Result result = stamp({QString::fromLatin1(option), QStringLiteral("x")});
        EXPECT_EQ(result.status, 2) << option;
        EXPECT_TRUE(result.err.contains(QStringLiteral("--sign"))) << result.err.toStdString();
    }
    // A --passin value with no source prefix is a usage error that names --passin.
    const Result wrongSource = stamp({QStringLiteral("--sign"), QStringLiteral("a.p12"),
                                      QStringLiteral("--passin"), QStringLiteral("secret")});
    EXPECT_EQ(wrongSource.status, 2);
    EXPECT_TRUE(wrongSource.err.contains(QStringLiteral("--passin")));
}

class Verify : public Signing {
protected:
    Result verify(const QString& file, const QStringList& more = {}) {
        return run(QStringList{QStringLiteral("verify"), file} + more);
    }
    // A fatal assertion here leaves only this helper, so the calling test goes on after a failed
    // signing and fails on its own checks.
    void signTo(const QString& target) {
        const Result result =
            run({QStringLiteral("stamp"), doc, QStringLiteral("山田"), QStringLiteral("-o"), target,
                 QStringLiteral("--sign"), signing::signers().p12, QStringLiteral("--passin"),
                 passFromArgument});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
    }
};

TEST_F(Verify, ADocumentWithoutSignatureListsItsSeals) {
    ASSERT_EQ(run({QStringLiteral("stamp"), doc, QStringLiteral("山田"), QStringLiteral("--page"),
                   QStringLiteral("all")})
                  .status,
              0);
    // Sets the locale so the report is in the English wording matched below.
    variables.emplace_back(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const Result result = verify(out);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const QString said = QString::fromUtf8(result.out);
    EXPECT_TRUE(said.contains(QStringLiteral("Seal 1: page 1"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Seal 2: page 2"))) << said.toStdString();
    // Stamping the original once makes revision 2, and the check expects the report to say so.
    EXPECT_TRUE(said.contains(QStringLiteral("added in revision 2")));
    EXPECT_FALSE(said.contains(QStringLiteral("Signature")));
}

TEST_F(Verify, ACopyChangedAfterItsSignatureIsNamedAndFails) {
    signTo(out);
    QByteArray bytes = testfiles::contentsOf(out);
    // One byte of the original, inside the signed range.
    bytes[100] = bytes[100] == 'x' ? 'y' : 'x';
    const QString tampered = path(QStringLiteral("改ざん.pdf"));
    testfiles::writeBytes(tampered, bytes);
    variables.emplace_back(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // The untouched copy verifies with status 0, so the status 1 below comes from the changed byte
    // alone.
    EXPECT_EQ(verify(out).status, 0);
    const Result result = verify(tampered);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(QString::fromUtf8(result.out).contains(QStringLiteral("Signature 印鑑1")));
    EXPECT_TRUE(QString::fromUtf8(result.out).contains(QStringLiteral("NOT VALID")))
        << result.out.constData();
}

TEST_F(Verify, ASealAddedAfterASignatureIsToldWithItsPage) {
    const QString first = path(QStringLiteral("署名.pdf"));
    signTo(first);
    // An unsigned seal on page 2 is added after the signed revision, making revision 3.
    ASSERT_EQ(run({QStringLiteral("stamp"), first, QStringLiteral("佐藤"), QStringLiteral("--page"),
                   QStringLiteral("2"), QStringLiteral("-o"), out})
                  .status,
              0);
    const Result result = verify(out, {QStringLiteral("--json")});
    // A valid signature that no longer covers the whole file still gives status 0; the later
    // revision is reported, not failed.
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(result.out).object();
    EXPECT_EQ(report[QStringLiteral("revisions")].toInt(), 3);
    const QJsonArray signatures = report[QStringLiteral("signatures")].toArray();
    ASSERT_EQ(signatures.size(), 1);
    const QJsonObject signature = signatures[0].toObject();
    EXPECT_TRUE(signature[QStringLiteral("valid")].toBool());
    EXPECT_FALSE(signature[QStringLiteral("covers_whole_document")].toBool());
    EXPECT_EQ(signature[QStringLiteral("signer")].toString(), Signers::Nickname);
    // Each later revision lists the pages it touched and the numbers of its seals; here the one
    // revision touched page 2 with seal 2.
    const QJsonArray later = signature[QStringLiteral("later_revisions")].toArray();
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later[0].toObject()[QStringLiteral("revision")].toInt(), 3);
    EXPECT_EQ(later[0].toObject()[QStringLiteral("pages")].toArray(), QJsonArray{2});
    EXPECT_EQ(later[0].toObject()[QStringLiteral("seals")].toArray(), QJsonArray{2});
    const QJsonArray seals = report[QStringLiteral("seals")].toArray();
    ASSERT_EQ(seals.size(), 2);
    // The first seal is tied to the signature field it belongs to; the second, unsigned, carries
    // only its page and size.
    EXPECT_EQ(seals[0].toObject()[QStringLiteral("signature")].toString(), QStringLiteral("印鑑1"));
    EXPECT_EQ(seals[1].toObject()[QStringLiteral("page")].toInt(), 2);
    EXPECT_NEAR(seals[1].toObject()[QStringLiteral("height_mm")].toDouble(), 12, 0.05);
}

// Two signatures by one certificate: the second is checked as the first was (the library that
// checks them once compared the second's certificate with the first's freed bytes).
TEST_F(Verify, TwoSignaturesOfOneSignerAreCheckedAlike) {
    const QString first = path(QStringLiteral("署名.pdf"));
    signTo(first);
    // The second signed seal goes at another spot, in a third revision, with the same PKCS#12
    // file, so both signatures share one certificate.
    const Result again =
        run({QStringLiteral("stamp"), first, QStringLiteral("山田"), QStringLiteral("--at"),
             QStringLiteral("40,40"), QStringLiteral("-o"), out, QStringLiteral("--sign"),
             signing::signers().p12, QStringLiteral("--passin"), passFromArgument});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    const Result result = verify(out, {QStringLiteral("--json")});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const QJsonArray signatures =
        QJsonDocument::fromJson(result.out).object()[QStringLiteral("signatures")].toArray();
    ASSERT_EQ(signatures.size(), 2) << result.out.constData();
    for (const QJsonValue& signature : signatures) {
        EXPECT_TRUE(signature[QStringLiteral("valid")].toBool()) << result.out.constData();
        EXPECT_EQ(signature[QStringLiteral("signer")].toString(), Signers::Nickname);
    }
    // The reports of both signatures must name the same certificate.
    EXPECT_EQ(signatures[0][QStringLiteral("certificate")].toString(),
              signatures[1][QStringLiteral("certificate")].toString())
        << result.out.constData();
}

TEST_F(Verify, AWrongCommandLineIsAUsageError) {
    EXPECT_EQ(run({QStringLiteral("verify")}).status, 2);
    // Two files, or an unknown option, are usage errors just like no file.
    EXPECT_EQ(run({QStringLiteral("verify"), doc, doc}).status, 2);
    EXPECT_EQ(run({QStringLiteral("verify"), doc, QStringLiteral("--no-such")}).status, 2);
    // A missing file is an error with status 1, not a usage error.
    EXPECT_EQ(run({QStringLiteral("verify"), path(QStringLiteral("無い.pdf"))}).status, 1);
}

} // namespace
