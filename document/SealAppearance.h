#pragma once

#include "document/PageFrame.h"
#include "document/SealLook.h"

#include <QByteArray>

namespace document {

// The appearance of a stamp annotation carrying `look` placed by `placement`: a form XObject
// (dictionary and stream, as the body of an object) as large as the annotation's rectangle,
// holding the seal's outlines as Flate-compressed paths, upright as the page is shown, their ink
// multiplying with the page (/BM /Multiply) as ink on paper does. Throws
// StampError when the seal holds anything other than outlines.
QByteArray sealAppearance(const SealLook& look, const SealPlacement& placement);

} // namespace document
