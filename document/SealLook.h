#pragma once

#include "seal/SealDrawing.h"
#include "seal/SealRenderer.h"
#include "seal/SealStyle.h"

#include <QPointF>
#include <QRgb>
#include <QSizeF>
#include <QString>

namespace document {

// The seal to stamp: its outlines, its ink, its height on the page and the name it carries.
struct SealLook {
    SealDrawing drawing;
    QRgb ink = 0xFFFF0000;
    double millimetres = 12;
    QString name;

    // Width and height on the page in millimetres, the width in proportion to the seal's box.
    QSizeF size() const {
        const double height = drawing.box.height();
        return height > 0 ? QSizeF(millimetres * drawing.box.width() / height, millimetres)
                          : QSizeF();
    }
};

// The seal of `name` in `style` as it is stamped: its outlines drawn by `renderer`, the style's
// ink, as high as the style makes a vector file. Throws TextDoesNotFit when the name does not fit
// its kind of seal.
SealLook sealLookOf(SealRenderer& renderer, const QString& name, const SealStyle& style);

// One seal on one page: its page (from 0) and its centre in millimetres from the page's top-left
// corner as shown.
struct Stamp {
    int page = 0;
    QPointF centre;
    // The seal may reach off its page, and only its part on the page is drawn: a half of a 契印.
    bool clipped = false;

    bool operator==(const Stamp&) const = default;
};

} // namespace document
