/*
 * Builds the signing fixtures once by running the OpenSSL, NSS and SoftHSM command-line tools in
 * one temporary folder. make runs its stages in order, each reusing files of the earlier ones
 * (key.pem, cert.pem, id.p12), and fills a path only after the commands behind it succeed. A
 * failure in the first or second stage returns at once and leaves every later path empty. run
 * reports failures through the shared lastFailure, which failure hands to the tests.
 */
#include "tests/support/SigningFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <memory>

namespace signing {

namespace {

// Holds the command line and output of the most recent failing run; each failure overwrites it,
// and a success leaves it as it was.
QString lastFailure;

// Runs a tool in `dir`; false, with the failure noted, when it does not end well.
bool run(const QString& dir, const QString& program, const QStringList& arguments,
         const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A run fails on a 60-second timeout, a crash or a nonzero exit code. A tool that cannot be
    // started never finishes either, so a missing tool fails here too.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        lastFailure =
            program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
            QString::fromUtf8(process.readAllStandardError() + process.readAllStandardOutput());
        return false;
    }
    return true;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::unique_ptr<Signers> make() {
    auto made = std::make_unique<Signers>();
    const QString d = made->dir.path();
    // OpenSSL reads passphrase arguments as pass: followed by the text, while pk12util's -W below
    // takes the bare password.
    const QString pass = QStringLiteral("pass:") + Signers::Password;
    // The identity, and the same as PKCS#12.
    if (!run(d, QStringLiteral("openssl"),
             {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
              QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
              QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("cert.pem"),
              QStringLiteral("-days"), QStringLiteral("3650"), QStringLiteral("-utf8"),
              QStringLiteral("-subj"), QStringLiteral("/CN=山田太郎/O=山田商事")}) ||
        !run(d, QStringLiteral("openssl"),
             {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
              QStringLiteral("key.pem"), QStringLiteral("-in"), QStringLiteral("cert.pem"),
              QStringLiteral("-name"), Signers::Nickname, QStringLiteral("-out"),
              QStringLiteral("id.p12"), QStringLiteral("-passout"), pass}))
        return made;
    made->p12 = d + QStringLiteral("/id.p12");
    // The NSS database, without password, holding it.
    QDir(d).mkdir(QStringLiteral("db"));
    // The sql: prefix selects an NSS SQLite database, with folders taken relative to the working
    // directory d that run sets. --empty-password makes a database that asks for no password.
    if (!run(d, QStringLiteral("certutil"),
             {QStringLiteral("-N"), QStringLiteral("-d"), QStringLiteral("sql:db"),
              QStringLiteral("--empty-password")}) ||
        !run(d, QStringLiteral("pk12util"),
             {QStringLiteral("-i"), QStringLiteral("id.p12"), QStringLiteral("-d"),
              QStringLiteral("sql:db"), QStringLiteral("-W"), Signers::Password}))
        return made;
    made->database = d + QStringLiteral("/db");
    // A certificate of 2020, long out of its validity.
    write(d + QStringLiteral("/ca.cnf"),
          "[ca]\ndefault_ca=ca\n[ca]\ndir=.\ndatabase=index.txt\nnew_certs_dir=.\n"
          "serial=serial\ndefault_md=sha256\npolicy=any\nunique_subject=no\n"
          "[any]\ncommonName=supplied\n");
    // openssl ca lists what it issues in index.txt and takes the next serial number from serial,
    // so both files must exist before it runs.
    write(d + QStringLiteral("/index.txt"), "");
    write(d + QStringLiteral("/serial"), "01\n");
    // Reuses key.pem, so the expired certificate belongs to the same key as the valid identity.
    // -selfsign signs the request with that key, and -startdate and -enddate fix a validity that
    // has already ended. A failure here only leaves expiredP12 empty, and make goes on.
    if (run(d, QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"),
             QStringLiteral("key.pem"), QStringLiteral("-out"), QStringLiteral("old.csr"),
             QStringLiteral("-utf8"), QStringLiteral("-subj"), QStringLiteral("/CN=山田太郎")}) &&
        run(d, QStringLiteral("openssl"),
            {QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-config"),
             QStringLiteral("ca.cnf"), QStringLiteral("-selfsign"), QStringLiteral("-keyfile"),
             QStringLiteral("key.pem"), QStringLiteral("-in"), QStringLiteral("old.csr"),
             QStringLiteral("-startdate"), QStringLiteral("20200101000000Z"),
             QStringLiteral("-enddate"), QStringLiteral("20201231000000Z"), QStringLiteral("-out"),
             QStringLiteral("old.pem"), QStringLiteral("-utf8")}) &&
        run(d, QStringLiteral("openssl"),
            {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
             QStringLiteral("key.pem"), QStringLiteral("-in"), QStringLiteral("old.pem"),
             QStringLiteral("-out"), QStringLiteral("old.p12"), QStringLiteral("-passout"), pass}))
        made->expiredP12 = d + QStringLiteral("/old.p12");
    // A database that holds another's certificate, without its key.
    QDir(d).mkdir(QStringLiteral("keyless"));
    // -A adds cert.pem under its own nickname with empty trust flags and no key, so this database
    // offers a certificate it cannot sign with.
    if (run(d, QStringLiteral("certutil"),
            {QStringLiteral("-N"), QStringLiteral("-d"), QStringLiteral("sql:keyless"),
             QStringLiteral("--empty-password")}) &&
        run(d, QStringLiteral("certutil"),
            {QStringLiteral("-A"), QStringLiteral("-d"), QStringLiteral("sql:keyless"),
             QStringLiteral("-n"), QStringLiteral("他人"), QStringLiteral("-t"),
             QStringLiteral(",,"), QStringLiteral("-i"), QStringLiteral("cert.pem")}))
        made->keylessDatabase = d + QStringLiteral("/keyless");
    // A software token behind a PIN, reached from a database of its own.
    const QString softhsm = QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");
    QDir(d).mkdir(QStringLiteral("tokens"));
    QDir(d).mkdir(QStringLiteral("tokendb"));
    // tokenConfig is set before any token command runs, so it is non-empty whenever make gets this
    // far, even when tokenMade stays false.
    made->tokenConfig = d + QStringLiteral("/softhsm2.conf");
    write(made->tokenConfig, "directories.tokendir = " + QFile::encodeName(d) +
                                 "/tokens\nobjectstore.backend = file\n");
    // SoftHSM finds its token folder through SOFTHSM2_CONF, so every command that loads the
    // library runs with this environment.
    QProcessEnvironment withTokenConfig = QProcessEnvironment::systemEnvironment();
    withTokenConfig.insert(QStringLiteral("SOFTHSM2_CONF"), made->tokenConfig);
    // Skipped without a failure note when the library is not at this path. modutil registers the
    // library in tokendb, and pk12util -h then imports id.p12 onto the token labelled TokenLabel,
    // logging in with Pin.
    if (QFile::exists(softhsm) &&
        run(d, QStringLiteral("softhsm2-util"),
            {QStringLiteral("--init-token"), QStringLiteral("--free"), QStringLiteral("--label"),
             Signers::TokenLabel, QStringLiteral("--pin"), Signers::Pin, QStringLiteral("--so-pin"),
             QStringLiteral("5678")},
            withTokenConfig) &&
        run(d, QStringLiteral("certutil"),
            {QStringLiteral("-N"), QStringLiteral("-d"), QStringLiteral("sql:tokendb"),
             QStringLiteral("--empty-password")}) &&
        run(d, QStringLiteral("modutil"),
            {QStringLiteral("-dbdir"), QStringLiteral("sql:tokendb"), QStringLiteral("-add"),
             QStringLiteral("softhsm"), QStringLiteral("-libfile"), softhsm,
             QStringLiteral("-force")},
            withTokenConfig) &&
        run(d, QStringLiteral("pk12util"),
            {QStringLiteral("-i"), QStringLiteral("id.p12"), QStringLiteral("-d"),
             QStringLiteral("sql:tokendb"), QStringLiteral("-h"), Signers::TokenLabel,
             QStringLiteral("-K"), Signers::Pin, QStringLiteral("-W"), Signers::Password},
            withTokenConfig)) {
        made->tokenDatabase = d + QStringLiteral("/tokendb");
        made->tokenMade = true;
    }
    return made;
}

} // namespace

const Signers& signers() {
    // As a function-local static, this is built on the first call, initialised only once even
    // under concurrent calls, and kept with its folder until the program ends.
    static const std::unique_ptr<Signers> made = make();
    return *made;
}

QString failure() {
    return lastFailure;
}

QProcessEnvironment withToken(QProcessEnvironment environment) {
    const Signers& made = signers();
    // Calls signers, so it may trigger the building. An empty tokenConfig means building stopped
    // before the token stage, and the environment is then returned unchanged.
    if (!made.tokenConfig.isEmpty())
        environment.insert(QStringLiteral("SOFTHSM2_CONF"), made.tokenConfig);
    return environment;
}

} // namespace signing
