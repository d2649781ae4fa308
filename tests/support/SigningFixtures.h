#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// Signers made for the tests, offline, with the tools of OpenSSL and NSS: a self-signed
// certificate for 山田太郎 (issued by 山田商事) with its key, as a PKCS#12 file and in an NSS
// database without password; a certificate whose validity has ended; a database holding a
// certificate without its key; and a software token (SoftHSM) that a database reaches through
// PKCS#11, holding the same identity behind a PIN.
namespace signing {

struct Signers {
    QTemporaryDir dir;
    QString p12;             // password Password
    QString database;        // 山田太郎, no password
    QString expiredP12;      // a certificate valid in 2020 alone, password Password
    QString keylessDatabase; // 他人, a certificate without its key
    QString tokenDatabase;   // reaches the token
    QString tokenConfig;     // the token's SOFTHSM2_CONF
    bool tokenMade = false;  // SoftHSM is there and the token could be made

    static inline const QString Password = QStringLiteral("秘密のpass");
    static inline const QString Nickname = QStringLiteral("山田太郎");
    static inline const QString TokenLabel = QStringLiteral("inkan-token");
    static inline const QString Pin = QStringLiteral("1234");
};

// The signers, made once for the test program; empty paths when a tool is missing, with the
// reason in `failure`.
const Signers& signers();
QString failure();

// The environment a program needs to reach the token: its configuration.
QProcessEnvironment withToken(QProcessEnvironment environment);

} // namespace signing
