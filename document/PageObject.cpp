/*
 * Reads a page's boxes, /Rotate and /UserUnit through qpdf and passes them to pageFrame, which
 * cuts and normalizes them.
 */
#include "document/PageObject.h"

#include <qpdf/QPDFPageObjectHelper.hh>

namespace document {

std::optional<QRectF> rectangleOf(QPDFObjectHandle box) {
    if (!box.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury)).normalized();
}

PageFrame frameOfPage(QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    // A page without a usable /MediaBox is taken as 612 by 792 points.
    const QRectF media =
        rectangleOf(helper.getAttribute("/MediaBox", false)).value_or(QRectF(0, 0, 612, 792));
    QPDFObjectHandle rotate = helper.getAttribute("/Rotate", false);
    // /UserUnit comes from the page alone, not inherited through the tree as the boxes and /Rotate
    // are.
    QPDFObjectHandle unit = page.getKey("/UserUnit");
    // A /Rotate that is not an integer counts as 0.
    return pageFrame(media, rectangleOf(helper.getAttribute("/CropBox", false)),
                     rotate.isInteger() ? rotate.getIntValue() : 0,
                     unit.isNumber() ? std::optional<double>(unit.getNumericValue())
                                     : std::nullopt);
}

} // namespace document
