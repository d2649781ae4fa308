#pragma once

#include "output/FileWriter.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace output {

enum class ImageFormat { Png, Jpeg, Bmp };

// The format that a format text names, compared exactly: "PNG", "JPG" or "BMP". Any other
// text names none.
std::optional<ImageFormat> imageFormatFor(const QString& formatText);

// The picture as the bytes of a file of that format. Throws std::runtime_error as the
// encoders do.
QByteArray encodeImage(const QImage& picture, ImageFormat format);

// Writes picture as dir + "/印鑑_" + name + "." + the lower-case format text, replacing an
// existing file. Returns false, writing nothing, when formatText is none of "PNG", "JPG" and
// "BMP"; true when the file was written. Throws std::runtime_error naming the full path and
// the reason when the file cannot be created or written, a name with a refused character
// included; nothing is written then, and an existing file stays as it was.
bool writeSignImage(const QImage& picture, const QString& dir, const QString& name,
                    const QString& formatText, const WriteFunction& write = {});

} // namespace output
