/*
 * Turns a seal into file bytes and saves them. Vector formats are drawn as outlines and encoded at
 * the style's physical height. Picture formats are rendered as pixels and encoded with the style.
 * Saving stages the named file in a folder writer, then commits it.
 */
#include "output/SealFile.h"

#include "output/OutputNames.h"
#include "output/VectorWriter.h"
#include "seal/SealRenderer.h"

namespace output {

QByteArray drawSealFile(SealRenderer& renderer, const QString& name, ImageFormat format,
                        const SealStyle& style, const QDate& today, const QLocale& locale) {
    switch (format) {
    case ImageFormat::Svg:
        return encodeSvg(renderer.drawing(name, style.design, today, locale), style.ink,
                         style.vectorMillimetres(), name);
    case ImageFormat::Pdf:
        return encodePdf(renderer.drawing(name, style.design, today, locale), style.ink,
                         style.vectorMillimetres(), name);
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Bmp:
        break;
    }
    return encodeImage(renderer.render(name, style, today, locale), format, style);
}

QString saveSealFile(const QByteArray& bytes, const QString& dir, const QString& name,
                     ImageFormat format, SealKind kind, const WriteFunction& write) {
    FolderWriter writer(dir, write);
    const QString path = writer.stage(sealFileName(name, extensionOf(format), kind), bytes);
    // The path is returned only after commit() returns, so a commit that throws gives the caller
    // no path.
    writer.commit();
    return path;
}

} // namespace output
