// What looking at lines as names costs: the odd-line check of a 10,000-name list (every line
// scored by the name model as the list is read), and the weighing of a short list's readings,
// clean (山田 and 和田 in EUC-JP, read in every encoding that might hold them) and damaged (石田
// in EUC-JP with a byte lost, every one-byte mend of it tried in each encoding).

#include "batch/CheckCCode.h"
#include "batch/NameList.h"
#include "batch/ShortListReadings.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// 10,000 distinct full names: 100 surnames by 100 given names.
QString tenThousandNames() {
    const QStringList surnames =
        QStringLiteral("佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 山田 佐々木 山口 "
                       "松本 井上 木村 林 斎藤 清水 山崎 森 池田 橋本 阿部 石川 山下 中島 石井 "
                       "小川 前田 岡田 長谷川 藤田 後藤 近藤 村上 遠藤 青木 坂本 福田 太田 西村 "
                       "藤井 金子 岡本 藤原 中野 三浦 原田 中川 松田 竹内 小野 田村 中山 和田 "
                       "石田 森田 上田 原 内田 柴田 酒井 宮崎 横山 高木 安藤 宮本 大野 小島 "
                       "谷口 工藤 今井 高田 丸山 増田 杉山 村田 大塚 小山 平野 河野 上野 野口 "
                       "武田 松井 千葉 岩崎 菅原 木下 久保 佐野 野村 松尾 市川 菊地 杉本 古川 大西")
            .split(u' ');
    const QStringList given =
        QStringLiteral("太郎 次郎 花子 一郎 洋子 健 誠 明美 さくら ゆき 大輔 直樹 恵子 裕子 "
                       "隆 博 浩 修 茂 清 学 進 勇 豊 稔 実 智子 美穂 陽子 京子 和子 幸子 "
                       "真一 健一 正人 雅之 秀樹 浩二 哲也 和也 達也 拓也 翔太 大翔 蓮 悠真 "
                       "陽翔 湊 結衣 陽菜 結菜 美咲 葵 凛 芽依 彩花 美月 莉子 七海 愛 舞 "
                       "綾 優 翼 光 薫 望 渚 司 忍 純 昭 勝 弘 保 武 功 敏 亮 聡 徹 剛 "
                       "淳 潤 仁 智 敦 靖 豪 毅 悟 孝 宏 寛 康 竜 龍 亘 譲 晃")
            .split(u' ');
    QString text;
    for (const QString& surname : surnames.first(100)) {
        for (const QString& name : given.first(100))
            text += surname + u' ' + name + QStringLiteral("\r\n");
    }
    return text;
}

void BM_OddLineCheckOf10000Names(benchmark::State& state) {
    const QString text = tenThousandNames();
    for (auto _ : state) {
        const batch::NameList list(text);
        benchmark::DoNotOptimize(list.oddCount());
        if (list.nameCount() != 10000 || list.oddCount() != 0)
            state.SkipWithError("the names were not all read as names");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_OddLineCheckOf10000Names)->Unit(benchmark::kMillisecond);

// 山田, 和田 in EUC-JP; and 石田 in EUC-JP with its second byte lost.
const std::vector<uint8_t> cleanList{0xBB, 0xB3, 0xC5, 0xC4, 0x0D, 0x0A,
                                     0xCF, 0xC2, 0xC5, 0xC4, 0x0D, 0x0A};
const std::vector<uint8_t> damagedList{0xC0, 0xC5, 0xC4, 0x0D, 0x0A};

void BM_WeighShortList(benchmark::State& state, const std::vector<uint8_t>* bytes) {
    for (auto _ : state) {
        const CheckCCode::ShortListReadings readings(*bytes, false);
        benchmark::DoNotOptimize(readings.readings().size());
    }
}
BENCHMARK_CAPTURE(BM_WeighShortList, clean, &cleanList)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WeighShortList, damaged, &damagedList)->Unit(benchmark::kMicrosecond);

// The whole reading of the same lists, as the loader does it: detection, the readings weighed,
// and the text or the read error.
void BM_DecodeShortList(benchmark::State& state, const std::vector<uint8_t>* bytes) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(
                CheckCCode::DecodeText(bytes->data(), static_cast<qsizetype>(bytes->size())));
        } catch (const std::runtime_error&) {
        }
    }
}
BENCHMARK_CAPTURE(BM_DecodeShortList, clean, &cleanList)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DecodeShortList, damaged, &damagedList)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
