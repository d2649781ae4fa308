// Detection on a 512-byte sample, and loading 50 MB name lists: Japanese surnames in Shift_JIS,
// UTF-8 and EUC-JP, the Shift_JIS list behind a kilobyte of romaji lines, Western names in
// Windows-1252, and a file of line feeds only. The lists are written into a temporary folder when
// first needed. Each load reports its throughput and the process's peak resident memory before the
// first load and after loading; run one load benchmark per process (--benchmark_filter) to see
// that load's own peak. The NameList benchmarks read the same lists as the batch does, name by
// name, and keep no more than the file's bytes.

#include "batch/CheckCCode.h"
#include "batch/NameList.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unicode/ucnv.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr qint64 ListSize = 50'000'000;

const QStringList& surnames() {
    static const QStringList names =
        QStringLiteral(
            "佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 山田 佐々木 山口 松本 井上 "
            "木村 "
            "林 斎藤 清水 山崎 森 池田 橋本 阿部 石川 山下 中島 石井 小川 前田 岡田 長谷川 藤田 "
            "後藤 "
            "近藤 村上 遠藤 青木 坂本 斉藤 福田 太田 西村 藤井 金子 岡本 藤原 三浦 中野 中川 原田 "
            "松田 竹内 小野 田村 中山 和田 石田 森田 上田 原 内田 柴田 酒井 宮崎 横山 高木 安藤 "
            "宮本 "
            "大野 小島 谷口 今井 工藤 高田 増田 丸山 杉山 村田 大塚 新井 小山 平野 藤本 河野 上野 "
            "野口 武田 松井 千葉 岩崎 菅原 木下 久保 佐野 野村 松尾 市川 菊地 杉本 古川 大西 島田 "
            "水野 桜井 高野 渡部 吉川 山内 西田 飯田 菊池 西川 小松 北村 安田 五十嵐 川口 平田 関 "
            "中田 久保田 服部 東 岩田 土屋 川崎 福島 本田 辻 樋口 秋山 田口 永井 山中 中西 吉村 "
            "川上 "
            "石原 大橋 松岡 馬場 浜田 森本 星野 矢野 浅野 大久保 松下 吉岡 小池 野田 荒木 大谷 "
            "内藤 "
            "松浦 熊谷 黒田 尾崎 永田 川村 望月 田辺 松村 荒井 堀 大島 平井 早川 菅野 栗原 西山 "
            "広瀬")
            .split(u' ');
    return names;
}

// About a megabyte of name lines ended by CR LF; the lists repeat it.
QString listChunk() {
    QString chunk;
    while (chunk.size() < 400'000) {
        for (const QString& name : surnames())
            chunk += name + QStringLiteral("\r\n");
    }
    return chunk;
}

// About a megabyte of Western surnames, as a Windows-1252 list holds them.
QString westernChunk() {
    const QStringList names =
        QStringLiteral("Müller Garçon André Søren Ødegaard Núñez Gößmann Françoise Hélène Björk "
                       "Smith Jones Ærøskøbing Ñandú O’Brien Zoë Œuvray Weiß Šimek Renée")
            .split(u' ');
    QString chunk;
    while (chunk.size() < 1'000'000) {
        for (const QString& name : names)
            chunk += name + QStringLiteral("\r\n");
    }
    return chunk;
}

QByteArray encode(const QString& text, const char* converterName) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(converterName, &status),
                                                                 &ucnv_close);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    const int32_t length =
        ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                        reinterpret_cast<const UChar*>(text.constData()),
                        static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error(u_errorName(status));
    bytes.resize(length);
    return bytes;
}

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Writes `head`, then `chunk` again and again until the file holds at least ListSize bytes.
QString writeList(const QString& name, const QByteArray& chunk, const QByteArray& head = {}) {
    const QString path = folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        throw std::runtime_error(file.errorString().toStdString());
    while (file.size() < ListSize) {
        if (file.write(chunk) != chunk.size())
            throw std::runtime_error(file.errorString().toStdString());
    }
    return path;
}

QByteArray toShiftJis(const QString& text) {
    return encode(text, "windows-31j");
}

// A kilobyte of romaji lines, so that the Japanese names start beyond the detection sample.
QByteArray romajiHeader() {
    QByteArray header;
    while (header.size() < 1024)
        header += "Sato\r\nSuzuki\r\nTakahashi\r\n";
    return header;
}

const QString& shiftJisList() {
    static const QString path = writeList(QStringLiteral("shift_jis.txt"), toShiftJis(listChunk()));
    return path;
}

const QString& utf8List() {
    static const QString path = writeList(QStringLiteral("utf8.txt"), listChunk().toUtf8());
    return path;
}

const QString& eucJpList() {
    static const QString path =
        writeList(QStringLiteral("euc_jp.txt"), encode(listChunk(), "EUC-JP"));
    return path;
}

const QString& romajiThenShiftJisList() {
    static const QString path = writeList(QStringLiteral("romaji_then_shift_jis.txt"),
                                          toShiftJis(listChunk()), romajiHeader());
    return path;
}

const QString& windows1252List() {
    static const QString path =
        writeList(QStringLiteral("windows1252.txt"), encode(westernChunk(), "windows-1252"));
    return path;
}

const QString& lineFeedList() {
    static const QString path =
        writeList(QStringLiteral("line_feeds.txt"), QByteArray(1'000'000, '\n'));
    return path;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

void loadList(benchmark::State& state, const QString& path, int32_t expectedCodePage) {
    const qint64 size = QFileInfo(path).size();
    // the peak before the first load of this process
    static const double baseline = peakResidentMegabytes();
    state.counters["peak_before_MB"] = baseline;
    qsizetype characters = 0;
    for (auto _ : state) {
        const QString text = CheckCCode::LoadTextFile(path);
        characters = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    if (CheckCCode::LastCodePage != expectedCodePage)
        state.SkipWithError("unexpected code page");
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["text_MB"] = static_cast<double>(characters) * 2 / 1e6;
    state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_LoadTextFile_ShiftJis(benchmark::State& state) {
    loadList(state, shiftJisList(), 932);
}
void BM_LoadTextFile_Utf8(benchmark::State& state) {
    loadList(state, utf8List(), 65002);
}
void BM_LoadTextFile_EucJp(benchmark::State& state) {
    loadList(state, eucJpList(), 20932);
}
void BM_LoadTextFile_RomajiThenShiftJis(benchmark::State& state) {
    loadList(state, romajiThenShiftJisList(), 932);
}
void BM_LoadTextFile_Windows1252(benchmark::State& state) {
    loadList(state, windows1252List(), 1252);
}
void BM_LoadTextFile_LineFeeds(benchmark::State& state) {
    loadList(state, lineFeedList(), 1252);
}

BENCHMARK(BM_LoadTextFile_ShiftJis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadTextFile_Utf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadTextFile_EucJp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadTextFile_RomajiThenShiftJis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadTextFile_Windows1252)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadTextFile_LineFeeds)->Unit(benchmark::kMillisecond)->UseRealTime();

// A list read as the batch reads it: loaded (its encoding confirmed on all of it, its lines
// counted), then name by name.
void readNames(benchmark::State& state, const QString& path) {
    const qint64 size = QFileInfo(path).size();
    static const double baseline = peakResidentMegabytes();
    state.counters["peak_before_MB"] = baseline;
    qsizetype names = 0;
    for (auto _ : state) {
        const batch::NameList list = batch::loadNameList(path);
        batch::NameList::Reader reader = list.read();
        batch::NameLine line;
        names = 0;
        while (reader.nextName(line))
            ++names;
        benchmark::DoNotOptimize(names);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["names"] = static_cast<double>(names);
    state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_NameList_ShiftJis(benchmark::State& state) {
    readNames(state, shiftJisList());
}
void BM_NameList_Utf8(benchmark::State& state) {
    readNames(state, utf8List());
}
void BM_NameList_LineFeeds(benchmark::State& state) {
    readNames(state, lineFeedList());
}

BENCHMARK(BM_NameList_ShiftJis)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NameList_Utf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NameList_LineFeeds)->Unit(benchmark::kMillisecond)->UseRealTime();

// Samples of 512 bytes: ASCII lines and EUC-JP pairs that both encodings allow are scanned to
// the end; a Shift_JIS list is decided at its first character.
QByteArray sample(int kind) {
    QByteArray bytes;
    switch (kind) {
    case 0:
        while (bytes.size() < 512)
            bytes += "Sato\r\nSuzuki\r\nTakahashi\r\n";
        break;
    case 1:
        while (bytes.size() < 512)
            bytes += "\xBB\xB3\xC5\xC4\r\n\xA4\xA2\xA4\xA4\r\n";
        break;
    default:
        bytes = toShiftJis(listChunk().left(512));
        break;
    }
    return bytes.left(512);
}

void BM_DetectCodePage(benchmark::State& state) {
    const QByteArray bytes = sample(static_cast<int>(state.range(0)));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CheckCCode::DetectCodePage(data, static_cast<int32_t>(bytes.size())));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(state.range(0) == 0   ? "ascii"
                   : state.range(0) == 1 ? "euc_jp_pairs"
                                         : "shift_jis");
}

BENCHMARK(BM_DetectCodePage)->Arg(0)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
