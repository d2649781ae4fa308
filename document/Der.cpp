/*
 * Builds DER encodings by hand. signingCertificateV2 wraps values with tagged from the innermost
 * outwards, so each wrapper's length is known when it is written.
 */
#include "document/Der.h"

namespace der {

namespace {

constexpr unsigned char Sequence = 0x30;
constexpr unsigned char OctetString = 0x04;
constexpr unsigned char Integer = 0x02;
// A GeneralName's directoryName: [4], explicit, since a Name is itself a choice.
constexpr unsigned char DirectoryName = 0xA4;

// Below 128 the length is one byte, so 0 gives 0x00. Otherwise a count byte with the top bit set
// is followed by the length's big-endian bytes: 200 gives 0x81 0xC8, and 300 gives 0x82 0x01 0x2C.
QByteArray lengthOf(qsizetype length) {
    if (length < 0x80)
        return QByteArray(1, char(length));
    QByteArray bytes;
    for (qsizetype rest = length; rest > 0; rest >>= 8)
        bytes.prepend(char(rest & 0xFF));
    return char(0x80 | bytes.size()) + bytes;
}

} // namespace

QByteArray tagged(unsigned char tag, const QByteArray& content) {
    return char(tag) + lengthOf(content.size()) + content;
}

QByteArray signingCertificateV2(const QByteArray& certificateHash, const QByteArray& issuer,
                                const QByteArray& serial) {
    const QByteArray generalNames = tagged(Sequence, tagged(DirectoryName, issuer));
    const QByteArray issuerSerial = tagged(Sequence, generalNames + tagged(Integer, serial));
    const QByteArray certId = tagged(Sequence, tagged(OctetString, certificateHash) + issuerSerial);
    return tagged(Sequence, tagged(Sequence, certId));
}

} // namespace der
