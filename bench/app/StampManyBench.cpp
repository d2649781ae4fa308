// Many documents stamped in one call, as inkan stamp --name does it: one-page documents written
// by the benchmark, the seal drawn once, the documents on every core. Compare with one call per
// document, which pays the program's start, the fonts and the seal each time: in the README.
#include "app/StampRunner.h"
#include "seal/SealRenderer.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_StampManyDocuments(benchmark::State& state) {
    const int count = int(state.range(0));
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    commandline::StampOptions options;
    options.force = true;
    const QByteArray document = pdffixtures::document({{}}, pdffixtures::Xref::Table);
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("d%1.pdf").arg(i));
        testfiles::writeBytes(path, document);
        options.documents.push_back(path);
    }
    SealRenderer renderer;
    const document::SealLook look = document::sealLookOf(renderer, QStringLiteral("山田"), {});
    int failures = 0;
    for (auto _ : state)
        failures += commandline::stampDocuments(
            options, dir.filePath(QStringLiteral("out")), look, nullptr, [](const QString&) {},
            [](const QString&, const QString&) {}, {});
    state.counters["documents"] = count;
    state.counters["failures"] = failures;
    state.counters["per_document"] =
        benchmark::Counter(double(count) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_StampManyDocuments)->Arg(120)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
