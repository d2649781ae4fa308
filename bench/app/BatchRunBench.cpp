// The batch command of the main window (offscreen, boxes recorded) on lists of distinct names
// written as PNG files, against drawing and encoding the same names alone.
//
// The output folder is made under the working directory, so that the files go to the disk the
// build is on: run it from a build folder on a real disk, not on a tmpfs. Each batch run ends
// with every file on disk, as the command promises.
//
// BM_BatchCommand/100000 runs once; its peak memory is what `/usr/bin/time -v` reports for
//   bench_batch_run --benchmark_filter=BM_BatchCommand/100000
// (compare with BM_BatchCommand/10 for the program's own baseline).

#include "app/CommandLine.h"
#include "app/FmCreateSign.h"
#include "app/Startup.h"
#include "batch/SealFileJobs.h"
#include "batch/SealPipeline.h"
#include "output/PngWriter.h"
#include "seal/SealRenderer.h"
#include "tests/support/RecordingDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Fifty characters common in surnames: two of them make 2,500 distinct names, three 125,000.
const QString Characters =
    QStringLiteral("佐藤鈴木高橋田中伊渡辺山本村小林加吉口松井上清水崎森池石川下島前岡長谷"
                   "部野原大西宮坂青福太金三浦竹内");

QStringList distinctNames(int count) {
    const qsizetype k = Characters.size();
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (count <= k * k) {
            names.push_back(QString(Characters[i / k]) + Characters[i % k]);
        } else {
            names.push_back(QString(Characters[i / (k * k) % k]) + Characters[i / k % k] +
                            Characters[i % k]);
        }
    }
    return names;
}

// The files in a folder, counted without holding a list of them (a list of 100,000 would
// outweigh what is measured).
qsizetype filesIn(const QString& dir) {
    qsizetype count = 0;
    for (QDirIterator it(dir, QDir::Files); it.hasNext(); it.next())
        ++count;
    return count;
}

// Reports names per second: a thousand divided by it is the milliseconds per name.
void countNames(benchmark::State& state, const QStringList& names) {
    state.SetItemsProcessed(state.iterations() * names.size());
}

// A home folder under the working directory, with the list file beside it.
struct Workspace {
    QTemporaryDir home{QDir::currentPath() + QStringLiteral("/bench-home-XXXXXX")};
    QString listPath;

    explicit Workspace(const QStringList& names) {
        if (!home.isValid())
            throw std::runtime_error("cannot make a folder in the working directory");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
        listPath = home.filePath(QStringLiteral("list.txt"));
        QFile list(listPath);
        if (!list.open(QIODevice::WriteOnly) ||
            list.write(names.join(QStringLiteral("\r\n")).toUtf8()) < 0)
            throw std::runtime_error("cannot write the list");
    }

    QString outputFolder() const { return home.path() + QStringLiteral("/Desktop/印鑑画像"); }
};

void BM_RenderAndEncode(benchmark::State& state) {
    const QStringList names = distinctNames(static_cast<int>(state.range(0)));
    SealRenderer renderer;
    for (auto _ : state) {
        for (const QString& name : names) {
            const QByteArray file = output::encodePng(renderer.render(name, false));
            benchmark::DoNotOptimize(file.constData());
        }
    }
    countNames(state, names);
}

// The same, drawn and encoded by `state.range(1)` workers of their own, taken in the list's
// order; each run starts its workers afresh, so their start and the shaping of the characters
// are counted.
void BM_RenderAndEncodeOnWorkers(benchmark::State& state) {
    const QStringList names = distinctNames(static_cast<int>(state.range(0)));
    const auto workers = static_cast<int>(state.range(1));
    for (auto _ : state) {
        qsizetype next = 0;
        batch::SealPipeline pipeline(
            batch::sealFileJobs(output::ImageFormat::Png),
            [&](batch::NameLine& line) {
                if (next == names.size())
                    return false;
                line = {next + 1, names[next]};
                ++next;
                return true;
            },
            workers);
        batch::DrawnSeal seal;
        while (pipeline.next(seal))
            benchmark::DoNotOptimize(seal.bytes.constData());
    }
    countNames(state, names);
}

void BM_BatchCommand(benchmark::State& state) {
    const QStringList names = distinctNames(static_cast<int>(state.range(0)));
    Workspace workspace(names);
    RecordingDialogs dialogs;
    const auto form = createWindows(dialogs);
    form->show();
    form->cmbExt->setCurrentIndex(form->cmbExt->findText(QStringLiteral("PNG")));

    for (auto _ : state) {
        dialogs.queueOpenFileAnswer(workspace.listPath);
        form->plbCreateFromFileClick(nullptr);

        state.PauseTiming();
        if (filesIn(workspace.outputFolder()) != names.size() ||
            dialogs.entries().back().kind != RecordingDialogs::Kind::Information) {
            state.SkipWithError("the batch did not write every name");
            break;
        }
        dialogs.clear();
        QDir(workspace.outputFolder()).removeRecursively();
        state.ResumeTiming();
    }
    countNames(state, names);
}

// The command-line mode on the same list, in this process (the start-up of a process of its own
// is not counted here; time `inkan --list` as a whole for that), with `options` added: the
// default 90-pixel PNG, seals for print (12 mm at 600 dpi: 283 pixels), or vector seals.
void BM_CommandLine(benchmark::State& state, const QStringList& options) {
    const QStringList names = distinctNames(static_cast<int>(state.range(0)));
    Workspace workspace(names);
    const QString out = workspace.home.filePath(QStringLiteral("out"));
    std::FILE* null = std::fopen("/dev/null", "w");
    commandline::Streams streams{null, null, false};
    for (auto _ : state) {
        const int status = commandline::run(
            QStringList{QStringLiteral("--list"), workspace.listPath, QStringLiteral("-o"), out} +
                options,
            streams);
        state.PauseTiming();
        if (status != commandline::Success || filesIn(out) != names.size()) {
            state.SkipWithError("the command did not write every name");
            break;
        }
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
    std::fclose(null);
    countNames(state, names);
}

} // namespace

BENCHMARK_CAPTURE(BM_CommandLine, png_90px, QStringList{})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CommandLine, png_size_12mm, QStringList{QStringLiteral("--size=12")})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CommandLine, png_size_12mm_alpha,
                  QStringList{QStringLiteral("--size=12"), QStringLiteral("--alpha")})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CommandLine, svg, QStringList{QStringLiteral("--format=svg")})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_CommandLine, pdf, QStringList{QStringLiteral("--format=pdf")})
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_RenderAndEncode)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RenderAndEncodeOnWorkers)
    ->Args({1000, 1})
    ->Args({1000, 2})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_BatchCommand)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_BatchCommand)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BatchCommand)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
