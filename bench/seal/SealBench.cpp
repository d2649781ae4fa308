// Cost of drawing one seal, for names of one, two and five characters.
#include "seal/SealRenderer.h"

#include <benchmark/benchmark.h>

namespace {

void CreateSign(benchmark::State& state, const char* name) {
    SealRenderer renderer;
    const QString text = QString::fromUtf8(name);
    for (auto _ : state) {
        QImage seal = renderer.render(text, false);
        benchmark::DoNotOptimize(seal.constBits());
    }
}

BENCHMARK_CAPTURE(CreateSign, one_character, "森")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CreateSign, two_characters, "山田")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CreateSign, five_characters, "五十嵐二郎")->Unit(benchmark::kMicrosecond);

} // namespace
