#pragma once

#include "seal/SealStyle.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// The formats a seal's file is written in, and the window's list of them.
namespace output {

enum class ImageFormat { Png, Jpeg, Bmp, Svg, Pdf };

// A format of the window's format list: the file's format, and whether the paper is clear.
struct ListFormat {
    ImageFormat format;
    bool alpha = false;
};

// The texts of the window's format list, in its order: "JPG", "PNG", "BMP", "透過PNG" (PNG
// with an alpha channel), "SVG", "PDF".
QStringList listFormatTexts();

// The format that a text of the format list names, compared exactly; any other text names none.
std::optional<ListFormat> listFormatFor(const QString& formatText);

// The file extension of a format: "png", "jpg", "bmp", "svg" or "pdf".
QString extensionOf(ImageFormat format);

// True for the formats drawn as outlines rather than pixels: SVG and PDF.
bool isVectorFormat(ImageFormat format);

// The picture as the bytes of a file of a picture format (PNG, JPEG or BMP), recording the
// style's resolution; a PNG keeps the picture's alpha channel when the style's paper is clear.
// Throws std::runtime_error as the encoders do, and for a vector format.
QByteArray encodeImage(const QImage& picture, ImageFormat format, const SealStyle& style = {});

} // namespace output
