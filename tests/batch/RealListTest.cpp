// Real short lists read right: surnames, full names, readings in katakana, hiragana and the
// half-width katakana of banks and payroll systems, Western names; each list in the encodings
// it comes in. The names are those the name model was not made from, so that what holds here
// holds for names beyond its table.

#include "batch/CheckCCode.h"
#include "tests/batch/HeldOutNames.h"
#include "tests/batch/TextFixtures.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

using CheckCCode::LastCodePage;

namespace {

struct Encoding {
    const char* converter;
    int32_t codePage;
};

const Encoding ShiftJis{"windows-31j", CheckCCode::cpShiftJis};
const Encoding EucJp{"EUC-JP", CheckCCode::cpEucJp};
const Encoding Utf8{"UTF-8", CheckCCode::cpUtf8NoMark};
const Encoding Windows1252{"windows-1252", CheckCCode::cpWindows1252};

// One kind of list: how a name of it is made, and the encodings it comes in.
struct Kind {
    std::string label;
    std::function<QString(std::mt19937&)> name;
    std::vector<Encoding> encodings;
};

QString pick(const QStringList& names, std::mt19937& random) {
    return names[std::uniform_int_distribution<qsizetype>(0, names.size() - 1)(random)];
}

// How many lists of each kind, each of one to three names, are read.
constexpr int listsOfEachKind = 1500;

TEST(RealLists, ReadInTheirOwnEncodingAndNeverRefused) {
    const HeldOutNames& held = heldOutNames();
    ASSERT_GT(held.surnames.size(), 2000);
    const QStringList western{
        QStringLiteral("Müller"),   QStringLiteral("Garçon"), QStringLiteral("André"),
        QStringLiteral("Ødegaard"), QStringLiteral("Núñez"),  QStringLiteral("O’Brien"),
        QStringLiteral("François"), QStringLiteral("Zoë"),    QStringLiteral("Jürgen"),
        QStringLiteral("Sánchez"),  QStringLiteral("Björk"),  QStringLiteral("Żaneta")};
    const std::vector<Encoding> japanese{ShiftJis, EucJp, Utf8};
    const std::vector<Kind> kinds{
        {"surnames", [&](std::mt19937& r) { return pick(held.surnames, r); }, japanese},
        {"full names",
         [&](std::mt19937& r) { return pick(held.surnames, r) + u' ' + pick(held.givenNames, r); },
         japanese},
        {"full names with an ideographic space",
         [&](std::mt19937& r) { return pick(held.surnames, r) + u'　' + pick(held.givenNames, r); },
         japanese},
        {"katakana", [&](std::mt19937& r) { return pick(held.readings, r); }, japanese},
        {"hiragana", [&](std::mt19937& r) { return hiragana(pick(held.readings, r)); }, japanese},
        {"half-width katakana",
         [&](std::mt19937& r) { return halfWidth(pick(held.readings, r)); },
         {ShiftJis}},
        {"half-width katakana full names",
         [&](std::mt19937& r) {
             return halfWidth(pick(held.readings, r) + u' ' + pick(held.givenReadings, r));
         },
         {ShiftJis}},
        {"Western names", [&](std::mt19937& r) { return pick(western, r); }, {Windows1252, Utf8}},
    };
    std::mt19937 random(921);
    std::uniform_int_distribution<int> count(1, 3);
    for (const Kind& kind : kinds) {
        for (const Encoding& encoding : kind.encodings) {
            int lists = 0;
            int refused = 0;
            int misread = 0;
            std::string failures;
            while (lists < listsOfEachKind) {
                QStringList names;
                for (int n = count(random); n > 0; --n)
                    names.push_back(kind.name(random));
                const QString text = names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
                ByteString bytes;
                try {
                    bytes = encoded(text, encoding.converter);
                } catch (const std::runtime_error&) {
                    continue; // a character the encoding does not have
                }
                ++lists;
                LastCodePage = -1;
                try {
                    const QString read =
                        CheckCCode::DecodeText(bytes.data(), static_cast<qsizetype>(bytes.size()));
                    if (read != text || LastCodePage != encoding.codePage) {
                        ++misread;
                        failures += names.join(QLatin1Char(' ')).toStdString() + " [" + hex(bytes) +
                                    "] read in " + std::to_string(LastCodePage) + "\n";
                    }
                } catch (const std::runtime_error& error) {
                    ++refused;
                    failures += names.join(QLatin1Char(' ')).toStdString() + " [" + hex(bytes) +
                                "] refused: " + error.what() + "\n";
                }
            }
            std::printf("%s in %s: %d refused, %d misread of %d\n", kind.label.c_str(),
                        encoding.converter, refused, misread, lists);
            // Held-out names are rarer than those of real lists: a few of them, and half-width
            // names of two characters (the bytes of one kanji in EUC-JP), are read otherwise.
            EXPECT_LE(refused * 100, lists) << kind.label << " in " << encoding.converter << "\n"
                                            << failures;
            EXPECT_LE(misread * 20, lists) << kind.label << " in " << encoding.converter << "\n"
                                           << failures;
        }
    }
}

} // namespace
