#include "batch/SealFileJobs.h"
#include "batch/SealPipeline.h"
#include "output/ImageFormat.h"
#include "platform/Rounding.h"
#include "seal/SealRenderer.h"
#include "seal/TextDoesNotFit.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Names of one to five characters, kana, old forms, names drawn in smaller cells, one too long to
// read at the standard size, and names that draw nothing, more than the workers can hold ahead,
// each twice.
QStringList names() {
    QStringList names;
    for (const char* name :
         {"山田", "佐藤", "森", "五十嵐二郎", "さとう", "マーティン", "髙橋", "𠮷田", "一",
          "\u2800", "寿限無寿限無五劫の擦り切", "寿限無寿限無五劫の擦り切れ", "齋藤", "國分",
          "一ノ瀬", "ルーカス", "渡邊"})
        names.push_back(QString::fromUtf8(name));
    return names + names;
}

// Many workers draw the same seals, byte for byte, as one renderer alone.
TEST(SealFileJobs, WorkersOnManyThreadsDrawWhatOneRendererDraws) {
    const QStringList list = names();
    for (const output::ImageFormat format : {output::ImageFormat::Png, output::ImageFormat::Bmp}) {
        qsizetype read = 0;
        batch::SealPipeline pipeline(
            batch::sealFileJobs(format),
            [&](batch::NameLine& line) {
                if (read == list.size())
                    return false;
                line = {read + 1, list[read]};
                ++read;
                return true;
            },
            4);
        SealRenderer alone;
        batch::DrawnSeal seal;
        qsizetype taken = 0;
        while (pipeline.next(seal)) {
            const QString& name = list[taken++];
            ASSERT_EQ(seal.line.name, name);
            try {
                const QByteArray expected =
                    output::encodeImage(alone.render(name, SealStyle()), format);
                EXPECT_EQ(seal.file(), expected) << name.toStdString();
            } catch (const ZeroDivide&) {
                EXPECT_THROW(seal.file(), ZeroDivide) << name.toStdString();
            } catch (const TextDoesNotFit&) {
                EXPECT_THROW(seal.file(), TextDoesNotFit) << name.toStdString();
            }
        }
        EXPECT_EQ(taken, list.size());
    }
}

TEST(SealFileJobs, WithoutAFormatTheSealIsOnlyDrawn) {
    const batch::SealJob job = batch::sealFileJobs(std::nullopt)();
    EXPECT_TRUE(job(QStringLiteral("山田")).isEmpty());
    EXPECT_THROW(job(QStringLiteral("\u2800")), ZeroDivide);
}

} // namespace
