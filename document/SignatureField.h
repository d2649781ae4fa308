#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace document {

// What a signature over the stamped copy says besides the signer's certificate.
struct SignatureInfo {
    QString signerName;
    QString reason;   // may be empty
    QString location; // may be empty
    QDateTime time;
};

// The body of a signature dictionary (PAdES: /SubFilter /ETSI.CAdES.detached) whose /ByteRange
// and /Contents are placeholders of fixed width, to be filled once the file they sign is laid
// out: room for a CMS of `contentsBytes` bytes.
QByteArray signatureDictionary(const SignatureInfo& info, qsizetype contentsBytes);

// Where the placeholders of a signature dictionary stand in `update`, the bytes that follow a
// file of `fileSize` bytes: the byte range that the signature covers (all of the file but the
// /Contents string, its "<" and ">" included) and the /Contents string's place in `update`.
struct SignaturePlaces {
    qint64 contentsStart = 0; // of "<", in the update
    qint64 contentsEnd = 0;   // just past ">", in the update
    qint64 byteRangeAt = 0;   // of the /ByteRange array's "[", in the update
};
SignaturePlaces signaturePlaces(const QByteArray& update, qint64 dictionaryAt);

// Writes the byte range of a file of `fileSize` bytes followed by `update` into the update's
// placeholder.
void fillByteRange(QByteArray& update, const SignaturePlaces& places, qint64 fileSize);

// Writes `cms` as hexadecimal into the /Contents placeholder, padded with zeros; throws
// std::length_error when it does not fit.
void fillContents(QByteArray& update, const SignaturePlaces& places, const QByteArray& cms);

} // namespace document
