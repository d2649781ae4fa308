// Cost of drawing one seal: names of one, two and five characters, names as
// lists hold them (decomposed, with a variation sequence), and names too long
// for the working picture, which are drawn again in smaller cells until they fit.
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
BENCHMARK_CAPTURE(CreateSign, decomposed, "か\u3099た")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CreateSign, variation_sequence, "葛\U000E0102城")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CreateSign, fifteen_characters, "一二三四五六七八九十壱弐参四五")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CreateSign, thirty_characters,
                  "寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末食う")
    ->Unit(benchmark::kMicrosecond);

} // namespace
