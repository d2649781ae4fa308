#pragma once

#include "document/Secret.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace document {

// Why a document cannot be signed, in words for the user: a wrong password, no such certificate,
// a certificate without its private key or out of its validity, a locked token.
class SignError : public std::runtime_error {
public:
    explicit SignError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Asked for the password of a key or a token when the library needs it: `what` names what is
// locked (a token's name, a file's). Returns nothing to give up.
using PasswordPrompt = std::function<std::optional<Secret>(const QString& what)>;

// The user's own NSS database, which Firefox, Chromium and Okular share: ~/.pki/nssdb.
QString userCertificateDatabase();

// A certificate that can sign: it has its private key.
struct SigningCertificate {
    QString nickname;   // as fromDatabase takes it: "token:name" for one on a token
    QString signerName; // its common name, or else its subject
    QString issuerName; // the issuer's common name, or else its subject
    QDateTime notBefore;
    QDateTime notAfter;
};

// The key and certificate a document is signed with, held by NSS: found by nickname in an NSS
// database (with the tokens the database reaches through PKCS#11, a smart card among them), or
// read from a PKCS#12 file into a database that lives in memory only. The key never leaves the
// library, and no password is kept once the key is open.
class SigningIdentity {
public:
    // The certificate `nickname` ("token:name" for one on a token) of the NSS database in `dir`.
    // `password` is asked for the token's password or PIN when it is needed.
    static std::unique_ptr<SigningIdentity>
    fromDatabase(const QString& dir, const QString& nickname, const PasswordPrompt& password);
    // The certificates that can sign of the NSS database in `dir` and of the tokens it reaches:
    // those with their private key whose key usage, when they say one, allows digital signatures
    // or non-repudiation, the expired ones among them; by signer's name, then nickname, each
    // once. A token that shows its keys only once it is opened asks `password` with its name;
    // one left closed (the prompt gave up, or the password was wrong) lists nothing. Nothing for
    // a folder that is not there or holds no database, and nothing is made there. Throws
    // SignError when the database is there but cannot be opened.
    static std::vector<SigningCertificate> certificatesIn(const QString& dir,
                                                          const PasswordPrompt& password);
    // The certificate with a private key in the PKCS#12 file `path`, opened with `password`.
    static std::unique_ptr<SigningIdentity> fromPkcs12(const QString& path, const Secret& password);

    ~SigningIdentity();
    SigningIdentity(const SigningIdentity&) = delete;
    SigningIdentity& operator=(const SigningIdentity&) = delete;

    // The signer's name as the certificate gives it (its common name, or else its subject).
    QString signerName() const;
    QDateTime notBefore() const;
    QDateTime notAfter() const;
    // Throws SignError, saying so, when the certificate is not valid at `time`: expired, or not
    // valid yet.
    void requireValidAt(const QDateTime& time) const;

    // How many bytes a signature of this identity takes at most: its certificates, its key's
    // signature and the structure round them.
    qsizetype largestSignature() const;

    // A CMS SignedData over content whose SHA-256 is `sha256`, detached, as PAdES baseline B-B
    // asks: the signed attributes are the content type, the message digest and the signing
    // certificate (signingCertificateV2), with no signing time (the document gives the time);
    // the signer's certificate and its chain go with it. Throws SignError.
    QByteArray sign(const QByteArray& sha256) const;

private:
    struct Data;
    explicit SigningIdentity(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d_;
};

} // namespace document
