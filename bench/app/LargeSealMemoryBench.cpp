// Peak memory of a name list drawn and written as seals 4,000, 1,000 and 90 pixels high on 1, 2
// and 8 workers, the worker count set here rather than taken from the machine's cores. Each
// case runs once; its peak is what `/usr/bin/time -v` reports for one case alone, e.g.
//   /usr/bin/time -v bench_large_seals --benchmark_filter='BM_LargeSeals/bmp/workers:2/px:4000/'
// and the figures of the cases are compared with that of one worker at the same size. The
// `unbounded` cases give the pipeline no byte budget, as it was before it had one.
//
// The files are written as the command line writes them (drawn on the workers, taken in the
// list's order and written in groups) into a folder under the working directory.

#include "batch/SealFileBatch.h"
#include "batch/SealFileJobs.h"
#include "batch/SealPipeline.h"
#include "output/ImageFormat.h"
#include "seal/SealStyle.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <limits>

namespace {

// More names than eight workers read ahead, so that every worker has work.
QStringList names() {
    const QString characters = QStringLiteral("佐藤鈴木高橋田中伊渡辺山本村小林加吉");
    QStringList names;
    for (int i = 0; names.size() < 32; ++i)
        names.push_back(QString(characters[i % characters.size()]) +
                        characters[(i * 7 + 3) % characters.size()]);
    return names;
}

void BM_LargeSeals(benchmark::State& state, output::ImageFormat format, bool bounded) {
    const auto workers = static_cast<int>(state.range(0));
    SealStyle style;
    style.height = static_cast<int>(state.range(1));
    const QStringList list = names();
    for (auto _ : state) {
        QTemporaryDir out(QDir::currentPath() + QStringLiteral("/bench-large-XXXXXX"));
        batch::SealFileBatch files(out.path(), format);
        qsizetype next = 0;
        batch::SealPipeline seals(
            batch::sealFileJobs(format, style),
            [&](batch::NameLine& line) {
                if (next == list.size())
                    return false;
                line = {next + 1, list[next]};
                ++next;
                return true;
            },
            workers, bounded ? batch::sealDrawingBytes(format, style) : 0,
            bounded ? batch::SealPipeline::DefaultByteBudget
                    : std::numeric_limits<qint64>::max() / 2);
        batch::DrawnSeal seal;
        while (seals.next(seal))
            files.add(seal.line, seal.file());
        files.finish();
    }
    state.SetItemsProcessed(state.iterations() * list.size());
}

// Every case once, on 1, 2 and 8 workers, at 4,000, 1,000 and 90 pixels.
void largeSealCases(benchmark::internal::Benchmark* cases) {
    cases->ArgNames({"workers", "px"})
        ->ArgsProduct({{1, 2, 8}, {SealStyle::MostHeight, 1000, SealStyle::DefaultHeight}})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_LargeSeals, bmp, output::ImageFormat::Bmp, true)->Apply(largeSealCases);
BENCHMARK_CAPTURE(BM_LargeSeals, png, output::ImageFormat::Png, true)->Apply(largeSealCases);
BENCHMARK_CAPTURE(BM_LargeSeals, bmp_unbounded, output::ImageFormat::Bmp, false)
    ->Apply(largeSealCases);
