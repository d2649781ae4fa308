#include "document/StampDocument.h"

#include "document/IncrementalUpdate.h"
#include "document/SealAppearance.h"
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
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace document {

namespace {

// How much of the file's end is searched for its last "startxref".
constexpr qint64 TailSize = 2048;
// How much of the file's start may come before "%PDF-".
constexpr qint64 HeadSize = 1024;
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

QByteArray references(const std::vector<int>& numbers) {
    QByteArray text;
    for (const int number : numbers)
        text += ' ' + QByteArray::number(number) + " 0 R";
    return text;
}

std::optional<QRectF> rectangle(QPDFObjectHandle box) {
    if (!box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury)).normalized();
}

QByteArray pdfDate(const QDateTime& time) {
    const int offset = time.offsetFromUtc() / 60;
    return "(D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           (offset < 0 ? '-' : '+') +
           QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' +
           QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + "')";
}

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

    QString shownName() const { return output::shownFileName(path); }

    [[noreturn]] void damaged(const QString& detail) const {
        throw StampError(
            QStringLiteral("%1 は壊れているため押印できません。(%2)").arg(shownName(), detail));
    }
    [[noreturn]] void encrypted() const {
        throw StampError(QStringLiteral("%1 は暗号化されています。暗号化された PDF には押印でき"
                                        "ません。")
                             .arg(shownName()));
    }

    void open();
    void readEnd();
    void readStructure();
    PageFrame frameOf(QPDFObjectHandle page);
};

void StampDocument::Data::open() {
    file.reset(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file || ::fstat(::fileno(file.get()), &status) != 0)
        throw StampError(
            QStringLiteral("%1 を開けません。%2").arg(shownName(), systemReason(errno)));
    if (!S_ISREG(status.st_mode))
        throw StampError(QStringLiteral("%1 はファイルではありません。").arg(shownName()));
    base.size = status.st_size;
    if (!readAt(file.get(), 0, std::min(base.size, HeadSize)).contains("%PDF-"))
        throw StampError(QStringLiteral("%1 は PDF ではありません。").arg(shownName()));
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
    if (!ok || base.lastXref <= 0 || base.lastXref >= base.size)
        damaged(QStringLiteral("相互参照表の位置が読めません"));
    base.kind = readAt(file.get(), base.lastXref, 4) == "xref" ? XrefKind::Table : XrefKind::Stream;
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
            frames.push_back(frameOf(page));
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password)
            encrypted();
        damaged(QString::fromStdString(error.getMessageDetail()));
    } catch (const StampError&) {
        throw;
    } catch (const std::exception& error) {
        damaged(QString::fromStdString(error.what()));
    }
    if (pdf.anyWarnings())
        damaged(QString::fromStdString(pdf.getWarnings().front().getMessageDetail()));
    if (pages.empty())
        damaged(QStringLiteral("ページがありません"));

    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle root = trailer.getKey("/Root");
    if (!root.isIndirect() || !root.isDictionary())
        damaged(QStringLiteral("文書カタログがありません"));
    base.trailerEntries = "/Root " + reference(root);
    if (QPDFObjectHandle info = trailer.getKey("/Info"); info.isIndirect())
        base.trailerEntries += "/Info " + reference(info);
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
            ? QByteArray::fromStdString(id.getArrayItem(0).unparse())
            : version;
    base.trailerEntries += "/ID[" + first + version + ']';
    int next = trailer.getKey("/Size").isInteger() ? trailer.getKey("/Size").getIntValueAsInt() : 1;
    for (const auto& [object, entry] : pdf.getXRefTable())
        next = std::max(next, object.getObj() + 1);
    base.nextNumber = next;
}

PageFrame StampDocument::Data::frameOf(QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    // A page without a usable media box is shown as US Letter, as viewers show it.
    const QRectF media =
        rectangle(helper.getAttribute("/MediaBox", false)).value_or(QRectF(0, 0, 612, 792));
    QPDFObjectHandle rotate = helper.getAttribute("/Rotate", false);
    return pageFrame(media, rectangle(helper.getAttribute("/CropBox", false)),
                     rotate.isInteger() ? rotate.getIntValue() : 0);
}

StampDocument::StampDocument(const QString& path) : d_(std::make_unique<Data>()) {
    d_->path = path;
    d_->open();
    d_->readEnd();
    d_->readStructure();
}

StampDocument::~StampDocument() = default;

const QString& StampDocument::path() const {
    return d_->path;
}

int StampDocument::pageCount() const {
    return static_cast<int>(d_->pages.size());
}

PageFrame StampDocument::frame(int page) const {
    return d_->frames.at(static_cast<std::size_t>(page));
}

QByteArray StampDocument::update(const SealLook& look, const std::vector<Stamp>& stamps) const {
    int next = d_->base.nextNumber;
    std::vector<UpdateObject> objects;
    std::map<int, std::vector<int>> added; // annotations by page
    // The appearance lies in the annotation's own space, so seals on pages of the same turn
    // share one.
    std::map<int, int> appearances; // object numbers by the page's rotation
    const QByteArray now = pdfDate(QDateTime::currentDateTime());
    for (const Stamp& stamp : stamps) {
        if (stamp.page < 0 || stamp.page >= pageCount())
            throw StampError(QStringLiteral("%1 ページ目はありません (この文書は %2 ページです)。")
                                 .arg(stamp.page + 1)
                                 .arg(pageCount()));
        const std::optional<SealPlacement> placement =
            placeSeal(frame(stamp.page), stamp.centre, look.size());
        if (!placement)
            throw StampError(
                QStringLiteral("印鑑が %1 ページ目からはみ出します。ページの内側に置いてください。")
                    .arg(stamp.page + 1));
        const int rotation = frame(stamp.page).rotation;
        auto [shared, isNew] = appearances.try_emplace(rotation, next);
        if (isNew)
            objects.push_back({next++, 0, sealAppearance(look, *placement)});
        const int appearance = shared->second;
        const int annotation = next++;
        const QRectF& r = placement->rect;
        const QByteArray page = reference(d_->pages[static_cast<std::size_t>(stamp.page)]);
        objects.push_back(
            {annotation, 0,
             "<</Type/Annot/Subtype/Stamp/Rect[" + output::pdfNumber(r.left()) + ' ' +
                 output::pdfNumber(r.top()) + ' ' + output::pdfNumber(r.right()) + ' ' +
                 output::pdfNumber(r.bottom()) + "]/AP<</N " + QByteArray::number(appearance) +
                 " 0 R>>/F " + QByteArray::number(StampFlags) + "/P " + page + "/Name/inkan" +
                 "/Contents" + output::pdfTextString(QStringLiteral("印鑑 ") + look.name) + "/NM" +
                 output::pdfTextString(QUuid::createUuid().toString(QUuid::WithoutBraces)) + "/M" +
                 now + ">>"});
        added[stamp.page].push_back(annotation);
    }
    for (const auto& [index, annotations] : added) {
        QPDFObjectHandle page = d_->pages[static_cast<std::size_t>(index)];
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (annots.isIndirect() && annots.isArray()) {
            // The page's own list of annotations is an object of its own: it takes the new ones.
            QByteArray list = QByteArray::fromStdString(annots.unparseResolved()).trimmed();
            list.chop(1);
            objects.push_back({annots.getObjectID(), annots.getGeneration(),
                               list + references(annotations) + " ]"});
            continue;
        }
        QByteArray list = "[";
        if (annots.isArray()) {
            list = QByteArray::fromStdString(annots.unparse()).trimmed();
            list.chop(1);
        }
        QPDFObjectHandle copy = page.shallowCopy();
        copy.removeKey("/Annots");
        QByteArray dictionary = QByteArray::fromStdString(copy.unparseResolved()).trimmed();
        dictionary.chop(2);
        objects.push_back({page.getObjectID(), page.getGeneration(),
                           dictionary + " /Annots " + list + references(annotations) + " ] >>"});
    }
    return incrementalUpdate(d_->base, objects);
}

void StampDocument::write(const QString& outPath, const QByteArray& update) const {
    struct stat target {};
    if (::stat(QFile::encodeName(outPath).constData(), &target) == 0 &&
        target.st_dev == d_->status.st_dev && target.st_ino == d_->status.st_ino)
        throw StampError(
            QStringLiteral("元の文書 %1 には書き込めません。別のファイル名を指定してください。")
                .arg(d_->shownName()));
    const QFileInfo out(outPath);
    output::FolderWriter writer(out.absolutePath());
    qint64 copied = 0;
    bool updateGiven = false;
    writer.stage(out.fileName(), [&]() -> QByteArray {
        if (copied < d_->base.size) {
            const qint64 length = std::min(CopyPiece, d_->base.size - copied);
            QByteArray piece = readAt(d_->file.get(), copied, length);
            if (piece.size() != length)
                throw StampError(QStringLiteral("%1 を読めません。").arg(d_->shownName()));
            copied += length;
            return piece;
        }
        if (updateGiven)
            return QByteArray();
        updateGiven = true;
        return update;
    });
    writer.commit();
}

} // namespace document
