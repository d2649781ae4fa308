#include "output/SignImageWriter.h"

#include "output/BmpWriter.h"
#include "output/JpegWriter.h"
#include "output/OutputNames.h"
#include "output/PngWriter.h"

namespace output {

std::optional<ImageFormat> imageFormatFor(const QString& formatText) {
    if (formatText == QLatin1String("PNG"))
        return ImageFormat::Png;
    if (formatText == QLatin1String("JPG"))
        return ImageFormat::Jpeg;
    if (formatText == QLatin1String("BMP"))
        return ImageFormat::Bmp;
    return std::nullopt;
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

bool writeSignImage(const QImage& picture, const QString& dir, const QString& name,
                    const QString& formatText, const WriteFunction& write) {
    const std::optional<ImageFormat> format = imageFormatFor(formatText);
    if (!format)
        return false;
    writeFileReplacing(dir, signFileName(name, formatText), encodeImage(picture, *format), write);
    return true;
}

} // namespace output
