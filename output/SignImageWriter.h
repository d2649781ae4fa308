#pragma once

#include "output/FileWriter.h"
#include "seal/SealStyle.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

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

// Writes `bytes` as the file dir + "/印鑑_" + name + "." + the format's extension (the kind's
// prefix in place of 印鑑 for the other kinds), replacing an existing file, and returns its path,
// which is on disk by then. Throws as writeSignImage does.
QString saveSignFile(const QByteArray& bytes, const QString& dir, const QString& name,
                     ImageFormat format, const WriteFunction& write = {},
                     SealKind kind = SealKind::Mitome);

// Writes picture as dir + "/印鑑_" + name + "." + the lower-case format text, replacing an
// existing file, and returns the path of the file written, which is on disk by then. Returns
// nothing, writing nothing, when formatText is none of "PNG", "JPG" and "BMP". Throws as
// writeSignImage does.
std::optional<QString> saveSignImage(const QImage& picture, const QString& dir, const QString& name,
                                     const QString& formatText, const WriteFunction& write = {});

// Writes picture as dir + "/印鑑_" + name + "." + the lower-case format text, replacing an
// existing file. Returns false, writing nothing, when formatText is none of "PNG", "JPG" and
// "BMP"; true when the file was written. Throws std::runtime_error naming the full path and
// the reason when the file cannot be created or written, a name with a refused character
// included; nothing is written then, and an existing file stays as it was.
bool writeSignImage(const QImage& picture, const QString& dir, const QString& name,
                    const QString& formatText, const WriteFunction& write = {});

} // namespace output
