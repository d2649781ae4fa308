#pragma once

#include "document/Certification.h"

#include <QDateTime>
#include <QRectF>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace document {

// A seal the program put on a page: where it stands as the page is shown (millimetres from the
// top-left corner), the revision that added it, and the signature field it is the widget of, if
// it is one.
struct SealFound {
    int page = 0; // from 0
    QRectF shown;
    int revision = 0; // from 1, the document as first written
    QString field;    // empty for a seal without signature
};

// A signature of the document, as the PDF library (Poppler, with NSS) checks it.
struct SignatureFound {
    QString field;
    QString signer;
    QDateTime time;
    bool valid = false;   // the signature is sound and matches what it covers
    QString status;       // what the check said of the signature
    bool trusted = false; // its certificate leads to one the database trusts
    QString certificate;  // what the check said of the certificate
    bool wholeDocument = false;
    int revision = 0; // the revision it signs, ending where its byte range ends
};

// What a revision after the first changed: the seals it added (by their place in `seals`) and the
// pages whose objects it wrote anew.
struct RevisionChange {
    int revision = 0;
    std::vector<std::size_t> seals;
    std::set<int> pages; // from 0
};

struct Inspection {
    int revisions = 1;
    std::vector<SealFound> seals;
    std::vector<SignatureFound> signatures;
    std::vector<RevisionChange> changes; // of every revision after the first
    std::optional<CertifiedChanges> certification;
};

// What the PDF at `path` holds: its revisions, the seals the program put on it, its signatures
// checked against the certificates the NSS database in `nssDir` trusts, and its certification.
// Throws StampError, in words for the user, for a file that cannot be read as a PDF.
Inspection inspect(const QString& path, const QString& nssDir);

} // namespace document
