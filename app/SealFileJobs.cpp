#include "app/SealFileJobs.h"

#include "seal/SealRenderer.h"

#include <QDate>
#include <QLocale>

#include <memory>

batch::SealJobFactory sealFileJobs(std::optional<output::ImageFormat> format, bool dateFlg) {
    // The date and the locale are looked up once for the run, not for every seal: the seals of
    // one run bear one date.
    const QDate today = QDate::currentDate();
    const QLocale locale = QLocale::system();
    return [format, dateFlg, today, locale]() -> batch::SealJob {
        auto renderer = std::make_shared<SealRenderer>();
        return [renderer, format, dateFlg, today, locale](const QString& name) {
            const QImage seal = renderer->render(name, dateFlg, today, locale);
            return format ? output::encodeImage(seal, *format) : QByteArray();
        };
    };
}
