/*
 * Keeps the window's format list as one table, so that its texts, their order and the format each
 * names come from the same entries. It also maps each format to its file extension and sends
 * picture formats to their own encoders, where SVG and PDF end in an error.
 */
#include "output/ImageFormat.h"

#include "output/BmpWriter.h"
#include "output/JpegWriter.h"
#include "output/PngWriter.h"

#include <stdexcept>

namespace output {

namespace {

struct ListEntry {
    const char16_t* text;
    ListFormat format;
};

// The table's order is the list's order, and "透過PNG" is the only entry with alpha set.
const ListEntry ListFormats[] = {
    {u"JPG", {ImageFormat::Jpeg}}, {u"PNG", {ImageFormat::Png}},
    {u"BMP", {ImageFormat::Bmp}},  {u"透過PNG", {ImageFormat::Png, true}},
    {u"SVG", {ImageFormat::Svg}},  {u"PDF", {ImageFormat::Pdf}},
};

} // namespace

QStringList listFormatTexts() {
    QStringList texts;
    for (const ListEntry& entry : ListFormats)
        texts.append(QString::fromUtf16(entry.text));
    return texts;
}

// The first entry whose text matches wins, so a text listed twice would map to its earlier format.
std::optional<ListFormat> listFormatFor(const QString& formatText) {
    for (const ListEntry& entry : ListFormats) {
        if (formatText == QString::fromUtf16(entry.text))
            return entry.format;
    }
    return std::nullopt;
}

bool isVectorFormat(ImageFormat format) {
    return format == ImageFormat::Svg || format == ImageFormat::Pdf;
}

QString extensionOf(ImageFormat format) {
    switch (format) {
    case ImageFormat::Png:
        return QStringLiteral("png");
    case ImageFormat::Jpeg:
        return QStringLiteral("jpg");
    case ImageFormat::Bmp:
        return QStringLiteral("bmp");
    case ImageFormat::Svg:
        return QStringLiteral("svg");
    case ImageFormat::Pdf:
        return QStringLiteral("pdf");
    }
    // Reached only by an enum value the switch does not name.
    return {};
}

QByteArray encodeImage(const QImage& picture, ImageFormat format, const SealStyle& style) {
    switch (format) {
    case ImageFormat::Png:
        // Only PNG is given the style's alpha; JPEG and BMP take just the resolution.
        return encodePng(picture, {style.dotsPerInch, style.alpha});
    case ImageFormat::Jpeg:
        return encodeJpeg(picture, style.dotsPerInch);
    case ImageFormat::Bmp:
        return encodeBmp(picture, style.dotsPerInch);
    case ImageFormat::Svg:
    case ImageFormat::Pdf:
        break;
    }
    // Reached for Svg and Pdf, and for any unnamed value.
    throw std::runtime_error("SVG と PDF は画像からは作れません");
}

} // namespace output
