/*
 * Writes a signature dictionary with blank placeholders, finds them in the laid-out update, then
 * fills in the byte range and the CMS hex. The placeholders are sized in advance, so filling them
 * never moves a byte. The byte range is among the signed bytes, so it is filled before the
 * signature is made, and fillContents comes last.
 */
#include "document/SignatureField.h"

#include "output/PdfSyntax.h"

#include <stdexcept>

namespace document {

namespace {

// Each number of the byte range takes this many characters, so that filling it in moves nothing.
constexpr int RangeWidth = 12;

} // namespace

QByteArray signatureDictionary(const SignatureInfo& info, qsizetype contentsBytes) {
    // Four numbers of 12 characters with a space between them need 4 × 13 − 1 = 51 blanks.
    // /Contents keeps two hex digits for each byte of room.
    QByteArray body = "<</Type/Sig/Filter/Adobe.PPKLite/SubFilter/ETSI.CAdES.detached/ByteRange[" +
                      QByteArray(4 * (RangeWidth + 1) - 1, ' ') + "]/Contents<" +
                      QByteArray(2 * contentsBytes, '0') + ">/M" + output::pdfDateString(info.time);
    if (!info.signerName.isEmpty())
        body += "/Name" + output::pdfTextString(info.signerName);
    if (!info.reason.isEmpty())
        body += "/Reason" + output::pdfTextString(info.reason);
    if (!info.location.isEmpty())
        body += "/Location" + output::pdfTextString(info.location);
    return body + ">>";
}

SignaturePlaces signaturePlaces(const QByteArray& update, qint64 dictionaryAt) {
    SignaturePlaces places;
    places.byteRangeAt =
        update.indexOf("/ByteRange[", dictionaryAt) + qint64(qstrlen("/ByteRange"));
    places.contentsStart =
        update.indexOf("/Contents<", dictionaryAt) + qint64(qstrlen("/Contents"));
    // contentsStart is at '<' and contentsEnd just past '>', so the unsigned gap takes in both
    // brackets.
    places.contentsEnd = update.indexOf('>', places.contentsStart) + 1;
    if (places.byteRangeAt < dictionaryAt || places.contentsStart < dictionaryAt ||
        places.contentsEnd <= places.contentsStart)
        throw std::logic_error("a signature dictionary without its placeholders");
    return places;
}

void fillByteRange(QByteArray& update, const SignaturePlaces& places, qint64 fileSize) {
    // Offsets count over the whole file, with the update after its fileSize bytes. Example: a file
    // of 1000 bytes, an update of 20000 and contents from 200 to 8202 give [0 1200 9202 11798].
    const qint64 total = fileSize + update.size();
    const qint64 gapStart = fileSize + places.contentsStart;
    const qint64 gapEnd = fileSize + places.contentsEnd;
    QByteArray range;
    for (const qint64 value : {qint64(0), gapStart, gapEnd, total - gapEnd}) {
        const QByteArray number = QByteArray::number(value);
        if (number.size() > RangeWidth)
            throw std::length_error("a byte range past its placeholder");
        range += (range.isEmpty() ? QByteArray() : QByteArray(" ")) +
                 number.leftJustified(RangeWidth, ' ');
    }
    // byteRangeAt is the '['; each padded number keeps the text exactly as long as the blanks.
    update.replace(places.byteRangeAt + 1, range.size(), range);
}

void fillContents(QByteArray& update, const SignaturePlaces& places, const QByteArray& cms) {
    // The room leaves out '<' and '>'. Hex shorter than the room keeps the remaining zeros as
    // padding.
    const qsizetype room = places.contentsEnd - places.contentsStart - 2;
    const QByteArray hex = cms.toHex().toUpper();
    if (hex.size() > room)
        throw std::length_error("a signature larger than the room kept for it");
    update.replace(places.contentsStart + 1, hex.size(), hex);
}

} // namespace document
