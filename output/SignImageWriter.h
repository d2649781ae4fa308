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

// The file extension of a format: "png", "jpg" or "bmp".
QString extensionOf(ImageFormat format);

// The picture as the bytes of a file of that format. Throws std::runtime_error as the
// encoders do.
QByteArray encodeImage(const QImage& picture, ImageFormat format);

// Stages picture in writer as the file "印鑑_" + name + "." + the format's lower-case
// extension, and returns the path it will have once the writer commits. Throws as the encoders
// and FolderWriter::stage do.
QString stageSignImage(FolderWriter& writer, const QImage& picture, const QString& name,
                       ImageFormat format);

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
