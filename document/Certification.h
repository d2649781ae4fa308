#pragma once

#include <optional>

class QPDFObjectHandle;

namespace document {

// What the author of a certified document lets later revisions change: the /P of the
// certifying signature's /DocMDP transform.
enum class CertifiedChanges {
    None = 1,        // nothing at all
    FormFilling = 2, // filling in forms and signing, which is also what a certification without
                     // /P allows
    Annotations = 3, // that, and adding, changing and removing annotations
};

// The certification of the document whose catalog is `catalog` (its /Perms /DocMDP), or nothing
// when it is not certified. A /P that is not 1, 2 or 3 counts as 2, the level that applies when
// none is given.
std::optional<CertifiedChanges> certification(QPDFObjectHandle catalog);

} // namespace document
