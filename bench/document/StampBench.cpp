// Stamping a large document: 400 pages with about 100 kB of content each, 40 MB in all, written
// by the benchmark; and opening one of many pages: 10,000 small pages, once with every object
// listed in a cross-reference stream and once with the pages packed in object streams, where
// every object the cross-reference lists is checked to be where it says. The pages are not drawn:
// the document is read as objects, and the copy is the file's bytes followed by the update. Set
// INKAN_STAMP_BENCH_FILE to a path to keep the document there, e.g. to measure `inkan stamp` on it
// with /usr/bin/time -v.
#include "document/StampDocument.h"
#include "seal/SealRenderer.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

namespace {

constexpr int Pages = 400;
constexpr int FillerPerPage = 100 * 1000;
constexpr int ManyPages = 10000;

const QString& largeDocument() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const char* kept = std::getenv("INKAN_STAMP_BENCH_FILE");
        const QString file =
            kept ? QString::fromLocal8Bit(kept) : dir.filePath(QStringLiteral("large.pdf"));
        std::vector<pdffixtures::Page> pages;
        for (int i = 0; i < Pages; ++i)
            pages.push_back({QRectF(0, 0, 595, 842), std::nullopt, (i % 4) * 90, FillerPerPage});
        testfiles::writeBytes(file, pdffixtures::document(pages, pdffixtures::Xref::Stream));
        return file;
    }();
    return path;
}

// 10,000 small pages, as `xref` lists them.
const QString& manyPages(pdffixtures::Xref xref) {
    static QTemporaryDir dir;
    static std::map<pdffixtures::Xref, QString> paths;
    auto [known, isNew] = paths.try_emplace(xref);
    if (isNew) {
        known->second = dir.filePath(QStringLiteral("many-%1.pdf").arg(int(xref)));
        testfiles::writeBytes(
            known->second, pdffixtures::document(std::vector<pdffixtures::Page>(ManyPages), xref));
    }
    return known->second;
}

document::SealLook seal() {
    SealRenderer renderer;
    return {renderer.drawing(QStringLiteral("山田")), 0xFFFF0000, 12, QStringLiteral("山田")};
}

void BM_OpenLargeDocument(benchmark::State& state) {
    const QString& path = largeDocument();
    for (auto _ : state) {
        const document::StampDocument pdf(path);
        benchmark::DoNotOptimize(pdf.pageCount());
    }
    state.counters["file_MB"] = QFile(path).size() / 1e6;
}

void BM_OpenManyPages(benchmark::State& state) {
    const QString& path = manyPages(static_cast<pdffixtures::Xref>(state.range(0)));
    for (auto _ : state) {
        const document::StampDocument pdf(path);
        benchmark::DoNotOptimize(pdf.pageCount());
    }
    state.counters["pages"] = ManyPages;
}

// Opens the document, stamps `pages` of its pages and writes the copy.
void stamp(benchmark::State& state, int pages) {
    const QString& path = largeDocument();
    const document::SealLook look = seal();
    QTemporaryDir out;
    const QString copy = out.filePath(QStringLiteral("stamped.pdf"));
    qint64 updateBytes = 0;
    for (auto _ : state) {
        const document::StampDocument pdf(path);
        std::vector<document::Stamp> stamps;
        for (int page = 0; page < pages; ++page)
            stamps.push_back({page, {50, 50}});
        const QByteArray update = pdf.update(look, stamps);
        pdf.write(copy, update);
        updateBytes = update.size();
    }
    state.counters["update_kB"] = updateBytes / 1e3;
}

void BM_StampOnePage(benchmark::State& state) {
    stamp(state, 1);
}

void BM_StampEveryPage(benchmark::State& state) {
    stamp(state, Pages);
}

} // namespace

BENCHMARK(BM_OpenLargeDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenManyPages)
    ->Arg(int(pdffixtures::Xref::Stream))
    ->Arg(int(pdffixtures::Xref::ObjectStreams))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampOnePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampEveryPage)->Unit(benchmark::kMillisecond);
