// Cost of drawing one seal: names of one, two and five characters, names as
// lists hold them (decomposed, with a variation sequence), names too long
// for the working picture, which are drawn in smaller cells, and a mix of
// the names an office draws, timed per name; and each kind of seal at 90
// pixels and at 18 mm (425 pixels at 600 dpi).
#include "seal/AreaReduction.h"
#include "seal/SealGeometry.h"
#include "seal/SealRenderer.h"

#include <QStringList>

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

// Kanji names of two to five characters, kana, katakana with the long mark and
// small kana, old forms the brush face lacks, one-character and flat names.
const char* const OfficeNames[] = {
    "山田",         "佐藤",       "鈴木",   "高橋",     "田中",     "渡辺",   "伊藤",
    "中村",         "小林",       "佐々木", "長谷川",   "東海林",   "一ノ瀬", "五十嵐",
    "勅使河原",     "五十嵐二郎", "さとう", "いのうえ", "ルーカス", "シュー", "マーティン",
    "チャップリン", "髙橋",       "𠮷田",   "齋藤",     "渡邊",     "國分",   "森",
    "林",           "一",         "二",     "一一",
};

void CreateSignOfficeMix(benchmark::State& state) {
    SealRenderer renderer;
    QStringList names;
    for (const char* name : OfficeNames)
        names.append(QString::fromUtf8(name));
    qsizetype next = 0;
    for (auto _ : state) {
        QImage seal = renderer.render(names[next], false);
        benchmark::DoNotOptimize(seal.constBits());
        next = (next + 1) % names.size();
    }
}

// The office mix drawn at another height: 283 pixels is 12 mm at 600 dpi.
void CreateSignOfficeMixAtHeight(benchmark::State& state) {
    SealRenderer renderer;
    QStringList names;
    for (const char* name : OfficeNames)
        names.append(QString::fromUtf8(name));
    SealStyle style;
    style.height = int(state.range(0));
    qsizetype next = 0;
    for (auto _ : state) {
        QImage seal = renderer.render(names[next], style);
        benchmark::DoNotOptimize(seal.constBits());
        next = (next + 1) % names.size();
    }
}

// One seal of a kind in its own face and rim, `state.range(0)` pixels high: the 認印 and the date
// seal of a surname, the company seals of a company's name. The date is fixed, as a list's run
// fixes it.
void KindSeal(benchmark::State& state, SealKind kind) {
    SealRenderer renderer;
    SealStyle style;
    style.height = int(state.range(0));
    style.design.kind = kind;
    style.design.top = QStringLiteral("受付");
    const bool company = kind == SealKind::Square || kind == SealKind::Round;
    const QString name = company ? QStringLiteral("株式会社山田商事") : QStringLiteral("山田");
    const QDate today(2026, 12, 17);
    const QLocale locale = QLocale::system();
    for (auto _ : state) {
        QImage seal = renderer.render(name, style, today, locale);
        benchmark::DoNotOptimize(seal.constBits());
    }
}

// The last step of a seal alone: the oval's box of the working picture brought down to 90 rows,
// by our area average and, for comparison, by Qt's smooth scaling of the cut-out box.
struct ReductionCase {
    QImage working;
    QRect box;
    QSize target;

    explicit ReductionCase(const char* name) {
        SealRenderer renderer;
        const QImage seal = renderer.render(QString::fromUtf8(name), false);
        working = renderer.workingImage();
        const SealBox& b = renderer.lastBox();
        box = QRect(b.left, b.top, b.width(), b.height());
        target = seal.size();
    }
};

void ReduceByAreaAverage(benchmark::State& state, const char* name) {
    const ReductionCase reduction(name);
    for (auto _ : state) {
        QImage seal = reduceArea(reduction.working, reduction.box, reduction.target);
        benchmark::DoNotOptimize(seal.constBits());
    }
}

void ReduceByQtSmoothScaling(benchmark::State& state, const char* name) {
    const ReductionCase reduction(name);
    for (auto _ : state) {
        QImage seal =
            reduction.working.copy(reduction.box)
                .scaled(reduction.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(seal.constBits());
    }
}

BENCHMARK_CAPTURE(ReduceByAreaAverage, one_character, "森")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReduceByAreaAverage, two_characters, "山田")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReduceByQtSmoothScaling, one_character, "森")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReduceByQtSmoothScaling, two_characters, "山田")->Unit(benchmark::kMicrosecond);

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
// Iterations a multiple of the mix's 32 names, so that every name counts alike.
BENCHMARK(CreateSignOfficeMix)->Unit(benchmark::kMicrosecond)->Iterations(32 * 40);
BENCHMARK(CreateSignOfficeMixAtHeight)
    ->Arg(90)
    ->Arg(283)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(32 * 10);

} // namespace

BENCHMARK_CAPTURE(KindSeal, mitome, SealKind::Mitome)
    ->Arg(90)
    ->Arg(425)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindSeal, date, SealKind::Date)->Arg(90)->Arg(425)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindSeal, square, SealKind::Square)
    ->Arg(90)
    ->Arg(425)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(KindSeal, round, SealKind::Round)
    ->Arg(90)
    ->Arg(425)
    ->Unit(benchmark::kMicrosecond);
