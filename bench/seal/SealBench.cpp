// Cost of drawing one seal, for names of one, two and five characters.
#include "platform/Fonts.h"
#include "seal/SealRenderer.h"

#include <QGuiApplication>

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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
