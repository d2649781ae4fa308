#pragma once

#include "document/PageFrame.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <QRectF>

#include <optional>

namespace document {

// A rectangle of a PDF dictionary (/MediaBox, /Rect), its corners put in order; nothing for a
// value that is not four numbers.
std::optional<QRectF> rectangleOf(QPDFObjectHandle box);

// The page `page` as it is shown: its media and crop boxes and its turn, inherited from the page
// tree where the page names none, and its user unit. A page without a usable media box is shown
// as US Letter, as viewers show it.
PageFrame frameOfPage(QPDFObjectHandle page);

} // namespace document
