#include "document/StampDocument.h"

#include "document/Certification.h"
#include "document/CrossReferenceCheck.h"
#include "document/IncrementalUpdate.h"
#include "document/PageObject.h"
#include "document/SealAppearance.h"
#include "document/Signatures.h"
#include "document/SigningIdentity.h"
#include "document/StampError.h"
#include "output/FileWriter.h"
#include "output/OutputNames.h"
#include "output/PdfSyntax.h"
#include "platform/PosixFile.h"
#include "platform/SystemReason.h"

#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(documentLog, "inkan.document", QtWarningMsg)

namespace document {

namespace {

// How much of the file's end is searched for its last "startxref".
constexpr qint64 TailSize = 2048;
// How much of the file's start may come before "%PDF-", as readers allow.
constexpr qint64 HeadSize = 1024;
// The largest object number an update gives: the cross-reference's /Size, one more, must still be
// an integer that readers hold in 32 bits.
constexpr qint64 MaxObjectNumber = INT_MAX - 1;
constexpr qint64 CopyPiece = 1 << 20;
// Printable (4) and locked (128): shown, printed, and not moved by accident.
constexpr int StampFlags = 4 | 128;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

QByteArray readAt(std::FILE* file, qint64 offset, qint64 length) {
    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(::fileno(file), bytes.data() + done,
                                    static_cast<std::size_t>(length - done), offset + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    bytes.truncate(static_cast<qsizetype>(done));
    return bytes;
}

QByteArray reference(QPDFObjectHandle object) {
    return QByteArray::number(object.getObjectID()) + ' ' +
           QByteArray::number(object.getGeneration()) + " R";
}

QByteArray references(const std::vector<qint64>& numbers) {
    QByteArray text;
    for (const qint64 number : numbers)
        text += ' ' + QByteArray::number(number) + " 0 R";
    return text;
}

QByteArray unparsed(QPDFObjectHandle object) {
    return QByteArray::fromStdString(object.unparse());
}

// A dictionary's entries but those of `dropped`, each written as the object model writes its key
// and value.
QByteArray entriesWithout(QPDFObjectHandle dictionary, const std::set<std::string>& dropped) {
    QByteArray entries;
    for (const std::string& key : dictionary.getKeys()) {
        if (dropped.count(key) == 0)
            entries +=
                unparsed(QPDFObjectHandle::newName(key)) + ' ' + unparsed(dictionary.getKey(key));
    }
    return entries;
}

// An array's items written as the object model writes them, each with a space before it.
QByteArray itemsOf(QPDFObjectHandle array) {
    QByteArray items;
    for (int i = 0; i < array.getArrayNItems(); ++i)
        items += ' ' + unparsed(array.getArrayItem(i));
    return items;
}

// What of the last trailer an update's trailer does not carry on: what the update writes anew
// (/Size, /Prev, /ID) and what belonged to the last section alone (the cross-reference stream's
// own entries, a hybrid file's /XRefStm).
const std::set<std::string> sectionOnlyKeys = {
    "/Size",   "/Prev",   "/ID",          "/XRefStm", "/Type",    "/Index",        "/W",
    "/Length", "/Filter", "/DecodeParms", "/F",       "/FFilter", "/FDecodeParms", "/DL"};

} // namespace

QString stampedCopyPath(const QString& path) {
    const QFileInfo info(path);
    QString base = info.fileName();
    if (base.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return QDir::cleanPath(info.dir().filePath(base + QStringLiteral("_押印.pdf")));
}

struct StampDocument::Data {
    QString path;
    std::unique_ptr<std::FILE, FileCloser> file;
    struct stat status {};
    QPDF pdf;
    std::vector<QPDFObjectHandle> pages;
    std::vector<PageFrame> frames;
    UpdateBase base;
    std::optional<CertifiedChanges> certified;
    QPDFObjectHandle catalog; // the document's, as its last trailer names it
    bool isSigned = false;

    QString shownName() const { return output::shownFileName(path); }

    // Refuses the document as damaged for `reason`; what the PDF library said, in its own words,
    // goes to the log.
    [[noreturn]] void damaged(const QString& reason, const std::string& detail = {}) const {
        if (!detail.empty())
            qCInfo(documentLog).noquote() << QString::fromStdString(detail);
        throw StampError(
            QStringLiteral("%1 は壊れているため押印できません。(%2)").arg(shownName(), reason));
    }
    [[noreturn]] void encrypted() const {
        throw StampError(QStringLiteral("%1 は暗号化されています。暗号化された PDF には押印でき"
                                        "ません。")
                             .arg(shownName()));
    }

    void open();
    void readEnd();
    void readStructure();
    void readTrailer();
    void refuseCertified();
    // Whether the page's /Annots is an array object that another page lists too.
    bool sharesAnnotations(QPDFObjectHandle annots) const;
    // Adds the objects that put `look` at each of `stamps`, numbered from `next`; the first seal
    // is the widget of the signature field `field` with the signature `signature` when there is
    // one. Returns the first seal's annotation.
    qint64 addSeals(const SealLook& look, const std::vector<Stamp>& stamps, qint64& next,
                    std::vector<UpdateObject>& objects, const QByteArray& field = {},
                    qint64 signature = 0) const;
    // Adds the signature field `widget` to the document's form, made when there is none, with
    // the flags that say the document holds signatures and is to be updated incrementally.
    void addToForm(qint64 widget, qint64& next, std::vector<UpdateObject>& objects) const;
    // A name for a new field that no field of the form has yet.
    QString newFieldName() const;
    // The update of `objects`, the last number being `next` - 1, or the refusal of a document
    // whose numbers or size a cross-reference section cannot take.
    QByteArray updateOf(const std::vector<UpdateObject>& objects, qint64 next) const;
    // SHA-256 of the file followed by `update`, but for the update's bytes from `gapStart` to
    // `gapEnd`.
    QByteArray hashWithout(const QByteArray& update, qint64 gapStart, qint64 gapEnd) const;
    output::ByteSource copyWith(const QByteArray& update, const StopAsked& stopAsked) const;
};

void StampDocument::Data::open() {
    // Opened without waiting, so that a named pipe or a device is refused rather than waited on.
    FileDescriptor fd(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0)
        throw StampError(
            QStringLiteral("%1 を開けません。%2").arg(shownName(), systemReason(errno)));
    if (!S_ISREG(status.st_mode))
        throw StampError(QStringLiteral("%1 はファイルではありません。").arg(shownName()));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw StampError(
            QStringLiteral("%1 を開けません。%2").arg(shownName(), systemReason(errno)));
    file.reset(::fdopen(fd.get(), "rb"));
    if (!file)
        throw StampError(
            QStringLiteral("%1 を開けません。%2").arg(shownName(), systemReason(errno)));
    (void)fd.release();
    base.size = status.st_size;
    // Readers take up to 1,024 bytes before the header and count every offset from it.
    const qsizetype header =
        readAt(file.get(), 0, std::min(base.size, HeadSize + 4)).indexOf("%PDF-");
    if (header < 0 || header >= HeadSize)
        throw StampError(QStringLiteral("%1 は PDF ではありません。").arg(shownName()));
    base.origin = header;
}

// Where the last cross-reference section starts, and of what kind it is.
void StampDocument::Data::readEnd() {
    const qint64 tailStart = std::max<qint64>(0, base.size - TailSize);
    const QByteArray tail = readAt(file.get(), tailStart, base.size - tailStart);
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0 || !tail.mid(at).contains("%%EOF"))
        damaged(QStringLiteral("ファイルの終わりが欠けています"));
    bool ok = false;
    base.lastXref =
        tail.mid(at + 9).trimmed().split('\n').first().trimmed().split('\r').first().toLongLong(
            &ok);
    if (!ok || base.lastXref <= 0 || base.origin + base.lastXref >= base.size)
        damaged(QStringLiteral("相互参照表の位置が読めません"));
    base.kind = readAt(file.get(), base.origin + base.lastXref, 4) == "xref" ? XrefKind::Table
                                                                             : XrefKind::Stream;
    base.endsInNewline = tail.endsWith('\n') || tail.endsWith('\r');
}

void StampDocument::Data::readStructure() {
    pdf.setSuppressWarnings(true);
    // A damaged file is refused, not rebuilt: the update must follow the file as it is.
    pdf.setAttemptRecovery(false);
    try {
        pdf.processInputSource(std::make_shared<FileInputSource>(
            QFile::encodeName(path).constData(), file.get(), false));
        if (pdf.isEncrypted())
            encrypted();
        pages = pdf.getAllPages();
        for (QPDFObjectHandle& page : pages)
            frames.push_back(frameOfPage(page));
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password)
            encrypted();
        damaged(error.getErrorCode() == qpdf_e_pages ? QStringLiteral("ページの構成が壊れています")
                                                     : QStringLiteral("文書の構造が壊れています"),
                error.what());
    } catch (const StampError&) {
        throw;
    } catch (const std::exception& error) {
        damaged(QStringLiteral("文書の構造が壊れています"), error.what());
    }
    if (pdf.anyWarnings())
        damaged(QStringLiteral("文書の構造に誤りがあります"), pdf.getWarnings().front().what());
    if (pages.empty())
        damaged(QStringLiteral("ページがありません"));
    const QString fault = crossReferenceFault(
        pdf, [this](qint64 offset, qint64 length) { return readAt(file.get(), offset, length); },
        base.origin, base.size);
    if (!fault.isEmpty())
        damaged(fault);
    readTrailer();
    refuseCertified();
}

void StampDocument::Data::readTrailer() {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle root = trailer.getKey("/Root");
    if (!root.isIndirect() || !root.isDictionary())
        damaged(QStringLiteral("文書カタログがありません"));
    catalog = root;
    // The update's trailer is the last one but for what the update writes anew and what belonged
    // to the last section alone.
    base.trailerEntries = entriesWithout(trailer, sectionOnlyKeys);
    // The first identifier stays the document's; the second marks this version of it.
    QPDFObjectHandle id = trailer.getKey("/ID");
    const QByteArray version =
        '<' +
        QCryptographicHash::hash(QUuid::createUuid().toByteArray(), QCryptographicHash::Md5)
            .toHex()
            .toUpper() +
        '>';
    const QByteArray first =
        id.isArray() && id.getArrayNItems() == 2 && id.getArrayItem(0).isString()
            ? unparsed(id.getArrayItem(0))
            : version;
    base.trailerEntries += "/ID[" + first + version + ']';
    qint64 next = trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValue() : 1;
    for (const auto& [object, entry] : pdf.getXRefTable())
        next = std::max<qint64>(next, object.getObj() + qint64(1));
    base.nextNumber = next;
}

// A document certified by its author against any change stays as it was certified: adding an
// annotation, or a signature, would break the certification for every reader that checks it.
void StampDocument::Data::refuseCertified() {
    certified = document::certification(catalog);
    if (certified == CertifiedChanges::None)
        throw StampError(QStringLiteral("%1 は作成者が変更を禁じる証明 (電子署名) を付けた文書の"
                                        "ため、押印できません。押印すると証明が無効になります。")
                             .arg(shownName()));
}

bool StampDocument::Data::sharesAnnotations(QPDFObjectHandle annots) const {
    if (!annots.isIndirect())
        return false;
    const QPDFObjGen shared = annots.getObjGen();
    return std::count_if(pages.begin(), pages.end(), [&shared](QPDFObjectHandle page) {
               QPDFObjectHandle listed = page.getKey("/Annots");
               return listed.isIndirect() && listed.getObjGen() == shared;
           }) > 1;
}

StampDocument::StampDocument(const QString& path) : d_(std::make_unique<Data>()) {
    d_->path = path;
    d_->open();
    d_->readEnd();
    d_->readStructure();
    // A form the reader cannot follow says nothing of a signature; the pages are stamped all the
    // same.
    try {
        d_->isSigned = document::isSigned(d_->pdf.getRoot());
    } catch (const std::exception& error) {
        qCInfo(documentLog).noquote() << QString::fromUtf8(error.what());
    }
}

StampDocument::~StampDocument() = default;

const QString& StampDocument::path() const {
    return d_->path;
}

int StampDocument::pageCount() const {
    return static_cast<int>(d_->pages.size());
}

bool StampDocument::isSigned() const {
    return d_->isSigned;
}

std::vector<SignedSeal> StampDocument::signedSeals() const {
    std::vector<SignedSeal> seals;
    try {
        std::map<QPDFObjGen, int> pageAt;
        for (std::size_t i = 0; i < d_->pages.size(); ++i)
            pageAt.emplace(d_->pages[i].getObjGen(), int(i));
        // The pages of the annotations their /Annots list, read when a widget's /P does not
        // name one of the document's pages.
        std::optional<std::map<QPDFObjGen, int>> listedOn;
        const auto pageOf = [&](QPDFObjectHandle widget) -> std::optional<int> {
            QPDFObjectHandle named = widget.getKey("/P");
            if (named.isIndirect()) {
                const auto page = pageAt.find(named.getObjGen());
                if (page != pageAt.end())
                    return page->second;
            }
            if (!widget.isIndirect())
                return std::nullopt;
            if (!listedOn) {
                listedOn.emplace();
                for (std::size_t i = 0; i < d_->pages.size(); ++i) {
                    QPDFObjectHandle annots = d_->pages[i].getKey("/Annots");
                    for (int j = 0; annots.isArray() && j < annots.getArrayNItems(); ++j) {
                        QPDFObjectHandle annotation = annots.getArrayItem(j);
                        if (annotation.isIndirect())
                            listedOn->emplace(annotation.getObjGen(), int(i));
                    }
                }
            }
            const auto page = listedOn->find(widget.getObjGen());
            return page != listedOn->end() ? std::optional<int>(page->second) : std::nullopt;
        };
        for (const SignedWidget& found : signedWidgets(d_->catalog)) {
            const std::optional<int> page = pageOf(found.widget);
            if (!page)
                continue;
            const PageFrame& frame = d_->frames[std::size_t(*page)];
            const QRectF shown = frame.shownToUser()
                                     .inverted()
                                     .mapRect(found.rect)
                                     .normalized()
                                     .intersected(QRectF(QPointF(0, 0), frame.shownSize()));
            if (shown.width() > 0 && shown.height() > 0)
                seals.push_back({*page, shown, found.field});
        }
    } catch (const std::exception& error) {
        // A form the reader cannot follow shows no signed seal; the pages are stamped all the
        // same.
        qCInfo(documentLog).noquote() << QString::fromUtf8(error.what());
        return {};
    }
    std::sort(seals.begin(), seals.end(), [](const SignedSeal& a, const SignedSeal& b) {
        return std::tuple(a.page, a.shown.top(), a.shown.left(), a.field) <
               std::tuple(b.page, b.shown.top(), b.shown.left(), b.field);
    });
    return seals;
}

PageFrame StampDocument::frame(int page) const {
    return d_->frames.at(static_cast<std::size_t>(page));
}

std::optional<CertifiedChanges> StampDocument::certification() const {
    return d_->certified;
}

qint64 StampDocument::Data::addSeals(const SealLook& look, const std::vector<Stamp>& stamps,
                                     qint64& next, std::vector<UpdateObject>& objects,
                                     const QByteArray& field, qint64 signature) const {
    std::map<int, std::vector<qint64>> added; // annotations by page
    // The appearance lies in the annotation's own space, so seals on pages of the same turn and
    // unit share one.
    std::map<std::pair<int, double>, qint64> appearances;
    const QByteArray now = output::pdfDateString(QDateTime::currentDateTime());
    qint64 first = 0;
    for (const Stamp& stamp : stamps) {
        if (stamp.page < 0 || stamp.page >= int(pages.size()))
            throw StampError(QStringLiteral("%1 ページ目はありません (この文書は %2 ページです)。")
                                 .arg(stamp.page + 1)
                                 .arg(pages.size()));
        const PageFrame& shown = frames[std::size_t(stamp.page)];
        const std::optional<SealPlacement> placement =
            stamp.clipped ? placeSealOnPage(shown, stamp.centre, look.size())
                          : placeSeal(shown, stamp.centre, look.size());
        if (!placement)
            throw StampError(
                QStringLiteral("印鑑が %1 ページ目からはみ出します。ページの内側に置いてください。")
                    .arg(stamp.page + 1));
        qint64 appearance = 0;
        if (stamp.clipped) {
            // A part of a seal has an appearance of its own.
            appearance = next++;
            objects.push_back({appearance, 0, sealAppearance(look, *placement)});
        } else {
            auto [sharedAppearance, isNew] =
                appearances.try_emplace({shown.rotation, shown.userUnit}, next);
            if (isNew)
                objects.push_back({next++, 0, sealAppearance(look, *placement)});
            appearance = sharedAppearance->second;
        }
        const qint64 annotation = next++;
        const QRectF& r = placement->rect;
        const QByteArray page = reference(pages[std::size_t(stamp.page)]);
        // The first seal of a signed copy is its signature field's widget; the others, and every
        // seal of a copy that is not signed, are stamps.
        const bool widget = first == 0 && signature != 0;
        const QByteArray kind = widget ? "/Subtype/Widget/FT/Sig/T" + field + "/V " +
                                             QByteArray::number(signature) + " 0 R"
                                       : QByteArray("/Subtype/Stamp");
        objects.push_back(
            {annotation, 0,
             "<</Type/Annot" + kind + "/Rect[" + output::pdfNumber(r.left()) + ' ' +
                 output::pdfNumber(r.top()) + ' ' + output::pdfNumber(r.right()) + ' ' +
                 output::pdfNumber(r.bottom()) + "]/AP<</N " + QByteArray::number(appearance) +
                 " 0 R>>/F " + QByteArray::number(StampFlags) + "/P " + page + "/Name/inkan" +
                 "/Contents" + output::pdfTextString(QStringLiteral("印鑑 ") + look.name) + "/NM" +
                 output::pdfTextString(QUuid::createUuid().toString(QUuid::WithoutBraces)) + "/M" +
                 now + ">>"});
        added[stamp.page].push_back(annotation);
        if (first == 0)
            first = annotation;
    }
    for (const auto& [index, annotations] : added) {
        QPDFObjectHandle page = pages[std::size_t(index)];
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (annots.isIndirect() && annots.isArray() && !sharesAnnotations(annots)) {
            // The page's own list of annotations is an object of its own: it takes the new ones.
            objects.push_back({annots.getObjectID(), annots.getGeneration(),
                               '[' + itemsOf(annots) + references(annotations) + " ]"});
            continue;
        }
        // A list that other pages share stays theirs: this page gets a list of its own, as it
        // gets one when it had none.
        const QByteArray items = annots.isArray() ? itemsOf(annots) : QByteArray();
        objects.push_back({page.getObjectID(), page.getGeneration(),
                           "<<" + entriesWithout(page, {"/Annots"}) + " /Annots [" + items +
                               references(annotations) + " ] >>"});
    }
    return first;
}

QByteArray StampDocument::Data::updateOf(const std::vector<UpdateObject>& objects,
                                         qint64 next) const {
    // The cross-reference stream, when there is one, takes the number after the others.
    const qint64 last = next - 1 + (base.kind == XrefKind::Stream ? 1 : 0);
    if (last > MaxObjectNumber)
        throw StampError(QStringLiteral("%1 はオブジェクト番号が上限に達しているため押印できま"
                                        "せん。")
                             .arg(shownName()));
    try {
        return incrementalUpdate(base, objects);
    } catch (const std::range_error&) {
        throw StampError(QStringLiteral("%1 は大きすぎるため、相互参照表に押印を書き加えられま"
                                        "せん。")
                             .arg(shownName()));
    }
}

QByteArray StampDocument::update(const SealLook& look, const std::vector<Stamp>& stamps) const {
    // A certification for form filling and signing lets a signature in, not an annotation.
    if (d_->certified == CertifiedChanges::FormFilling)
        throw StampError(QStringLiteral("%1 は作成者が署名のほかの変更を禁じる証明 (電子署名) を"
                                        "付けた文書です。署名のない印鑑を押すと証明が無効になる"
                                        "ため、押せるのは署名付きの印鑑だけです。")
                             .arg(d_->shownName()));
    // Object numbers are counted wide, so that a document whose numbers reach the top is refused
    // rather than given numbers past it.
    qint64 next = d_->base.nextNumber;
    std::vector<UpdateObject> objects;
    d_->addSeals(look, stamps, next, objects);
    return d_->updateOf(objects, next);
}

QByteArray StampDocument::signedUpdate(const SealLook& look, const std::vector<Stamp>& stamps,
                                       const SigningIdentity& identity, SignatureInfo info) const {
    if (stamps.empty())
        throw StampError(QStringLiteral("印鑑が置かれていません。"));
    if (info.signerName.isEmpty())
        info.signerName = identity.signerName();
    qint64 next = d_->base.nextNumber;
    std::vector<UpdateObject> objects;
    const qint64 signature = next++;
    objects.push_back({signature, 0, signatureDictionary(info, identity.largestSignature())});
    const qint64 widget = d_->addSeals(look, stamps, next, objects,
                                       output::pdfTextString(d_->newFieldName()), signature);
    d_->addToForm(widget, next, objects);
    QByteArray update = d_->updateOf(objects, next);

    // The signature dictionary is the update's first object.
    const SignaturePlaces places = signaturePlaces(update, 0);
    fillByteRange(update, places, d_->base.size);
    const QByteArray digest = d_->hashWithout(update, places.contentsStart, places.contentsEnd);
    try {
        fillContents(update, places, identity.sign(digest));
    } catch (const std::length_error&) {
        throw SignError(QStringLiteral("署名が大きすぎて、用意した場所に収まりません。"));
    }
    return update;
}

QString StampDocument::Data::newFieldName() const {
    QSet<QString> taken;
    QPDFObjectHandle root = catalog;
    QPDFObjectHandle form = root.getKey("/AcroForm");
    QPDFObjectHandle fields = form.isDictionary() ? form.getKey("/Fields") : QPDFObjectHandle();
    for (int i = 0; fields.isArray() && i < fields.getArrayNItems(); ++i) {
        QPDFObjectHandle name = fields.getArrayItem(i).getKey("/T");
        if (name.isString())
            taken.insert(QString::fromStdString(name.getUTF8Value()));
    }
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("印鑑%1").arg(n);
        if (!taken.contains(name))
            return name;
    }
}

void StampDocument::Data::addToForm(qint64 widget, qint64& next,
                                    std::vector<UpdateObject>& objects) const {
    // Signatures exist (1), and the document is to be changed by appending only (2).
    constexpr long long SignatureFlags = 1 | 2;
    QPDFObjectHandle root = catalog;
    QPDFObjectHandle form = root.getKey("/AcroForm");
    const QByteArray field = ' ' + QByteArray::number(widget) + " 0 R";
    QByteArray newForm;
    if (form.isDictionary()) {
        QPDFObjectHandle fields = form.getKey("/Fields");
        QPDFObjectHandle flags = form.getKey("/SigFlags");
        const long long oldFlags = flags.isInteger() ? flags.getIntValue() : 0;
        const QByteArray sigFlags = " /SigFlags " + QByteArray::number(oldFlags | SignatureFlags);
        if (fields.isIndirect() && fields.isArray()) {
            // The form's list of fields is an object of its own: it takes the new one.
            objects.push_back({fields.getObjectID(), fields.getGeneration(),
                               '[' + itemsOf(fields) + field + " ]"});
            if ((oldFlags & SignatureFlags) == SignatureFlags)
                return;
            newForm = "<<" + entriesWithout(form, {"/SigFlags"}) + sigFlags + " >>";
        } else {
            const QByteArray items = fields.isArray() ? itemsOf(fields) : QByteArray();
            newForm = "<<" + entriesWithout(form, {"/Fields", "/SigFlags"}) + " /Fields [" + items +
                      field + " ]" + sigFlags + " >>";
        }
        if (form.isIndirect()) {
            objects.push_back({form.getObjectID(), form.getGeneration(), newForm});
            return;
        }
    } else {
        const qint64 number = next++;
        objects.push_back({number, 0, "<</Fields[" + field + " ]/SigFlags 3>>"});
        newForm = QByteArray::number(number) + " 0 R";
    }
    objects.push_back(
        {root.getObjectID(), root.getGeneration(),
         "<<" + entriesWithout(root, {"/AcroForm"}) + " /AcroForm " + newForm + " >>"});
}

QByteArray StampDocument::Data::hashWithout(const QByteArray& update, qint64 gapStart,
                                            qint64 gapEnd) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (qint64 done = 0; done < base.size;) {
        const qint64 length = std::min(CopyPiece, base.size - done);
        const QByteArray piece = readAt(file.get(), done, length);
        if (piece.size() != length)
            throw StampError(QStringLiteral("%1 を読めません。").arg(shownName()));
        hash.addData(piece);
        done += length;
    }
    hash.addData(QByteArrayView(update).first(gapStart));
    hash.addData(QByteArrayView(update).sliced(gapEnd));
    return hash.result();
}

output::ByteSource StampDocument::Data::copyWith(const QByteArray& update,
                                                 const StopAsked& stopAsked) const {
    return [this, update, stopAsked, copied = qint64(0), updateGiven = false]() mutable {
        if (stopAsked && stopAsked())
            throw StampStopped();
        if (copied < base.size) {
            const qint64 length = std::min(CopyPiece, base.size - copied);
            QByteArray piece = readAt(file.get(), copied, length);
            if (piece.size() != length)
                throw StampError(QStringLiteral("%1 を読めません。").arg(shownName()));
            copied += length;
            return piece;
        }
        if (updateGiven)
            return QByteArray();
        updateGiven = true;
        return update;
    };
}

void StampDocument::write(const QString& outPath, const QByteArray& update,
                          const StopAsked& stopAsked) const {
    struct stat target {};
    if (::stat(QFile::encodeName(outPath).constData(), &target) == 0 &&
        target.st_dev == d_->status.st_dev && target.st_ino == d_->status.st_ino)
        throw StampError(
            QStringLiteral("元の文書 %1 には書き込めません。別のファイル名を指定してください。")
                .arg(d_->shownName()));
    const QFileInfo out(outPath);
    output::FolderWriter writer(out.absolutePath());
    writer.stage(out.fileName(), d_->copyWith(update, stopAsked));
    writer.commit();
}

void StampDocument::writeTo(int fd, const QByteArray& update, const StopAsked& stopAsked) const {
    const output::ByteSource next = d_->copyWith(update, stopAsked);
    for (QByteArray piece = next(); !piece.isEmpty(); piece = next()) {
        const char* bytes = piece.constData();
        qsizetype left = piece.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, bytes, static_cast<std::size_t>(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw std::runtime_error(QStringLiteral("標準出力に書き込めません。%1")
                                             .arg(systemReason(written < 0 ? errno : ENOSPC))
                                             .toStdString());
            bytes += written;
            left -= written;
        }
    }
}

} // namespace document
