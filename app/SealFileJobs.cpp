#include "app/SealFileJobs.h"

#include "seal/SealRenderer.h"

#include <memory>

batch::SealJobFactory sealFileJobs(std::optional<output::ImageFormat> format, bool dateFlg) {
    return [format, dateFlg]() -> batch::SealJob {
        auto renderer = std::make_shared<SealRenderer>();
        return [renderer, format, dateFlg](const QString& name) {
            const QImage seal = renderer->render(name, dateFlg);
            return format ? output::encodeImage(seal, *format) : QByteArray();
        };
    };
}
