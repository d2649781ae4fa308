#include "batch/SealFileJobs.h"

#include "output/SealFile.h"
#include "seal/SealRenderer.h"

#include <QDate>
#include <QLocale>

#include <memory>

namespace batch {

SealJobFactory sealFileJobs(std::optional<output::ImageFormat> format, const SealStyle& style) {
    // The date and the locale are looked up once for the run, not for every seal: the seals of
    // one run bear one date.
    const QDate today = QDate::currentDate();
    const QLocale locale = QLocale::system();
    return [format, style, today, locale]() -> SealJob {
        auto renderer = std::make_shared<SealRenderer>();
        return [renderer, format, style, today, locale](const QString& name) {
            if (format)
                return output::drawSealFile(*renderer, name, *format, style, today, locale);
            renderer->render(name, style, today, locale);
            return QByteArray();
        };
    };
}

qint64 sealDrawingBytes(std::optional<output::ImageFormat> format, const SealStyle& style) {
    if (format && output::isVectorFormat(*format))
        return 0;
    const qint64 pictureBytes = qint64(style.height) * style.height * 4;
    return 3 * pictureBytes;
}

} // namespace batch
