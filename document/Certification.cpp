/*
 * Reads how far a certified PDF may be changed, starting from its catalog. certification follows
 * catalog, then /Perms, then /DocMDP, and returns nothing at the first of these that is not a
 * dictionary. docMdpParameters finds the /TransformParams of that signature's /DocMDP reference.
 * The /P in those parameters picks the level: 1 and 3 map directly, and any other value, or a
 * missing or non-integer /P, gives FormFilling.
 */
#include "document/Certification.h"

#include <qpdf/QPDFObjectHandle.hh>

namespace document {

namespace {

// The /TransformParams of the /DocMDP reference of a signature dictionary, or a null object.
QPDFObjectHandle docMdpParameters(QPDFObjectHandle signature) {
    QPDFObjectHandle references = signature.getKey("/Reference");
    if (!references.isArray())
        return QPDFObjectHandle::newNull();
    for (int i = 0; i < references.getArrayNItems(); ++i) {
        QPDFObjectHandle reference = references.getArrayItem(i);
        // Only the first /DocMDP reference in the array is used; the search stops there.
        if (reference.isDictionary() &&
            reference.getKey("/TransformMethod").isNameAndEquals("/DocMDP"))
            return reference.getKey("/TransformParams");
    }
    return QPDFObjectHandle::newNull();
}

} // namespace

std::optional<CertifiedChanges> certification(QPDFObjectHandle catalog) {
    if (!catalog.isDictionary())
        return std::nullopt;
    QPDFObjectHandle permissions = catalog.getKey("/Perms");
    if (!permissions.isDictionary())
        return std::nullopt;
    QPDFObjectHandle signature = permissions.getKey("/DocMDP");
    if (!signature.isDictionary())
        return std::nullopt;
    QPDFObjectHandle parameters = docMdpParameters(signature);
    QPDFObjectHandle level =
        parameters.isDictionary() ? parameters.getKey("/P") : QPDFObjectHandle::newNull();
    if (level.isInteger()) {
        switch (level.getIntValue()) {
        case 1:
            return CertifiedChanges::None;
        case 3:
            return CertifiedChanges::Annotations;
        default:
            break;
        }
    }
    return CertifiedChanges::FormFilling;
}

} // namespace document
