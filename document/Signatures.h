#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <vector>

namespace document {

// Whether the document whose catalog is `catalog` carries a digital signature: a signature field
// of its form (/AcroForm /Fields and their /Kids, /FT /Sig, inherited) that holds a signature
// (/V), or a certification (/Perms /DocMDP). A field left to be signed does not count. Fields
// that list each other are read once.
bool isSigned(QPDFObjectHandle catalog);

// A widget of a signature field that holds a signature, as the document shows it: its /Rect is
// not empty, and it is neither hidden nor kept from view (/F).
struct SignedWidget {
    QPDFObjectHandle widget;
    QRectF rect;   // in default user space
    QString field; // the field's full name: the partial names of it and its parents, by dots
};

// The widgets of the signature fields of `catalog`'s form that hold a signature, the fields
// found as isSigned finds them: the field itself when it is its own widget, and the widgets among
// its /Kids. Each widget once.
std::vector<SignedWidget> signedWidgets(QPDFObjectHandle catalog);

// The signatures (the /Contents of each signature dictionary) of the fields of `catalog`'s form
// that hold one, as isSigned finds them.
std::vector<QByteArray> signatureContents(QPDFObjectHandle catalog);

} // namespace document
