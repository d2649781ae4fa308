/*
 * Times encoding one typical seal as PNG, JPEG and BMP. The seal is drawn once, before the timed
 * loop, so only encoding is measured. Each benchmark passes its encoder to encodeSeal as a lambda.
 */
#include "output/BmpWriter.h"
#include "output/JpegWriter.h"
#include "output/PngWriter.h"
#include "seal/SealRenderer.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// The seal the program makes for 山田: about 100 x 90, white ground, red ink.
QImage typicalSeal() {
    SealRenderer renderer;
    return renderer.render(QStringLiteral("山田"), false);
}

template <typename Encode> void encodeSeal(benchmark::State& state, Encode encode) {
    const QImage seal = typicalSeal();
    qsizetype bytes = 0;
    // The loop keeps only the last file's size, which is reported as the file_bytes counter.
    // DoNotOptimize on the data keeps the encode from being discarded as unused.
    for (auto _ : state) {
        const QByteArray file = encode(seal);
        bytes = file.size();
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_EncodePng(benchmark::State& state) {
    encodeSeal(state, [](const QImage& seal) { return output::encodePng(seal); });
}
void BM_EncodeJpeg(benchmark::State& state) {
    encodeSeal(state, [](const QImage& seal) { return output::encodeJpeg(seal); });
}
void BM_EncodeBmp(benchmark::State& state) {
    encodeSeal(state, [](const QImage& seal) { return output::encodeBmp(seal); });
}

} // namespace

BENCHMARK(BM_EncodePng);
BENCHMARK(BM_EncodeJpeg);
BENCHMARK(BM_EncodeBmp);
