#include "seal/SealGeometry.h"

#include "platform/Rounding.h"

#include <QImage>

int cellHeightFor(qsizetype length)
{
    switch (length) {
    case 1:
        return 90;
    case 2:
        return 70;
    case 3:
        return 50;
    default:
        return 34;
    }
}

InkRows measureInk(const QImage& image)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    InkRows ink;
    bool found = false;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if ((row[x] & 0x00FFFFFFu) != 0x00FFFFFFu) {
                if (!found) {
                    ink.top = y;
                    found = true;
                }
                ink.bottom = y;
                break;
            }
        }
    }
    return ink;
}

SealBox sealBoxFor(qsizetype length, InkRows ink)
{
    SealBox box;
    box.top = ink.top;
    box.bottom = ink.bottom;
    if (length >= 3) {
        box.top = roundHalfEven(box.top * 0.9);
        box.bottom = roundHalfEven(box.bottom * 1.1);
    } else if (length == 2) {
        box.top = roundHalfEven(box.top * 0.85);
        box.bottom = roundHalfEven(box.bottom * 1.1);
    } else if (length == 1) {
        box.top = roundHalfEven(box.top * 0.75);
        box.bottom = roundHalfEven(box.bottom * 1.2);
    }
    const int half = roundHalfEven((box.bottom - box.top) / 2.0);
    box.left = roundHalfEven((SealCentreColumn - half) * 0.9);
    box.right = SealCentreColumn + half;
    return box;
}
