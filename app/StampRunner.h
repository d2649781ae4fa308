#pragma once

#include "app/StampCommand.h"
#include "document/SealLook.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace document {
class SigningIdentity;
class StampDocument;
} // namespace document

namespace commandline {

// A command line that turns out wrong once the document is open (--tally on a document of one
// page): a usage error, in words for the user.
class StampUsageError : public std::runtime_error {
public:
    explicit StampUsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Where the seals of `options` go in `pdf`: at --at from --from on each page of --page, on each
// seal mark of those pages, or as the halves of a 契印 at each join of pages. Throws StampError
// for pages the document does not have or a document without a mark, StampUsageError for
// --tally on a single page.
std::vector<document::Stamp> stampsFor(const StampOptions& options,
                                       const document::StampDocument& pdf);

// Stamps `documentPath` as `options` ask with `look`, signed by `identity` when there is one,
// into the file `out` (replaced only with --force), or to `fd` when it is not -1. Throws what the
// document, the signature and the write throw, and StampStopped when `stopAsked` says so.
void stampDocument(const StampOptions& options, const QString& documentPath, const QString& out,
                   int fd, const document::SealLook& look,
                   const document::SigningIdentity* identity,
                   const std::function<bool()>& stopAsked);

// The copies of several documents: each written into `dir` (or beside its document when `dir`
// is empty) as <document>_押印.pdf, drawn on every core, a few documents in flight at once.
// `written` hears each copy's path and `failed` each document's failure, in the order of the
// documents, on the calling thread. Returns how many failed; stops between documents when
// `stopAsked` says so.
int stampDocuments(const StampOptions& options, const QString& dir, const document::SealLook& look,
                   const document::SigningIdentity* identity,
                   const std::function<void(const QString& copy)>& written,
                   const std::function<void(const QString& document, const QString& why)>& failed,
                   const std::function<bool()>& stopAsked);

} // namespace commandline
