#include "document/Signatures.h"

#include <qpdf/QPDFObjGen.hh>

#include <set>
#include <vector>

namespace document {

namespace {

// A form field to look at, and the field type it inherits from its parents.
struct Field {
    QPDFObjectHandle field;
    QPDFObjectHandle inheritedType;
};

} // namespace

bool isSigned(QPDFObjectHandle catalog) {
    if (!catalog.isDictionary())
        return false;
    QPDFObjectHandle permissions = catalog.getKey("/Perms");
    if (permissions.isDictionary() && permissions.getKey("/DocMDP").isDictionary())
        return true;
    QPDFObjectHandle form = catalog.getKey("/AcroForm");
    QPDFObjectHandle fields =
        form.isDictionary() ? form.getKey("/Fields") : QPDFObjectHandle::newNull();
    if (!fields.isArray())
        return false;
    std::vector<Field> waiting;
    for (int i = 0; i < fields.getArrayNItems(); ++i)
        waiting.push_back({fields.getArrayItem(i), QPDFObjectHandle::newNull()});
    std::set<QPDFObjGen> seen;
    while (!waiting.empty()) {
        const Field next = waiting.back();
        waiting.pop_back();
        QPDFObjectHandle field = next.field;
        if (!field.isDictionary())
            continue;
        if (field.isIndirect() && !seen.insert(field.getObjGen()).second)
            continue;
        QPDFObjectHandle type = field.getKey("/FT");
        if (type.isNull())
            type = next.inheritedType;
        if (type.isNameAndEquals("/Sig") && field.getKey("/V").isDictionary())
            return true;
        QPDFObjectHandle kids = field.getKey("/Kids");
        if (!kids.isArray())
            continue;
        for (int i = 0; i < kids.getArrayNItems(); ++i)
            waiting.push_back({kids.getArrayItem(i), type});
    }
    return false;
}

} // namespace document
