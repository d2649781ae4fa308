#pragma once

#include <QByteArray>

// The few pieces of ASN.1 DER that a signature's attributes need and the signing library does not
// write itself.
namespace der {

// A value of `tag` holding `content`, its length in DER's shortest form.
QByteArray tagged(unsigned char tag, const QByteArray& content);

// The value of a signingCertificateV2 attribute (RFC 5035) for a certificate whose SHA-256 is
// `certificateHash`, issued by the DER name `issuer` under the serial number whose content octets
// are `serial`: SEQUENCE { SEQUENCE { ESSCertIDv2 { certHash, issuerSerial } } }, its hash
// algorithm SHA-256 by default and so left out.
QByteArray signingCertificateV2(const QByteArray& certificateHash, const QByteArray& issuer,
                                const QByteArray& serial);

} // namespace der
