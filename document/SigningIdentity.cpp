#include "document/SigningIdentity.h"

#include "document/Der.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

// NSS names a member "slots", which Qt keeps as a word of its own.
#pragma push_macro("slots")
#undef slots
#include <cert.h>
#include <cms.h>
#include <keyhi.h>
#include <nss.h>
#include <pk11pub.h>
#include <prerror.h>
#include <secerr.h>
#include <secoid.h>
#pragma pop_macro("slots")

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace document {

namespace {

// id-aa-signingCertificateV2 (1.2.840.113549.1.9.16.2.47), which NSS does not know by name.
const unsigned char SigningCertificateV2Oid[] = {0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D,
                                                 0x01, 0x09, 0x10, 0x02, 0x2F};

// The attribute's tag. NSS forgets the tags it was given when its last context shuts down, so
// the attribute is looked up, and registered when it is unknown, for each signature: a process
// that signs, lets NSS go and signs again gets a tag NSS knows.
SECOidTag signingCertificateV2Tag() {
    static std::mutex adding;
    const std::lock_guard<std::mutex> lock(adding);
    SECItem oid{siBuffer, const_cast<unsigned char*>(SigningCertificateV2Oid),
                unsigned(sizeof SigningCertificateV2Oid)};
    const SECOidTag known = SECOID_FindOIDTag(&oid);
    if (known != SEC_OID_UNKNOWN)
        return known;
    SECOidData data{};
    data.oid = oid;
    data.offset = SEC_OID_UNKNOWN;
    data.desc = "id-aa-signingCertificateV2";
    data.mechanism = CKM_INVALID_MECHANISM;
    data.supportedExtension = INVALID_CERT_EXTENSION;
    return SECOID_AddEntry(&data);
}

// The name the database's token takes. NSS started already in the process (by the PDF library
// checking signatures) opens the database as a token of its own, whose certificates' nicknames
// begin with this name and a colon.
constexpr char DatabaseToken[] = "inkan certificate database";

// NSS started on the database in `dir`, read only, its token named DatabaseToken.
NSSInitContext* openDatabase(const QString& dir) {
    const QByteArray config = "sql:" + QFile::encodeName(dir);
    NSSInitParameters parameters{};
    parameters.length = sizeof parameters;
    parameters.dbTokenDescription = const_cast<char*>(DatabaseToken);
    return NSS_InitContext(config.constData(), "", "", "", &parameters, NSS_INIT_READONLY);
}

// `nickname` as the user knows it: without the prefix the database's token gives it when NSS was
// started already.
QString plainNickname(const char* nickname) {
    const QString name = QString::fromUtf8(nickname);
    const QString prefix = QString::fromUtf8(DatabaseToken) + QLatin1Char(':');
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

QString nssReason() {
    const PRErrorCode code = PORT_GetError();
    const char* text = PR_ErrorToString(code, PR_LANGUAGE_I_DEFAULT);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(text ? text : "")).arg(code);
}

QDateTime timeOf(PRTime time) {
    return QDateTime::fromMSecsSinceEpoch(time / 1000, QTimeZone::utc());
}

// A name of a certificate: the common name, or else the whole name as `text` gives it.
QString nameOf(const CERTName* name, const char* text) {
    if (char* common = CERT_GetCommonName(name)) {
        const QString found = QString::fromUtf8(common);
        PORT_Free(common);
        return found;
    }
    return QString::fromUtf8(text ? text : "");
}

// NSS's objects given back as they go out of scope; the context is shut down after all that it
// holds has gone, or NSS cannot be shut down and started again in the process.
template <auto release> struct Release {
    template <typename T> void operator()(T* object) const { release(object); }
};
void shutDown(NSSInitContext* context) {
    (void)NSS_ShutdownContext(context);
}
void freeSlots(PK11SlotList* list) {
    PK11_FreeSlotList(list);
}
using Context = std::unique_ptr<NSSInitContext, Release<shutDown>>;
using SlotList = std::unique_ptr<PK11SlotList, Release<freeSlots>>;
using CertificateList = std::unique_ptr<CERTCertList, Release<CERT_DestroyCertList>>;
using Certificate = std::unique_ptr<CERTCertificate, Release<CERT_DestroyCertificate>>;
using PrivateKey = std::unique_ptr<SECKEYPrivateKey, Release<SECKEY_DestroyPrivateKey>>;

// Whether the certificate's key usage, when it says one, lets it sign a document.
bool maySign(const CERTCertificate* certificate) {
    return !certificate->keyUsagePresent ||
           (certificate->keyUsage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) != 0;
}

// What the password callback gives NSS: the prompt of the caller, asked once for each thing
// that is locked; NSS asks again after a wrong password, and is then told to give up.
struct PasswordRequest {
    PasswordPrompt prompt;
    bool asked = false;
    bool wrong = false;
};

char* givePassword(PK11SlotInfo* slot, PRBool retry, void* argument) {
    auto* request = static_cast<PasswordRequest*>(argument);
    if (!request || !request->prompt)
        return nullptr;
    if (retry) {
        request->wrong = true;
        return nullptr;
    }
    request->asked = true;
    const std::optional<Secret> password =
        request->prompt(QString::fromUtf8(PK11_GetTokenName(slot)));
    if (!password)
        return nullptr;
    // NSS wipes and frees what it is given.
    char* copy = static_cast<char*>(PORT_Alloc(password->size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, password->data(), password->size());
    copy[password->size()] = '\0';
    return copy;
}

// Whether the keys of `slot` can be seen: it needs no opening or is open already, or it opens
// with the password `password` gives. A token that shows its certificates while closed and has
// none is left closed, with nothing asked: it holds nothing to sign with.
bool openToken(PK11SlotInfo* slot, const PasswordPrompt& password) {
    if (!PK11_NeedLogin(slot) || PK11_IsLoggedIn(slot, nullptr))
        return true;
    if (PK11_IsFriendly(slot)) {
        const CertificateList certificates(PK11_ListCertsInSlot(slot));
        if (!certificates || CERT_LIST_EMPTY(certificates.get()))
            return false;
    }
    PasswordRequest request{password};
    return PK11_Authenticate(slot, PR_TRUE, &request) == SECSuccess;
}

// What a PKCS#12 file holds for signing: the certificate whose key it holds, that key as a
// PKCS#8 PrivateKeyInfo (wiped when it goes), and the other certificates, of its chain.
struct Pkcs12Contents {
    QByteArray certificate;
    Secret key;
    std::vector<QByteArray> chain;
};

QByteArray derOf(X509* certificate) {
    unsigned char* out = nullptr;
    const int length = i2d_X509(certificate, &out);
    if (length <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char*>(out), length);
    OPENSSL_free(out);
    return der;
}

Pkcs12Contents readPkcs12(const QByteArray& bytes, const Secret& password, const QString& path) {
    const unsigned char* next = reinterpret_cast<const unsigned char*>(bytes.constData());
    PKCS12* file = d2i_PKCS12(nullptr, &next, long(bytes.size()));
    if (!file)
        throw SignError(QStringLiteral("%1 は PKCS#12 ファイルとして読めません。").arg(path));
    const std::string text(password.view());
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* authorities = nullptr;
    const bool macMatches = PKCS12_verify_mac(file, text.c_str(), int(text.size())) == 1;
    const bool parsed =
        macMatches && PKCS12_parse(file, text.c_str(), &key, &certificate, &authorities) == 1;
    OPENSSL_cleanse(const_cast<char*>(text.data()), text.size());
    PKCS12_free(file);
    if (!macMatches)
        throw SignError(QStringLiteral("パスワードが違うため %1 を開けません。").arg(path));
    Pkcs12Contents contents;
    if (parsed && key && certificate) {
        contents.certificate = derOf(certificate);
        if (PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key)) {
            unsigned char* out = nullptr;
            const int length = i2d_PKCS8_PRIV_KEY_INFO(info, &out);
            if (length > 0) {
                contents.key =
                    Secret(std::string_view(reinterpret_cast<char*>(out), std::size_t(length)));
                OPENSSL_clear_free(out, std::size_t(length));
            }
            PKCS8_PRIV_KEY_INFO_free(info);
        }
        for (int i = 0; authorities && i < sk_X509_num(authorities); ++i)
            contents.chain.push_back(derOf(sk_X509_value(authorities, i)));
    }
    EVP_PKEY_free(key);
    X509_free(certificate);
    sk_X509_pop_free(authorities, X509_free);
    if (!parsed)
        throw SignError(QStringLiteral("%1 は PKCS#12 ファイルとして読めません。").arg(path));
    if (contents.key.empty() || contents.certificate.isEmpty())
        throw SignError(QStringLiteral("%1 には秘密鍵のある証明書がありません。").arg(path));
    return contents;
}

// The certificate as an object of this session in the internal token, with the identifier of the
// key whose public value is `publicValue`.
PK11GenericObject* sessionCertificate(CERTCertificate* certificate, SECItem* publicValue) {
    if (!publicValue)
        return nullptr;
    SECItem* id = PK11_MakeIDFromPubKey(publicValue);
    if (!id)
        return nullptr;
    const QByteArray serial =
        der::tagged(0x02, QByteArray(reinterpret_cast<const char*>(certificate->serialNumber.data),
                                     int(certificate->serialNumber.len)));
    CK_OBJECT_CLASS objectClass = CKO_CERTIFICATE;
    CK_CERTIFICATE_TYPE type = CKC_X_509;
    CK_BBOOL no = CK_FALSE;
    CK_ATTRIBUTE attributes[] = {
        {CKA_CLASS, &objectClass, sizeof objectClass},
        {CKA_TOKEN, &no, sizeof no},
        {CKA_CERTIFICATE_TYPE, &type, sizeof type},
        {CKA_VALUE, certificate->derCert.data, certificate->derCert.len},
        {CKA_SUBJECT, certificate->derSubject.data, certificate->derSubject.len},
        {CKA_ISSUER, certificate->derIssuer.data, certificate->derIssuer.len},
        {CKA_SERIAL_NUMBER, const_cast<char*>(serial.constData()), CK_ULONG(serial.size())},
        {CKA_ID, id->data, id->len},
    };
    PK11SlotInfo* slot = PK11_GetInternalSlot();
    PK11GenericObject* object = PK11_CreateGenericObject(
        slot, attributes, sizeof attributes / sizeof *attributes, PR_FALSE);
    PK11_FreeSlot(slot);
    SECITEM_FreeItem(id, PR_TRUE);
    return object;
}

} // namespace

struct SigningIdentity::Data {
    NSSInitContext* context = nullptr;
    CERTCertificate* certificate = nullptr;
    SECKEYPrivateKey* key = nullptr;
    PK11GenericObject* certificateObject = nullptr; // of a certificate read from a file
    // A key read from a file lives in this session alone, and NSS deletes such a key once it has
    // signed with it: it is imported again, from these, for each signature.
    Secret keyInfo;         // PKCS#8 PrivateKeyInfo
    QByteArray publicValue; // its public key, by which the certificate finds it
    std::mutex signing;

    // Imports the key read from a file into the session, in place of the one held before.
    bool importKey() {
        if (key)
            SECKEY_DestroyPrivateKey(key);
        key = nullptr;
        SECItem info{siBuffer, reinterpret_cast<unsigned char*>(const_cast<char*>(keyInfo.data())),
                     unsigned(keyInfo.size())};
        SECItem value{siBuffer, reinterpret_cast<unsigned char*>(publicValue.data()),
                      unsigned(publicValue.size())};
        PK11SlotInfo* slot = PK11_GetInternalSlot();
        const SECStatus imported = PK11_ImportDERPrivateKeyInfoAndReturnKey(
            slot, &info, nullptr, &value, PR_FALSE, PR_TRUE,
            KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION, &key, nullptr);
        PK11_FreeSlot(slot);
        return imported == SECSuccess && key;
    }

    ~Data() {
        if (certificateObject)
            PK11_DestroyGenericObject(certificateObject);
        if (key)
            SECKEY_DestroyPrivateKey(key);
        if (certificate)
            CERT_DestroyCertificate(certificate);
        if (context)
            NSS_ShutdownContext(context);
    }
};

SigningIdentity::SigningIdentity(std::unique_ptr<Data> data) : d_(std::move(data)) {}

SigningIdentity::~SigningIdentity() = default;

std::unique_ptr<SigningIdentity> SigningIdentity::fromDatabase(const QString& dir,
                                                               const QString& nickname,
                                                               const PasswordPrompt& password) {
    auto data = std::make_unique<Data>();
    data->context = openDatabase(dir);
    if (!data->context)
        throw SignError(
            QStringLiteral("証明書のデータベース %1 を開けません。%2").arg(dir, nssReason()));
    PK11_SetPasswordFunc(givePassword);
    PasswordRequest request{password};
    const QByteArray name = nickname.toUtf8();
    data->certificate = PK11_FindCertFromNickname(name.constData(), &request);
    if (!data->certificate && !request.wrong && !nickname.contains(QLatin1Char(':'))) {
        const QByteArray onToken = QByteArray(DatabaseToken) + ':' + name;
        data->certificate = PK11_FindCertFromNickname(onToken.constData(), &request);
    }
    if (!data->certificate) {
        if (request.wrong)
            throw SignError(QStringLiteral("パスワード (PIN) が違います。トークンを開けません。"));
        throw SignError(QStringLiteral("証明書「%1」が %2 にありません。").arg(nickname, dir));
    }
    data->key = PK11_FindKeyByAnyCert(data->certificate, &request);
    if (!data->key) {
        if (request.wrong)
            throw SignError(QStringLiteral("パスワード (PIN) が違います。秘密鍵を開けません。"));
        if (request.asked || PORT_GetError() == SEC_ERROR_TOKEN_NOT_LOGGED_IN)
            throw SignError(QStringLiteral("トークンがロックされているため、証明書「%1」の秘密鍵"
                                           "を使えません。")
                                .arg(nickname));
        throw SignError(QStringLiteral("証明書「%1」には秘密鍵がありません。署名には秘密鍵の"
                                       "ある証明書が要ります。")
                            .arg(nickname));
    }
    return std::unique_ptr<SigningIdentity>(new SigningIdentity(std::move(data)));
}

QString userCertificateDatabase() {
    return QDir::homePath() + QStringLiteral("/.pki/nssdb");
}

std::vector<SigningCertificate> SigningIdentity::certificatesIn(const QString& dir,
                                                                const PasswordPrompt& password) {
    // Where there is no database NSS is not started at all: there is nothing to list, and
    // nothing is to be made there.
    if (!QFileInfo(QDir(dir).filePath(QStringLiteral("cert9.db"))).isFile())
        return {};
    const Context context(openDatabase(dir));
    if (!context)
        throw SignError(
            QStringLiteral("証明書のデータベース %1 を開けません。%2").arg(dir, nssReason()));
    PK11_SetPasswordFunc(givePassword);
    // Once the tokens are open, looking for keys asks nothing: a token left closed is not asked
    // again for each of its certificates.
    PasswordRequest unasked;
    std::map<QString, SigningCertificate> found; // by nickname
    const SlotList tokens(PK11_GetAllTokens(CKM_INVALID_MECHANISM, PR_FALSE, PR_FALSE, &unasked));
    for (PK11SlotListElement* element = tokens ? tokens->head : nullptr; element;
         element = element->next) {
        PK11SlotInfo* slot = element->slot;
        if (!PK11_IsPresent(slot) || !openToken(slot, password))
            continue;
        const CertificateList certificates(PK11_ListCertsInSlot(slot));
        if (!certificates)
            continue;
        for (CERTCertListNode* node = CERT_LIST_HEAD(certificates.get());
             !CERT_LIST_END(node, certificates.get()); node = CERT_LIST_NEXT(node)) {
            CERTCertificate* certificate = node->cert;
            // The list gives each certificate the nickname it has on this token.
            const char* nickname = static_cast<const char*>(node->appData);
            if (!nickname || !*nickname || !maySign(certificate) ||
                found.count(plainNickname(nickname)) != 0)
                continue;
            const PrivateKey key(PK11_FindPrivateKeyFromCert(slot, certificate, &unasked));
            if (!key)
                continue;
            // Certificates may share a nickname (a renewed one keeps its predecessor's): the
            // nickname stands for the one fromDatabase finds by it.
            const Certificate named(PK11_FindCertFromNickname(nickname, &unasked));
            if (!named || !CERT_CompareCerts(named.get(), certificate))
                continue;
            PRTime before = 0;
            PRTime after = 0;
            CERT_GetCertTimes(certificate, &before, &after);
            const QString name = plainNickname(nickname);
            found.emplace(name, SigningCertificate{
                                    name, nameOf(&certificate->subject, certificate->subjectName),
                                    nameOf(&certificate->issuer, certificate->issuerName),
                                    timeOf(before), timeOf(after)});
        }
    }
    std::vector<SigningCertificate> listed;
    for (auto& entry : found)
        listed.push_back(std::move(entry.second));
    std::sort(listed.begin(), listed.end(),
              [](const SigningCertificate& a, const SigningCertificate& b) {
                  return std::tie(a.signerName, a.nickname) < std::tie(b.signerName, b.nickname);
              });
    return listed;
}

std::unique_ptr<SigningIdentity> SigningIdentity::fromPkcs12(const QString& path,
                                                             const Secret& password) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SignError(QStringLiteral("%1 を開けません。%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // NSS reads a PKCS#12 file only into a database on disk: OpenSSL reads it here, in memory,
    // and NSS takes the key as an object of this session alone, never written anywhere.
    Pkcs12Contents contents = readPkcs12(bytes, password, path);

    auto data = std::make_unique<Data>();
    data->context = NSS_InitContext("", "", "", "", nullptr,
                                    NSS_INIT_READONLY | NSS_INIT_NOCERTDB | NSS_INIT_NOMODDB |
                                        NSS_INIT_FORCEOPEN | NSS_INIT_NOROOTINIT);
    if (!data->context)
        throw SignError(QStringLiteral("署名の準備ができません。%1").arg(nssReason()));
    CERTCertDBHandle* certificates = CERT_GetDefaultCertDB();
    const auto temporaryCertificate = [certificates](QByteArray& der) {
        SECItem item{siBuffer, reinterpret_cast<unsigned char*>(der.data()), unsigned(der.size())};
        return CERT_NewTempCertificate(certificates, &item, nullptr, PR_FALSE, PR_TRUE);
    };
    data->certificate = temporaryCertificate(contents.certificate);
    for (QByteArray& authority : contents.chain) {
        if (CERTCertificate* known = temporaryCertificate(authority))
            CERT_DestroyCertificate(known);
    }
    if (!data->certificate)
        throw SignError(QStringLiteral("%1 の証明書を読み込めません。%2").arg(path, nssReason()));
    // The key takes the identifier NSS gives the certificate's public key, so that the signer
    // finds it by the certificate.
    SECKEYPublicKey* publicKey = CERT_ExtractPublicKey(data->certificate);
    SECItem* publicValue = nullptr;
    if (publicKey && publicKey->keyType == rsaKey)
        publicValue = &publicKey->u.rsa.modulus;
    else if (publicKey && publicKey->keyType == ecKey)
        publicValue = &publicKey->u.ec.publicValue;
    if (publicValue)
        data->publicValue =
            QByteArray(reinterpret_cast<const char*>(publicValue->data), int(publicValue->len));
    data->keyInfo = std::move(contents.key);
    const bool imported = publicValue && data->importKey();
    if (imported)
        // The signer finds its key through the certificate's object in the key's token: the
        // certificate goes there too, for this session alone.
        data->certificateObject = sessionCertificate(data->certificate, publicValue);
    if (publicKey)
        SECKEY_DestroyPublicKey(publicKey);
    if (!imported || !data->certificateObject)
        throw SignError(QStringLiteral("%1 の鍵を読み込めません。%2").arg(path, nssReason()));
    return std::unique_ptr<SigningIdentity>(new SigningIdentity(std::move(data)));
}

QString SigningIdentity::signerName() const {
    return nameOf(&d_->certificate->subject, d_->certificate->subjectName);
}

QDateTime SigningIdentity::notBefore() const {
    PRTime before = 0;
    PRTime after = 0;
    CERT_GetCertTimes(d_->certificate, &before, &after);
    return timeOf(before);
}

void SigningIdentity::requireValidAt(const QDateTime& time) const {
    if (time > notAfter())
        throw SignError(
            QStringLiteral("証明書「%1」は有効期限が切れています (%2 まで)。期限内の証明書で署名し"
                           "てください。")
                .arg(signerName(),
                     notAfter().toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))));
    if (time < notBefore())
        throw SignError(QStringLiteral("証明書「%1」はまだ有効ではありません (%2 から)。")
                            .arg(signerName(),
                                 notBefore().toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))));
}

QDateTime SigningIdentity::notAfter() const {
    PRTime before = 0;
    PRTime after = 0;
    CERT_GetCertTimes(d_->certificate, &before, &after);
    return timeOf(after);
}

qsizetype SigningIdentity::largestSignature() const {
    // The structure, the attributes and the algorithm identifiers take well under 2 kB.
    qsizetype bytes = 2048;
    if (CERTCertificateList* chain =
            CERT_CertChainFromCert(d_->certificate, certUsageEmailSigner, PR_TRUE)) {
        for (int i = 0; i < chain->len; ++i)
            bytes += qsizetype(chain->certs[i].len);
        CERT_DestroyCertificateList(chain);
    } else {
        bytes += qsizetype(d_->certificate->derCert.len);
    }
    const int signature = PK11_SignatureLen(d_->key);
    return bytes + (signature > 0 ? signature : 1024);
}

QByteArray SigningIdentity::sign(const QByteArray& sha256) const {
    const std::lock_guard<std::mutex> lock(d_->signing);
    if (!d_->keyInfo.empty() && !d_->importKey())
        throw SignError(QStringLiteral("秘密鍵を読み込めません。%1").arg(nssReason()));
    CERTCertificate* cert = d_->certificate;
    NSSCMSMessage* message = NSS_CMSMessage_Create(nullptr);
    if (!message)
        throw SignError(QStringLiteral("署名を作れません。%1").arg(nssReason()));
    const auto fail = [&](const QString& what) {
        const QString reason = nssReason();
        NSS_CMSMessage_Destroy(message);
        throw SignError(QStringLiteral("%1 %2").arg(what, reason));
    };
    NSSCMSSignedData* signedData = NSS_CMSSignedData_Create(message);
    NSSCMSContentInfo* info = NSS_CMSMessage_GetContentInfo(message);
    if (!signedData ||
        NSS_CMSContentInfo_SetContent_SignedData(message, info, signedData) != SECSuccess)
        fail(QStringLiteral("署名を作れません。"));
    NSSCMSContentInfo* content = NSS_CMSSignedData_GetContentInfo(signedData);
    // Detached: the signed content is the document's bytes, which stay in the document.
    if (NSS_CMSContentInfo_SetContent_Data(message, content, nullptr, PR_TRUE) != SECSuccess)
        fail(QStringLiteral("署名を作れません。"));
    NSSCMSSignerInfo* signer = NSS_CMSSignerInfo_Create(message, cert, SEC_OID_SHA256);
    if (!signer || NSS_CMSSignerInfo_IncludeCerts(signer, NSSCMSCM_CertChain,
                                                  certUsageEmailSigner) != SECSuccess)
        fail(QStringLiteral("署名者の証明書を署名に入れられません。"));

    // signingCertificateV2: the certificate's SHA-256 and its issuer and serial number, so that
    // the certificate cannot be swapped for another with the same key.
    const QByteArray certificate(reinterpret_cast<const char*>(cert->derCert.data),
                                 int(cert->derCert.len));
    const QByteArray issuer(reinterpret_cast<const char*>(cert->derIssuer.data),
                            int(cert->derIssuer.len));
    const QByteArray serial(reinterpret_cast<const char*>(cert->serialNumber.data),
                            int(cert->serialNumber.len));
    const QByteArray value = der::signingCertificateV2(
        QCryptographicHash::hash(certificate, QCryptographicHash::Sha256), issuer, serial);
    PLArenaPool* arena = message->poolp;
    auto* attribute =
        static_cast<NSSCMSAttribute*>(PORT_ArenaZAlloc(arena, sizeof(NSSCMSAttribute)));
    auto** values = static_cast<SECItem**>(PORT_ArenaZAlloc(arena, 2 * sizeof(SECItem*)));
    SECItem* encoded = SECITEM_AllocItem(arena, nullptr, unsigned(value.size()));
    auto** attributes = static_cast<NSSCMSAttribute**>(PORT_ArenaZAlloc(arena, 2 * sizeof(void*)));
    SECOidData* known = SECOID_FindOIDByTag(signingCertificateV2Tag());
    if (!attribute || !values || !encoded || !attributes || !known)
        fail(QStringLiteral("署名を作れません。"));
    std::memcpy(encoded->data, value.constData(), std::size_t(value.size()));
    values[0] = encoded;
    attribute->type = known->oid;
    attribute->values = values;
    attribute->typeTag = known;
    attribute->encoded = PR_TRUE;
    attributes[0] = attribute;
    // The signer's first signed attribute: NSS adds the content type and the message digest
    // beside it when it signs, and no signing time unless asked.
    signer->authAttr = attributes;

    if (NSS_CMSSignedData_AddSignerInfo(signedData, signer) != SECSuccess)
        fail(QStringLiteral("署名を作れません。"));
    SECItem digest{siBuffer,
                   reinterpret_cast<unsigned char*>(const_cast<char*>(sha256.constData())),
                   unsigned(sha256.size())};
    if (NSS_CMSSignedData_SetDigestValue(signedData, SEC_OID_SHA256, &digest) != SECSuccess)
        fail(QStringLiteral("署名を作れません。"));

    SECItem out{siBuffer, nullptr, 0};
    PLArenaPool* outArena = PORT_NewArena(4096);
    const SECStatus done = NSS_CMSDEREncode(message, nullptr, &out, outArena);
    if (done != SECSuccess) {
        PORT_FreeArena(outArena, PR_FALSE);
        fail(QStringLiteral("秘密鍵で署名できません。"));
    }
    const QByteArray cms(reinterpret_cast<const char*>(out.data), int(out.len));
    PORT_FreeArena(outArena, PR_FALSE);
    NSS_CMSMessage_Destroy(message);
    return cms;
}

} // namespace document
