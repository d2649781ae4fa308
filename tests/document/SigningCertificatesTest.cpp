// The certificates an NSS database offers for signing, with the signers made offline: which are
// listed and how, a token opened or left closed, folders without a database, and NSS started
// again afterwards to sign.
#include "document/SigningIdentity.h"
#include "tests/support/SigningFixtures.h"
#include "tests/support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <nss.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using document::PasswordPrompt;
using document::Secret;
using document::SignError;
using document::SigningCertificate;
using document::SigningIdentity;
using signing::Signers;

// A prompt that gives `answer` (or gives up, for none) and notes what it was asked for.
struct Prompt {
    // The secret handed to every request; left empty, the prompt returns nullopt, which the token
    // tests use as the user giving up.
    std::optional<QString> answer;
    // Each request's text, in order; tests compare it with an empty list to show no password was
    // wanted, or with the token label to show exactly one request.
    QStringList asked;

    // The returned function captures this, so the Prompt must outlive every call to it; each test
    // keeps its Prompt as a local for the whole listing or signing.
    PasswordPrompt prompt() {
        return [this](const QString& what) -> std::optional<Secret> {
            asked.push_back(what);
            if (!answer)
                return std::nullopt;
            // A fresh Secret is made on each call, so repeated requests all get the same value.
            return Secret(answer->toStdString());
        };
    }
};

// Keeps the listed order, so comparing these lists checks the order certificatesIn returns as well
// as which certificates it returns.
QStringList nicknamesOf(const std::vector<SigningCertificate>& certificates) {
    QStringList nicknames;
    for (const SigningCertificate& certificate : certificates)
        nicknames.push_back(certificate.nickname);
    return nicknames;
}

// Points into the vector, so the result is valid only while that vector lives unchanged; null when
// no certificate has the nickname, and the first match when several do.
const SigningCertificate* withNickname(const std::vector<SigningCertificate>& certificates,
                                       const QString& nickname) {
    const auto found = std::find_if(certificates.begin(), certificates.end(),
                                    [&nickname](const SigningCertificate& certificate) {
                                        return certificate.nickname == nickname;
                                    });
    return found != certificates.end() ? &*found : nullptr;
}

// The token's label and the certificate's nickname joined by a colon, the form the token cases
// expect the listing to give a certificate held on the token.
QString tokenNickname() {
    return Signers::TokenLabel + QLatin1Char(':') + Signers::Nickname;
}

class SigningCertificates : public testing::Test {
protected:
    // Stops every test of the suite at once, with signing::failure()'s text, when the shared
    // signers have no database, rather than letting each test fail later on an empty path.
    void SetUp() override {
        ASSERT_FALSE(signing::signers().database.isEmpty())
            << "the signers could not be made: " << signing::failure().toStdString();
    }
};

TEST_F(SigningCertificates, OfAPlainDatabaseAreItsKeysCertificates) {
    const Signers& s = signing::signers();
    Prompt never;
    const std::vector<SigningCertificate> listed =
        SigningIdentity::certificatesIn(s.database, never.prompt());
    // Listing must leave NSS shut down; each test below checks this again after its own listing.
    EXPECT_FALSE(NSS_IsInitialized());
    // Exactly one entry: the database holds one certificate with its key.
    ASSERT_EQ(nicknamesOf(listed), QStringList{Signers::Nickname});
    const SigningCertificate& yamada = listed.front();
    // Self-signed: its issuer is its signer.
    EXPECT_EQ(yamada.signerName, QStringLiteral("山田太郎"));
    EXPECT_EQ(yamada.issuerName, QStringLiteral("山田太郎"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_LE(yamada.notBefore, now);
    // 3650 days between the bounds is the validity the signers were made with, read back through
    // the listing.
    EXPECT_EQ(yamada.notBefore.daysTo(yamada.notAfter), 3650);
    EXPECT_EQ(never.asked, QStringList()) << "a database without password asks nothing";
}

// Folders where nothing can sign: a database of a certificate without its key, and folders that
// hold no database, which stay as they were.
TEST_F(SigningCertificates, AreNoneWhereNoKeyOrNoDatabaseIs) {
    const Signers& s = signing::signers();
    QTemporaryDir scratch;
    QDir(scratch.path()).mkdir(QStringLiteral("empty"));
    testfiles::writeBytes(scratch.filePath(QStringLiteral("a file")), "not a folder");
    // Each case pairs a label, shown by SCOPED_TRACE on failure, with the directory to list.
    const struct {
        const char* what;
        QString dir;
    } cases[] = {
        {"a database without keys", s.keylessDatabase},
        {"a missing folder", scratch.filePath(QStringLiteral("missing"))},
        {"an empty folder", scratch.filePath(QStringLiteral("empty"))},
        {"a file", scratch.filePath(QStringLiteral("a file"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.dir.isEmpty());
        // Entries of the scratch folder and of the empty folder taken before listing and compared
        // afterwards, so listing is shown to create no database files in either, whatever folder
        // it is given.
        const QStringList before = testfiles::entriesOf(scratch.path()) +
                                   testfiles::entriesOf(scratch.filePath(QStringLiteral("empty")));
        Prompt never;
        EXPECT_TRUE(SigningIdentity::certificatesIn(c.dir, never.prompt()).empty());
        EXPECT_FALSE(NSS_IsInitialized());
        EXPECT_EQ(never.asked, QStringList());
        EXPECT_EQ(testfiles::entriesOf(scratch.path()) +
                      testfiles::entriesOf(scratch.filePath(QStringLiteral("empty"))),
                  before);
    }
    // The missing folder was not created by any of the listings.
    EXPECT_FALSE(QFileInfo::exists(scratch.filePath(QStringLiteral("missing"))));
}

TEST_F(SigningCertificates, OfADatabaseThatCannotBeOpenedAreRefused) {
    const Signers& s = signing::signers();
    QTemporaryDir broken;
    // Both files carry the names of an SQL NSS database but hold 4096 bytes of 'x', so a database
    // seems present yet cannot be opened; unlike the folders of the previous test, this is refused
    // with a SignError rather than listed as empty.
    testfiles::writeBytes(broken.filePath(QStringLiteral("cert9.db")), QByteArray(4096, 'x'));
    testfiles::writeBytes(broken.filePath(QStringLiteral("key4.db")), QByteArray(4096, 'x'));
    Prompt never;
    // Returning normally counts as a failure; only a SignError whose message holds the expected
    // wording passes.
    try {
        (void)SigningIdentity::certificatesIn(broken.path(), never.prompt());
        ADD_FAILURE() << "a damaged database was read";
    } catch (const SignError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("開けません"))) << error.what();
    }
    // Even after the failed open NSS is shut down, and the listing that follows shows a good
    // database can still be read.
    EXPECT_FALSE(NSS_IsInitialized());
    // NSS starts again for the next database.
    EXPECT_EQ(nicknamesOf(SigningIdentity::certificatesIn(s.database, never.prompt())),
              QStringList{Signers::Nickname});
}

// Several certificates of one database, self-signed by certutil: those whose key usage lets them
// sign, and the expired one, listed by signer's name; the authority's, which may not sign, not.
TEST_F(SigningCertificates, AreThoseThatMaySignBySignersName) {
    QTemporaryDir dir;
    // The "sql:" prefix tells certutil to use the SQL database format; certificatesIn is later
    // given the plain folder path.
    const QString database = QStringLiteral("sql:") + dir.path();
    // Runs certutil in dir, so the relative file name "noise" resolves there; yields an empty
    // string on success and the tool's error and standard output otherwise, so ASSERT_EQ against
    // QString() prints the reason. A run that outlasts 60 seconds or crashes also counts as
    // failed.
    const auto certutil = [&dir](const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral("certutil"), arguments);
        const bool done = process.waitForFinished(60000) &&
                          process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        return done ? QString()
                    : QString::fromUtf8(process.readAllStandardError() +
                                        process.readAllStandardOutput());
    };
    // -N creates the database with an empty password, which is why the listing below asks nothing.
    ASSERT_EQ(certutil({QStringLiteral("-N"), QStringLiteral("-d"), database,
                        QStringLiteral("--empty-password")}),
              QString());
    // Read by certutil through -z when it makes each key.
    testfiles::writeBytes(dir.filePath(QStringLiteral("noise")),
                          "noise for the keys of the certificates of this test, long enough");
    const struct {
        const char* nickname;
        const char* subject;
        QStringList usage; // certutil's options for it
        bool listed;
    } cases[] = {
        {"署名",
         "CN=Bさん",
         {QStringLiteral("--keyUsage"), QStringLiteral("digitalSignature")},
         true},
        {"否認防止",
         "CN=Aさん",
         {QStringLiteral("--keyUsage"), QStringLiteral("nonRepudiation")},
         true},
        {"認証局",
         "CN=Cさん",
         {QStringLiteral("--keyUsage"), QStringLiteral("certSigning")},
         false},
        {"用途なし", "CN=Dさん", {}, true},
        // Valid from 36 months ago for 12.
        {"期限切れ",
         "O=E社",
         {QStringLiteral("-w"), QStringLiteral("-36"), QStringLiteral("--keyUsage"),
          QStringLiteral("digitalSignature")},
         true},
    };
    // Each certificate is self-signed (-S -x), has no trust flags (",,"), an EC P-256 key and 12
    // months of validity, with the case's own options appended last; for the expired one, -w -36
    // moves the start 36 months back, so it ended about 24 months ago.
    for (const auto& c : cases) {
        ASSERT_EQ(
            certutil(QStringList{QStringLiteral("-S"), QStringLiteral("-x"), QStringLiteral("-n"),
                                 QString::fromUtf8(c.nickname), QStringLiteral("-s"),
                                 QString::fromUtf8(c.subject), QStringLiteral("-t"),
                                 QStringLiteral(",,"), QStringLiteral("-k"), QStringLiteral("ec"),
                                 QStringLiteral("-q"), QStringLiteral("nistp256"),
                                 QStringLiteral("-v"), QStringLiteral("12"), QStringLiteral("-z"),
                                 QStringLiteral("noise"), QStringLiteral("-d"), database} +
                     c.usage),
            QString())
            << c.nickname;
    }
    Prompt never;
    const std::vector<SigningCertificate> listed =
        SigningIdentity::certificatesIn(dir.path(), never.prompt());
    // By signer's name: Aさん, Bさん, Dさん, then the subject of the one without a common name.
    EXPECT_EQ(nicknamesOf(listed),
              (QStringList{QStringLiteral("否認防止"), QStringLiteral("署名"),
                           QStringLiteral("用途なし"), QStringLiteral("期限切れ")}));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Only the expired certificate ends before now, and all are self-signed, so issuer and signer
    // names agree.
    for (const SigningCertificate& certificate : listed) {
        SCOPED_TRACE(certificate.nickname.toStdString());
        const bool expired = certificate.nickname == QStringLiteral("期限切れ");
        EXPECT_EQ(certificate.notAfter < now, expired);
        EXPECT_EQ(certificate.issuerName, certificate.signerName);
    }
    const SigningCertificate* expired = withNickname(listed, QStringLiteral("期限切れ"));
    ASSERT_NE(expired, nullptr);
    // Having no common name, its signer name is the whole subject as given to certutil.
    EXPECT_EQ(expired->signerName, QStringLiteral("O=E社"));
}

// The software token, behind its PIN: listed once it is opened, left out when the prompt gives
// up or the PIN is wrong; asked once either way.
struct TokenAnswer {
    // Also the suffix of the test's name.
    const char* what;
    std::optional<QString> answer;
    // Whether the token's certificate must appear in the listing.
    bool listed;
};

class TokenCertificates : public SigningCertificates,
                          public testing::WithParamInterface<TokenAnswer> {};

TEST_P(TokenCertificates, AreListedOnceTheTokenIsOpen) {
    const Signers& s = signing::signers();
    // The token may fail to be made on a machine without SoftHSM; those cases are skipped, not
    // failed.
    if (!s.tokenMade)
        GTEST_SKIP() << "no software token: " << signing::failure().toStdString();
    // Points SOFTHSM2_CONF, the variable SoftHSM reads its configuration from, at the token made
    // for these tests for as long as this object lives.
    const testfiles::ScopedEnvironment token("SOFTHSM2_CONF", s.tokenConfig.toUtf8());
    Prompt prompt{GetParam().answer, {}};
    const std::vector<SigningCertificate> listed =
        SigningIdentity::certificatesIn(s.tokenDatabase, prompt.prompt());
    EXPECT_FALSE(NSS_IsInitialized());
    // One request, with the token's label, whatever the answer: a wrong PIN is not asked again.
    EXPECT_EQ(prompt.asked, QStringList{Signers::TokenLabel});
    const SigningCertificate* yamada = withNickname(listed, tokenNickname());
    // When the PIN is declined or wrong only the token's certificate must be absent; other entries
    // of the listing are not checked.
    if (!GetParam().listed) {
        EXPECT_EQ(yamada, nullptr);
        return;
    }
    ASSERT_NE(yamada, nullptr) << nicknamesOf(listed).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(yamada->signerName, QStringLiteral("山田太郎"));
    EXPECT_EQ(yamada->issuerName, QStringLiteral("山田太郎"));
    EXPECT_EQ(yamada->notBefore.daysTo(yamada->notAfter), 3650);
}

// The generator makes the test names end in given, declined and wrong.
INSTANTIATE_TEST_SUITE_P(Pins, TokenCertificates,
                         testing::Values(TokenAnswer{"given", Signers::Pin, true},
                                         TokenAnswer{"declined", std::nullopt, false},
                                         TokenAnswer{"wrong", QStringLiteral("0000"), false}),
                         [](const testing::TestParamInfo<TokenAnswer>& param) {
                             return std::string(param.param.what);
                         });

// NSS started by another part of the process and left running (as the PDF library does once it
// has checked a signature): the database's certificates are listed and opened by the nicknames
// the user knows, and sign.
TEST_F(SigningCertificates, AreFoundWhenNssWasStartedElsewhere) {
    const Signers& s = signing::signers();
    // Starts NSS with no directories and no certificate or module database, as another library
    // might; NSS_INIT_FORCEOPEN is among the flags passed.
    NSSInitContext* elsewhere = NSS_InitContext("", "", "", "", nullptr,
                                                NSS_INIT_READONLY | NSS_INIT_NOCERTDB |
                                                    NSS_INIT_NOMODDB | NSS_INIT_FORCEOPEN);
    ASSERT_NE(elsewhere, nullptr);
    Prompt never;
    // Listing still works while that other context keeps NSS running.
    EXPECT_EQ(nicknamesOf(SigningIdentity::certificatesIn(s.database, never.prompt())),
              QStringList{Signers::Nickname});
    {
        // The signer is scoped so it is destroyed before the other context is shut down.
        const std::unique_ptr<SigningIdentity> identity =
            SigningIdentity::fromDatabase(s.database, Signers::Nickname, never.prompt());
        EXPECT_EQ(identity->signerName(), QStringLiteral("山田太郎"));
        EXPECT_FALSE(
            identity->sign(QCryptographicHash::hash("document", QCryptographicHash::Sha256))
                .isEmpty());
    }
    EXPECT_EQ(never.asked, QStringList());
    // With the signer gone, shutting down this context succeeds and leaves NSS uninitialised, so
    // neither the listing nor the signer left an NSS context of its own running.
    ASSERT_EQ(NSS_ShutdownContext(elsewhere), SECSuccess);
    EXPECT_FALSE(NSS_IsInitialized());
}

// The list is read, then a signer opened in the same process (from the database by a listed
// nickname, from the token, or from a PKCS#12 file) that signs twice; and the list read again
// after it.
struct ThenSigning {
    // Also the suffix of the test's name.
    const char* what;
    // Chooses the token's database and nickname form, and the skip when no token was made.
    bool token;
    // The signer, opened once the list is read; `nickname` is the one chosen from it.
    std::function<std::unique_ptr<SigningIdentity>(const Signers&, const QString& nickname)> open;
};

class CertificatesThenSigning : public SigningCertificates,
                                public testing::WithParamInterface<ThenSigning> {};

TEST_P(CertificatesThenSigning, BothWorkInOneProcess) {
    const ThenSigning& c = GetParam();
    const Signers& s = signing::signers();
    if (c.token && !s.tokenMade)
        GTEST_SKIP() << "no software token: " << signing::failure().toStdString();
    const testfiles::ScopedEnvironment token("SOFTHSM2_CONF", s.tokenConfig.toUtf8());
    // The token case lists the token's database and looks for "label:nickname"; the others list
    // the plain database by its bare nickname.
    const QString database = c.token ? s.tokenDatabase : s.database;
    const QString wanted = c.token ? tokenNickname() : Signers::Nickname;
    // Answers with the PIN; listing the plain database asks nothing, so the answer matters only
    // for the token.
    Prompt pin{Signers::Pin, {}};
    const std::vector<SigningCertificate> before =
        SigningIdentity::certificatesIn(database, pin.prompt());
    ASSERT_NE(withNickname(before, wanted), nullptr);
    {
        // Opened only after the first listing has shut NSS down; the PKCS#12 case ignores the
        // nickname.
        const std::unique_ptr<SigningIdentity> identity = c.open(s, wanted);
        ASSERT_NE(identity, nullptr);
        // The opened signer must match the listed entry for the nickname in signer name and
        // expiry.
        EXPECT_EQ(identity->signerName(), withNickname(before, wanted)->signerName);
        EXPECT_EQ(identity->notAfter(), withNickname(before, wanted)->notAfter);
        // One signer signs one document after another (several documents saved at once).
        for (const QByteArray& document : {QByteArrayLiteral("first"), QByteArrayLiteral("second")})
            EXPECT_FALSE(
                identity->sign(QCryptographicHash::hash(document, QCryptographicHash::Sha256))
                    .isEmpty())
                << document.toStdString();
    }
    // Destroying the signer shuts NSS down too.
    EXPECT_FALSE(NSS_IsInitialized());
    // A second listing after signing gives the same nicknames in the same order.
    EXPECT_EQ(nicknamesOf(SigningIdentity::certificatesIn(database, pin.prompt())),
              nicknamesOf(before));
}

INSTANTIATE_TEST_SUITE_P(
    Signing, CertificatesThenSigning,
    testing::Values(ThenSigning{"database", false,
                                [](const Signers& s, const QString& nickname) {
                                    // An empty prompt: the plain database has no password to ask
                                    // for.
                                    return SigningIdentity::fromDatabase(s.database, nickname, {});
                                }},
                    ThenSigning{"token", true,
                                [](const Signers& s, const QString& nickname) {
                                    return SigningIdentity::fromDatabase(
                                        s.tokenDatabase, nickname, [](const QString&) {
                                            // Always answers with the token's PIN.
                                            return std::optional<Secret>(
                                                Secret(Signers::Pin.toStdString()));
                                        });
                                }},
                    ThenSigning{"pkcs12", false,
                                [](const Signers& s, const QString&) {
                                    // Opens the PKCS#12 file directly with its password, so no
                                    // prompt is involved.
                                    return SigningIdentity::fromPkcs12(
                                        s.p12, Secret(Signers::Password.toStdString()));
                                }}),
    [](const testing::TestParamInfo<ThenSigning>& param) { return std::string(param.param.what); });

} // namespace
