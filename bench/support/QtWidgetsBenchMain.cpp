// Google Benchmark entry point for benchmarks that drive windows: a QApplication on the
// offscreen platform, with the font substitutions.
#include "platform/Fonts.h"
#include "platform/MemoryTuning.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    keepSealBuffers();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", "/tmp");
    QApplication application(argc, argv);
    installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
