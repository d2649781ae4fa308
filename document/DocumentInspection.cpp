#include "document/DocumentInspection.h"

#include "document/PageFrame.h"
#include "document/PageObject.h"
#include "document/Signatures.h"
#include "document/StampError.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <poppler/qt6/poppler-form.h>
#include <poppler/qt6/poppler-qt6.h>

// NSS names a member "slots", which Qt keeps as a word of its own.
#pragma push_macro("slots")
#undef slots
#include <cert.h>
#include <cms.h>
#include <nss.h>
#pragma pop_macro("slots")

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>

namespace document {

namespace {

// How much of the file's end is searched for a "startxref", and of a section for its "%%EOF".
constexpr qint64 TailSize = 2048;

using XrefTable = std::map<QPDFObjGen, QPDFXRefEntry>;

bool sameEntry(const QPDFXRefEntry& a, const QPDFXRefEntry& b) {
    if (a.getType() != b.getType())
        return false;
    if (a.getType() == 1)
        return a.getOffset() == b.getOffset();
    return a.getObjStreamNumber() == b.getObjStreamNumber() &&
           a.getObjStreamIndex() == b.getObjStreamIndex();
}

// The file's bytes, mapped for reading: the revisions are read as prefixes of it.
class MappedFile {
public:
    explicit MappedFile(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::ReadOnly) || file_.size() == 0 ||
            !(data_ = file_.map(0, file_.size())))
            throw StampError(QStringLiteral("%1 を読めません。").arg(QFileInfo(path).fileName()));
    }
    const char* data() const { return reinterpret_cast<const char*>(data_); }
    qint64 size() const { return file_.size(); }

private:
    QFile file_;
    uchar* data_ = nullptr;
};

// Where each revision of the file ends, first to last: just past the "%%EOF" of each
// cross-reference section that the chain of /Prev reaches from the last one.
std::vector<qint64> revisionEnds(const MappedFile& file) {
    const QByteArrayView bytes(file.data(), file.size());
    std::vector<qint64> ends;
    for (qint64 end = bytes.size(); end > 0;) {
        const qint64 from = std::max<qint64>(0, end - TailSize);
        const qsizetype eof = bytes.sliced(from, end - from).lastIndexOf("%%EOF");
        if (eof < 0)
            break;
        const qint64 at = from + eof;
        ends.push_back(std::min<qint64>(bytes.size(), at + 5));
        // The revision before this one ends before this one's objects begin: at the "%%EOF"
        // before this section's "startxref".
        const qsizetype start = bytes.first(at).lastIndexOf("startxref");
        if (start < 0)
            break;
        const qsizetype previous = bytes.first(start).lastIndexOf("%%EOF");
        if (previous < 0)
            break;
        end = previous + 5;
    }
    std::reverse(ends.begin(), ends.end());
    return ends;
}

// The cross-reference of the file as it stood at its revision ending at `end`.
XrefTable tableAt(const MappedFile& file, qint64 end) {
    // The buffer is the mapped file's own memory, which it does not own.
    auto* buffer = new Buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(file.data())),
                              std::size_t(end));
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    pdf.processInputSource(std::make_shared<BufferInputSource>("revision", buffer, true));
    return pdf.getXRefTable();
}

QString statusOf(Poppler::SignatureValidationInfo::SignatureStatus status) {
    using Info = Poppler::SignatureValidationInfo;
    switch (status) {
    case Info::SignatureValid:
        return QStringLiteral("valid");
    case Info::SignatureInvalid:
        return QStringLiteral("invalid");
    case Info::SignatureDigestMismatch:
        return QStringLiteral("digest mismatch");
    case Info::SignatureDecodingError:
        return QStringLiteral("decoding error");
    case Info::SignatureNotFound:
        return QStringLiteral("not found");
    case Info::SignatureNotVerified:
        return QStringLiteral("not verified");
    case Info::SignatureGenericError:
        break;
    }
    return QStringLiteral("error");
}

QString statusOf(Poppler::SignatureValidationInfo::CertificateStatus status) {
    using Info = Poppler::SignatureValidationInfo;
    switch (status) {
    case Info::CertificateTrusted:
        return QStringLiteral("trusted");
    case Info::CertificateUntrustedIssuer:
        return QStringLiteral("untrusted issuer");
    case Info::CertificateUnknownIssuer:
        return QStringLiteral("unknown issuer");
    case Info::CertificateRevoked:
        return QStringLiteral("revoked");
    case Info::CertificateExpired:
        return QStringLiteral("expired");
    case Info::CertificateNotVerified:
        return QStringLiteral("not verified");
    case Info::CertificateGenericError:
        break;
    }
    return QStringLiteral("error");
}

// The revision (from 1) that ends at `end`, or the last one that ends before it.
int revisionEndingAt(const std::vector<qint64>& ends, qint64 end) {
    int revision = 1;
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (ends[i] <= end)
            revision = int(i) + 1;
    }
    return revision;
}

// The certificates the signatures carry, held in NSS with copies of their bytes while Poppler
// checks the signatures. Poppler gives NSS each signature's certificates as temporary
// certificates over bytes that it frees once the signature is checked, and NSS keeps them: the
// next signature by the same certificate would be compared with freed bytes. A certificate
// already held is the one NSS gives Poppler instead.
class KeptCertificates {
public:
    explicit KeptCertificates(const std::vector<QByteArray>& signatures) {
        if (signatures.empty())
            return;
        // Where Poppler could not open the database it was given, it checks without one; so do
        // the certificates here, NSS being started as Poppler would have started it.
        if (!NSS_IsInitialized() && NSS_NoDB_Init(nullptr) != SECSuccess)
            return;
        CERTCertDBHandle* database = CERT_GetDefaultCertDB();
        for (const QByteArray& signature : signatures) {
            SECItem der{siBuffer,
                        reinterpret_cast<unsigned char*>(const_cast<char*>(signature.constData())),
                        unsigned(signature.size())};
            NSSCMSMessage* message = NSS_CMSMessage_CreateFromDER(&der, nullptr, nullptr, nullptr,
                                                                  nullptr, nullptr, nullptr);
            if (!message)
                continue;
            NSSCMSContentInfo* content = NSS_CMSMessage_ContentLevel(message, 0);
            auto* signedData =
                content &&
                        NSS_CMSContentInfo_GetContentTypeTag(content) == SEC_OID_PKCS7_SIGNED_DATA
                    ? static_cast<NSSCMSSignedData*>(NSS_CMSContentInfo_GetContent(content))
                    : nullptr;
            for (SECItem** raw = signedData ? signedData->rawCerts : nullptr; raw && *raw; ++raw) {
                if (CERTCertificate* certificate =
                        CERT_NewTempCertificate(database, *raw, nullptr, PR_FALSE, PR_TRUE))
                    held_.push_back(certificate);
            }
            NSS_CMSMessage_Destroy(message);
        }
    }
    ~KeptCertificates() {
        for (CERTCertificate* certificate : held_)
            CERT_DestroyCertificate(certificate);
    }
    KeptCertificates(const KeptCertificates&) = delete;
    KeptCertificates& operator=(const KeptCertificates&) = delete;

private:
    std::vector<CERTCertificate*> held_;
};

} // namespace

Inspection inspect(const QString& path, const QString& nssDir) {
    const QString shown = QFileInfo(path).fileName();
    const MappedFile file(path);
    Inspection found;
    std::vector<qint64> ends;
    // Which revision wrote each object last: the first revision whose table lists it as it is.
    std::map<int, int> writtenIn;
    std::vector<std::set<int>> written;
    std::vector<QByteArray> signatures; // each signature's CMS
    try {
        ends = revisionEnds(file);
        if (ends.empty())
            throw StampError(QStringLiteral("%1 は PDF として読めません。").arg(shown));
        XrefTable before;
        std::vector<qint64> readable;
        for (const qint64 end : ends) {
            // An end that is not a revision's (the first page's section of a linearized file)
            // belongs to the revision after it.
            XrefTable table;
            try {
                table = tableAt(file, end);
            } catch (const std::exception&) {
                if (end != ends.back())
                    continue;
                throw;
            }
            readable.push_back(end);
            std::set<int> objects;
            for (const auto& [object, entry] : table) {
                const auto was = before.find(object);
                if (entry.getType() != 0 && (was == before.end() || !sameEntry(was->second, entry)))
                    objects.insert(object.getObj());
            }
            for (const int object : objects)
                writtenIn[object] = int(written.size()) + 1;
            written.push_back(std::move(objects));
            before = table;
        }
        ends = readable;
        found.revisions = int(ends.size());

        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.setAttemptRecovery(false);
        auto* whole = new Buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(file.data())),
                                 std::size_t(file.size()));
        pdf.processInputSource(std::make_shared<BufferInputSource>("document", whole, true));
        found.certification = certification(pdf.getRoot());
        signatures = signatureContents(pdf.getRoot());
        std::map<int, int> pageOf; // page objects by number
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        for (std::size_t index = 0; index < pages.size(); ++index) {
            QPDFObjectHandle page = pages[index];
            pageOf[page.getObjectID()] = int(index);
            const PageFrame frame = frameOfPage(page);
            const QTransform toShown = frame.shownToUser().inverted();
            QPDFObjectHandle annots = page.getKey("/Annots");
            for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
                QPDFObjectHandle annotation = annots.getArrayItem(i);
                if (!annotation.isDictionary() ||
                    !annotation.getKey("/Name").isNameAndEquals("/inkan"))
                    continue;
                const std::optional<QRectF> rect = rectangleOf(annotation.getKey("/Rect"));
                if (!rect)
                    continue;
                SealFound seal;
                seal.page = int(index);
                seal.shown = toShown.mapRect(*rect);
                const auto revision = writtenIn.find(annotation.getObjectID());
                seal.revision = revision == writtenIn.end() ? 1 : revision->second;
                if (annotation.getKey("/FT").isNameAndEquals("/Sig") &&
                    annotation.getKey("/T").isString())
                    seal.field = QString::fromStdString(annotation.getKey("/T").getUTF8Value());
                found.seals.push_back(seal);
            }
        }
        for (std::size_t revision = 2; revision <= written.size(); ++revision) {
            RevisionChange change;
            change.revision = int(revision);
            for (std::size_t i = 0; i < found.seals.size(); ++i) {
                if (found.seals[i].revision == int(revision))
                    change.seals.push_back(i);
            }
            for (const int object : written[revision - 1]) {
                if (const auto page = pageOf.find(object); page != pageOf.end())
                    change.pages.insert(page->second);
            }
            found.changes.push_back(change);
        }
    } catch (const StampError&) {
        throw;
    } catch (const std::exception&) {
        throw StampError(QStringLiteral("%1 は壊れているため調べられません。").arg(shown));
    }

    // Poppler starts NSS here, on the database given.
    if (!nssDir.isEmpty())
        Poppler::setNSSDir(nssDir);
    const KeptCertificates kept(signatures);
    const std::unique_ptr<Poppler::Document> poppler = Poppler::Document::load(path);
    if (!poppler || poppler->isLocked())
        throw StampError(QStringLiteral("%1 の署名を調べられません。").arg(shown));
    for (const std::unique_ptr<Poppler::FormFieldSignature>& field : poppler->signatures()) {
        const Poppler::SignatureValidationInfo info =
            field->validate(Poppler::FormFieldSignature::ValidateVerifyCertificate |
                                Poppler::FormFieldSignature::ValidateWithoutOCSPRevocationCheck,
                            QDateTime());
        SignatureFound signature;
        signature.field = field->fullyQualifiedName();
        signature.signer = info.signerName();
        signature.time = QDateTime::fromSecsSinceEpoch(info.signingTime());
        signature.valid =
            info.signatureStatus() == Poppler::SignatureValidationInfo::SignatureValid;
        signature.status = statusOf(info.signatureStatus());
        signature.trusted =
            info.certificateStatus() == Poppler::SignatureValidationInfo::CertificateTrusted;
        signature.certificate = statusOf(info.certificateStatus());
        signature.wholeDocument = info.signsTotalDocument();
        const QList<qint64> bounds = info.signedRangeBounds();
        signature.revision =
            bounds.isEmpty() ? found.revisions : revisionEndingAt(ends, bounds.back());
        found.signatures.push_back(signature);
    }
    return found;
}

} // namespace document
