#pragma once

#include <qpdf/QPDFObjectHandle.hh>

namespace document {

// Whether the document whose catalog is `catalog` carries a digital signature: a signature field
// of its form (/AcroForm /Fields and their /Kids, /FT /Sig, inherited) that holds a signature
// (/V), or a certification (/Perms /DocMDP). A field left to be signed does not count. Fields
// that list each other are read once.
bool isSigned(QPDFObjectHandle catalog);

} // namespace document
