// Short lists (one to three surnames) are where the encodings are hardest to tell apart: a few
// bytes can read as more than one of them. A generated table of such lists, each whole in
// Shift_JIS, EUC-JP and UTF-8, and each UTF-8 one again with one byte damaged.

#include "batch/CheckCCode.h"
#include "batch/StrictConversion.h"
#include "tests/batch/HeldOutNames.h"
#include "tests/batch/TextFixtures.h"

#include <QStringDecoder>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using CheckCCode::DecodeText;
using CheckCCode::LastCodePage;

namespace {

// Surnames as lists hold them: the common ones, a few in one character, a few with characters
// of the second JIS level (嶋, 齋, 濱, 櫻, 槇, 邊), and two in kana.
const QStringList Surnames =
    QStringLiteral(
        "佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 山田 佐々木 山口 松本 井上 木村 林 "
        "斎藤 清水 山崎 森 池田 橋本 阿部 石川 山下 中島 石井 小川 前田 岡田 長谷川 藤田 後藤 近藤 "
        "村上 遠藤 青木 坂本 福田 太田 西村 藤井 金子 岡本 藤原 中野 三浦 原田 中川 松田 竹内 小野 "
        "田村 中山 和田 石田 森田 上田 原 内田 柴田 酒井 宮崎 横山 高木 安藤 宮本 大野 小島 谷口 "
        "工藤 今井 高田 丸山 増田 杉山 村田 大塚 小山 平野 河野 上野 野口 武田 松井 千葉 岩崎 "
        "菅原 木下 久保 佐野 野村 松尾 市川 菊地 杉本 古川 大西 島田 水野 桜井 高野 吉川 山内 "
        "西田 飯田 菅野 服部 太本 石島 二宮 嶋田 齋藤 濱田 櫻井 槇原 渡邊 さとう ヤマダ")
        .split(QLatin1Char(' '));

struct ShortList {
    QStringList names;
    QString text; // the names as lines ended by CR LF
};

// The same few hundred lists on every run: one to three names each, drawn from Surnames.
const std::vector<ShortList>& shortLists() {
    static const std::vector<ShortList> lists = [] {
        std::vector<ShortList> made;
        std::mt19937 random(14);
        std::uniform_int_distribution<int> count(1, 3);
        std::uniform_int_distribution<qsizetype> pick(0, Surnames.size() - 1);
        for (int i = 0; i < 400; ++i) {
            ShortList list;
            for (int n = count(random); n > 0; --n)
                list.names.push_back(Surnames[pick(random)]);
            list.text = list.names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            made.push_back(list);
        }
        return made;
    }();
    return lists;
}

QString decode(const ByteString& bytes) {
    return DecodeText(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string describe(const ShortList& list, const ByteString& bytes) {
    return list.names.join(QLatin1Char(' ')).toStdString() + " [" + hex(bytes) + "]";
}

struct Encoding {
    const char* converter;
    int32_t codePage;
};

TEST(ShortLists, ReadRightInShiftJisEucJpAndUtf8) {
    for (const Encoding encoding :
         {Encoding{"windows-31j", CheckCCode::cpShiftJis}, Encoding{"EUC-JP", CheckCCode::cpEucJp},
          Encoding{"UTF-8", CheckCCode::cpUtf8NoMark}}) {
        SCOPED_TRACE(encoding.converter);
        for (const ShortList& list : shortLists()) {
            const ByteString bytes = encoded(list.text, encoding.converter);
            LastCodePage = -1;
            try {
                EXPECT_EQ(decode(bytes), list.text) << describe(list, bytes);
                EXPECT_EQ(LastCodePage, encoding.codePage) << describe(list, bytes);
            } catch (const std::runtime_error& error) {
                ADD_FAILURE() << describe(list, bytes) << ": " << error.what();
            }
        }
    }
}

// EUC-JP kanji whose two bytes are both C2-CF A1-BF are also well-formed UTF-8 (藤 C6 A3 is "ƣ",
// 藤村 "ƣ¼"): a list of such names is EUC-JP all the same, never UTF-8. Every two-character
// surname of the table in EUC-JP, and every kanji of the first level alone, whose two bytes are
// also two half-width katakana in Shift_JIS: a few of those are read as the half-width name,
// when that is a much likelier name than the kanji (B1 B2, ｱｲ rather than 溢).
TEST(ShortLists, EucJpNamesWhoseBytesAreAlsoUtf8ReadInEucJp) {
    QStringList names;
    for (int lead = 0xB0; lead <= 0xCF; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            QStringDecoder eucJp("EUC-JP", QStringDecoder::Flag::Stateless);
            const QString kanji = eucJp.decode(QByteArrayView(pair, 2));
            if (!eucJp.hasError() && kanji.size() == 1 && kanji != QChar(0xFFFD))
                names.push_back(kanji);
        }
    }
    ASSERT_GT(names.size(), 2900); // the first level's 2,965 kanji
    for (const QString& name : Surnames) {
        if (name.size() == 2)
            names.push_back(name);
    }
    int alsoUtf8 = 0;
    int halfWidth = 0;
    for (const QString& name : names) {
        const QString text = name + QStringLiteral("\r\n");
        const ByteString bytes = encoded(text, "EUC-JP");
        alsoUtf8 += !QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()),
                                       static_cast<qsizetype>(bytes.size()))
                         .contains(QChar(0xFFFD));
        LastCodePage = -1;
        try {
            const QString read = decode(bytes);
            if (name.size() == 1 && LastCodePage == CheckCCode::cpShiftJis) {
                ++halfWidth;
                continue;
            }
            EXPECT_EQ(read, text) << hex(bytes);
            EXPECT_EQ(LastCodePage, CheckCCode::cpEucJp) << hex(bytes);
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << hex(bytes) << ": " << error.what();
        }
    }
    EXPECT_GT(alsoUtf8, 300) << "the table holds the names that are also UTF-8";
    EXPECT_LE(halfWidth * 20, names.size()) << halfWidth << " kanji read as half-width katakana";
}

// Western names keep their UTF-8 reading, their accented letters next to other letters included,
// and so does UTF-8 text beyond those two-byte pairs.
TEST(ShortLists, Utf8WesternNamesStayUtf8) {
    for (const char* text :
         {"Jos\xc3\xa9\r\n", "Zo\xc3\xab\r\nM\xc3\xbcller\r\n", "\xc3\xa9mile\r\n",
          "Ren\xc3\xa9\r\nAnne\r\n", "\xc3\x86r\xc3\xb8\r\n",
          "\xce\x91\xce\xbd\xce\xbd\xce\xb1\r\n", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\r\n",
          "\xc2\xa9 2026 \xe5\xb1\xb1\xe7\x94\xb0\r\n"}) {
        const ByteString bytes = bytesOf(text);
        SCOPED_TRACE(hex(bytes));
        LastCodePage = -1;
        EXPECT_EQ(decode(bytes), QString::fromUtf8(text));
        EXPECT_EQ(LastCodePage, CheckCCode::cpUtf8NoMark);
    }
}

// One byte of a UTF-8 list damaged: changed into another, lost, or one byte too many.
struct Damage {
    enum Kind { Changed, Lost, Added } kind;
    size_t at;
    uint8_t byte;
};

ByteString damaged(ByteString bytes, const Damage& damage) {
    const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(damage.at);
    switch (damage.kind) {
    case Damage::Changed:
        *at = damage.byte;
        break;
    case Damage::Lost:
        bytes.erase(at);
        break;
    case Damage::Added:
        bytes.insert(at, damage.byte);
        break;
    }
    return bytes;
}

// Most damage leaves bytes that no encoding reads, or that read as Shift_JIS or EUC-JP only as the
// garble of UTF-8 does. What is left is damage whose bytes are as well a list someone could have
// written in those encodings (伊藤 with its first byte changed reads 西願陸, all kanji of the
// first level; 森 with its last byte lost reads as one kanji): refusing those would refuse
// names like 石田 in Shift_JIS and 上岡 in EUC-JP, whose bytes are as much like UTF-8.
TEST(ShortLists, Utf8WithOneDamagedByteGivesTheReadErrorAndHardlyEverAnotherEncoding) {
    std::mt19937 random(1414);
    int trials = 0;
    std::vector<std::string> misread;
    for (const ShortList& list : shortLists()) {
        const ByteString bytes = encoded(list.text, "UTF-8");
        // The damage falls on a byte of a name, which is beyond ASCII in every list here.
        std::vector<size_t> nameBytes;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] >= 0x80)
                nameBytes.push_back(i);
        }
        std::uniform_int_distribution<size_t> where(0, nameBytes.size() - 1);
        std::uniform_int_distribution<int> value(0x80, 0xFF);
        for (const Damage::Kind kind : {Damage::Changed, Damage::Lost, Damage::Added}) {
            const Damage damage{kind, nameBytes[where(random)],
                                static_cast<uint8_t>(value(random))};
            const ByteString damagedBytes = damaged(bytes, damage);
            if (damagedBytes == bytes)
                continue;
            ++trials;
            LastCodePage = -1;
            try {
                const QString text = decode(damagedBytes);
                // A changed byte can make another character of UTF-8, which nothing can tell.
                if (LastCodePage != CheckCCode::cpUtf8NoMark)
                    misread.push_back(describe(list, damagedBytes) + " read in " +
                                      std::to_string(LastCodePage) + " as " +
                                      testing::PrintToString(text));
            } catch (const std::runtime_error& error) {
                EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("バイト目")))
                    << "the error says where: " << error.what();
            }
        }
    }
    ASSERT_GT(trials, 1000);
    std::string all;
    for (const std::string& line : misread)
        all += line + "\n";
    EXPECT_LE(misread.size(), static_cast<size_t>(trials / 50))
        << misread.size() << " of " << trials << " damaged lists read in another encoding:\n"
        << all;
}

// One byte damaged in a list of one to three names in Shift_JIS, EUC-JP or UTF-8, such that the
// list no longer reads in its own encoding: the read error, hardly ever the names of another
// encoding (林 with a byte too many in EUC-JP reads ｰﾎﾓ in Shift_JIS; 池田 damaged ÃÓÅcÄ in
// Windows-1252). The names are the common ones above and, apart, surnames the name model was
// not made from.
TEST(ShortLists, DamagedInAnyEncodingGiveTheReadErrorAlmostAlways) {
    struct Pool {
        const char* label;
        QStringList names;
    };
    const Encoding encodings[] = {Encoding{"windows-31j", CheckCCode::cpShiftJis},
                                  Encoding{"EUC-JP", CheckCCode::cpEucJp},
                                  Encoding{"UTF-8", CheckCCode::cpUtf8NoMark}};
    for (const Pool& pool :
         {Pool{"common surnames", Surnames}, Pool{"held-out surnames", heldOutNames().surnames}}) {
        ASSERT_GT(pool.names.size(), 100);
        std::mt19937 random(2109);
        std::uniform_int_distribution<int> count(1, 3);
        std::uniform_int_distribution<qsizetype> pick(0, pool.names.size() - 1);
        std::uniform_int_distribution<int> kind(Damage::Changed, Damage::Added);
        std::uniform_int_distribution<int> value(0x00, 0xFF);
        int trials = 0;
        int silent = 0;
        std::string figures;
        std::string misread;
        for (const Encoding encoding : encodings) {
            int encodingTrials = 0;
            int encodingSilent = 0;
            while (encodingTrials < 600) {
                QStringList names;
                for (int n = count(random); n > 0; --n)
                    names.push_back(pool.names[pick(random)]);
                ByteString bytes;
                try {
                    bytes = encoded(names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                    encoding.converter);
                } catch (const std::runtime_error&) {
                    continue; // a character the encoding does not have
                }
                std::vector<size_t> nameBytes;
                for (size_t i = 0; i < bytes.size(); ++i) {
                    if (bytes[i] >= 0x80)
                        nameBytes.push_back(i);
                }
                std::uniform_int_distribution<size_t> where(0, nameBytes.size() - 1);
                const Damage damage{static_cast<Damage::Kind>(kind(random)),
                                    nameBytes[where(random)], static_cast<uint8_t>(value(random))};
                const ByteString damagedBytes = damaged(bytes, damage);
                if (!CheckCCode::trialRead(encoding.codePage, damagedBytes, 0, false).flaw)
                    continue;
                ++encodingTrials;
                try {
                    const QString text = decode(damagedBytes);
                    ++encodingSilent;
                    misread += encoding.converter + std::string(" ") +
                               describe(ShortList{names, {}}, damagedBytes) + " read as " +
                               testing::PrintToString(text) + "\n";
                } catch (const std::runtime_error& error) {
                    EXPECT_TRUE(
                        QString::fromUtf8(error.what()).contains(QStringLiteral("バイト目")))
                        << "the error says where: " << error.what();
                }
            }
            figures += std::string(" ") + encoding.converter + " " +
                       std::to_string(encodingSilent) + "/" + std::to_string(encodingTrials);
            trials += encodingTrials;
            silent += encodingSilent;
        }
        std::printf("%s: %d of %d damaged lists read silently (%.1f%%):%s\n", pool.label, silent,
                    trials, 100.0 * silent / trials, figures.c_str());
        EXPECT_LE(silent * 200, trials * 3) << pool.label << ":" << figures << "\n" << misread;
    }
}

} // namespace
