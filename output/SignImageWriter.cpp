/*
 * Maps the format list's texts to formats, extensions and encoders, and saves a signature picture.
 * saveSignImage resolves the text, stages the encoded bytes under the sign file name in a folder
 * writer, then commits. writeSignImage reduces that to a yes or no.
 */
#include "output/SignImageWriter.h"

#include "output/BmpWriter.h"
#include "output/JpegWriter.h"
#include "output/OutputNames.h"
#include "output/PngWriter.h"

namespace output {

// The comparison is exact and case-sensitive, so "png" or "Jpg" names no format.
std::optional<ImageFormat> imageFormatFor(const QString& formatText) {
    if (formatText == QLatin1String("PNG"))
        return ImageFormat::Png;
    if (formatText == QLatin1String("JPG"))
        return ImageFormat::Jpeg;
    if (formatText == QLatin1String("BMP"))
        return ImageFormat::Bmp;
    return std::nullopt;
}

QString extensionOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::Png:
        return QStringLiteral("png");
    case ImageFormat::Jpeg:
        return QStringLiteral("jpg");
    case ImageFormat::Bmp:
        return QStringLiteral("bmp");
    }
    return {};
}

QByteArray encodeImage(const QImage& picture, ImageFormat format) {
    switch (format) {
    case ImageFormat::Png:
        return encodePng(picture);
    case ImageFormat::Jpeg:
        return encodeJpeg(picture);
    case ImageFormat::Bmp:
        return encodeBmp(picture);
    }
    return {};
}

QString stageSignImage(FolderWriter& writer, const QImage& picture, const QString& name,
                       ImageFormat format) {
    // Both arguments are evaluated before stage() is called, so an encoder that throws leaves
    // nothing staged.
    return writer.stage(signFileName(name, extensionOf(format)), encodeImage(picture, format));
}

std::optional<QString> saveSignImage(const QImage& picture, const QString& dir, const QString& name,
                                     const QString& formatText, const WriteFunction& write) {
    const std::optional<ImageFormat> format = imageFormatFor(formatText);
    // An unknown text returns before any FolderWriter is made, so this call never reaches the
    // folder.
    if (!format)
        return std::nullopt;
    FolderWriter writer(dir, write);
    const QString path = stageSignImage(writer, picture, name, *format);
    writer.commit();
    return path;
}

bool writeSignImage(const QImage& picture, const QString& dir, const QString& name,
                    const QString& formatText, const WriteFunction& write) {
    // Write errors still escape as exceptions; only an unknown format text becomes false.
    return saveSignImage(picture, dir, name, formatText, write).has_value();
}

} // namespace output
