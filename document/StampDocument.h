#pragma once

#include "document/Certification.h"
#include "document/PageFrame.h"
#include "document/SealLook.h"
#include "document/SignatureField.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace document {

class SigningIdentity;

// A seal of the document that carries a signature: the widget of a signature field that holds
// one, on its page, in millimetres from the page's top-left corner as shown.
struct SignedSeal {
    int page = 0; // from 0
    QRectF shown;
    QString field; // the field's full name
};

// Where the stamped copy of `path` goes unless the user says otherwise: <name without
// .pdf>_押印.pdf beside it.
QString stampedCopyPath(const QString& path);

// A PDF opened to be stamped. The PDF library (qpdf) reads it; nothing of it is changed. The
// stamped copy is the file's own bytes followed by an incremental update that adds each seal as
// a stamp annotation (printable, locked, its appearance the seal's outlines), so that the pages'
// content and any signature over the original bytes stay as they were.
//
// Every refusal is a StampError in words for the user: a file that cannot be opened, is not a
// regular file or not a PDF, is damaged or truncated (the library is not let to repair it, and
// every object of the cross-reference must be where it says), is encrypted, or is certified by
// its author against the changes a stamp makes.
class StampDocument {
public:
    explicit StampDocument(const QString& path);
    ~StampDocument();
    StampDocument(const StampDocument&) = delete;
    StampDocument& operator=(const StampDocument&) = delete;

    const QString& path() const;
    int pageCount() const;
    // Whether the document carries a digital signature (see isSigned in Signatures.h). Stamping
    // keeps it valid: the seals come after the signed bytes, outside what it signs.
    bool isSigned() const;
    // The seals that carry the document's signatures: the shown widgets of its signature fields
    // that hold a signature (see signedWidgets in Signatures.h), each on the page its /P names
    // or else on the page whose /Annots lists it, cut to the page as shown; by page, then from
    // the top, then from the left. A widget on no page of the document, or wholly off its page,
    // is left out, and so is every one of a form the reader cannot follow.
    std::vector<SignedSeal> signedSeals() const;
    // Page `page` (from 0) as it is shown.
    PageFrame frame(int page) const;

    // The certification of the document, when its author certified it.
    std::optional<CertifiedChanges> certification() const;

    // The bytes that, after the file's own, add `look` at each of `stamps`. Throws StampError for
    // a page that is not in the document, a seal that would not lie wholly on its page, a
    // document whose object numbers have no room left for the update's objects, or one certified
    // for form filling and signing alone (a signed seal is still let in there).
    QByteArray update(const SealLook& look, const std::vector<Stamp>& stamps) const;

    // The same, signed by `identity`: the first seal is the widget of a new signature field (its
    // appearance the seal, printable and locked), the others stamps as update() makes them, and
    // one signature, PAdES baseline B-B, covers the whole stamped copy, this update included.
    // The document's own file is read once more to be hashed. Throws as update() does, and
    // SignError when the signature cannot be made.
    QByteArray signedUpdate(const SealLook& look, const std::vector<Stamp>& stamps,
                            const SigningIdentity& identity, SignatureInfo info) const;

    // Asked between two pieces of a copy whether to give it up (a stop signal came).
    using StopAsked = std::function<bool()>;

    // Writes the file's bytes followed by `update` as `outPath`, whole or not at all (an
    // existing regular file there, or a symbolic link, is replaced; the caller asks first).
    // Throws StampError when `outPath` is the document itself, std::runtime_error when the file
    // cannot be written or something that is not a regular file is in its place, and
    // StampStopped when `stopAsked` says so; nothing is left behind then.
    void write(const QString& outPath, const QByteArray& update,
               const StopAsked& stopAsked = {}) const;
    // Writes the same bytes to the open file `fd` (standard output). Throws std::runtime_error
    // when they cannot all be written, StampStopped when `stopAsked` says so.
    void writeTo(int fd, const QByteArray& update, const StopAsked& stopAsked = {}) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace document
