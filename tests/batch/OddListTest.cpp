// Lists that are no names are told from real name lists of any length: the rule that most lines
// do not look like names, on real lists made of names the name model was
// not made from, and on junk of the kinds picked by mistake.

#include "batch/NameList.h"
#include "tests/batch/HeldOutNames.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using batch::NameList;

namespace {

// Joins the names one per line and ends the text with a newline as well, so the last name is a
// whole line like every other.
QString lines(const QStringList& names) {
    return names.join(QStringLiteral("\n")) + QStringLiteral("\n");
}

// Draws count entries with repeats, each from names and, when second is not empty, followed by a
// space and an entry of second. names must not be empty, since its distribution runs from 0 to its
// size minus 1. The max with 1 keeps the unused second distribution valid, from 0 to 0, when
// second is empty.
QStringList drawn(const QStringList& names, int count, std::mt19937& random,
                  const QStringList& second = {}) {
    std::uniform_int_distribution<qsizetype> pick(0, names.size() - 1);
    std::uniform_int_distribution<qsizetype> pickSecond(0,
                                                        std::max<qsizetype>(second.size(), 1) - 1);
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.push_back(second.isEmpty() ? names[pick(random)]
                                        : names[pick(random)] + u' ' + second[pickSecond(random)]);
    return list;
}

// Looks each character up in the kana string and appends the syllable at the same position of the
// Latin list, then capitalizes the first letter; ヤマダ gives ya, ma, da, so Yamada. A character
// outside the table, such as the long mark or a small kana, adds nothing, and a reading made only
// of those gives an empty string.
QString romaji(const QString& katakana) {
    // Enough of Hepburn for a test: each kana by its row and vowel.
    static const QString kana = QStringLiteral(
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
        "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ");
    static const QStringList latin = QStringLiteral("a i u e o ka ki ku ke ko sa shi su se so ta "
                                                    "chi tsu te to na ni nu ne no ha hi fu he ho "
                                                    "ma mi mu me mo ya yu yo ra ri ru re ro wa n "
                                                    "ga gi gu ge go za ji zu ze zo da ji zu de do "
                                                    "ba bi bu be bo pa pi pu pe po")
                                         .split(u' ');
    QString out;
    for (const QChar c : katakana) {
        const qsizetype at = kana.indexOf(c);
        if (at >= 0)
            out += latin[at];
    }
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

// One list to check: label names it in the printed counts and in failure messages, and text is the
// whole list.
struct Listed {
    const char* label;
    QString text;
};

// Checks that no list is taken for junk and that the odd count times 50 stays within the name
// count. For example, 3000 full names allow at most 60 odd lines, and the one-surname list allows
// none, since 1 × 50 exceeds 1.
TEST(OddLists, RealNameListsOfAnyLengthAreNotAskedAbout) {
    const HeldOutNames& held = heldOutNames();
    ASSERT_GT(held.surnames.size(), 2000);
    // A fixed seed makes every run draw the same full names.
    std::mt19937 random(24);
    QStringList romajiNames;
    for (const QString& reading : held.readings)
        romajiNames.push_back(romaji(reading));
    QStringList halfWidthReadings;
    QStringList hiraganaReadings;
    for (const QString& reading : held.readings) {
        halfWidthReadings.push_back(halfWidth(reading));
        hiraganaReadings.push_back(hiragana(reading));
    }
    QStringList halfWidthGiven;
    for (const QString& reading : held.givenReadings)
        halfWidthGiven.push_back(halfWidth(reading));
    // The surname and katakana lists are read whole, the full names are 3000 draws each, and the
    // romaji full names pair two romaji readings.
    const Listed lists[] = {
        {"surnames", lines(held.surnames)},
        {"full names", lines(drawn(held.surnames, 3000, random, held.givenNames))},
        {"katakana", lines(held.readings)},
        {"hiragana", lines(hiraganaReadings)},
        {"half-width katakana full names",
         lines(drawn(halfWidthReadings, 3000, random, halfWidthGiven))},
        {"romaji", lines(drawn(romajiNames, 3000, random, romajiNames))},
        {"one surname", QStringLiteral("山田\n")},
    };
    for (const Listed& listed : lists) {
        const NameList list(listed.text);
        std::printf("%s: %lld of %lld lines do not look like names\n", listed.label,
                    static_cast<long long>(list.oddCount()),
                    static_cast<long long>(list.nameCount() + list.refusedCount()));
        EXPECT_FALSE(list.looksLikeNoNames())
            << listed.label << ": " << batch::oddLinesText(list).toStdString();
        // Fewer than one line in 50 of real names looks like none.
        EXPECT_LE(list.oddCount() * 50, list.nameCount()) << listed.label;
    }
}

// Checks that each kind of junk is taken for no names and that the report begins with the first
// odd line's number followed by 行目「.
TEST(OddLists, JunkIsAskedAboutWithItsFirstOddLines) {
    const QString source =
        QStringLiteral("#include <stdio.h>\n\nint main(int argc, char** argv) {\n    for (int i = "
                       "0; i < argc; ++i)\n"
                       "        printf(\"%s\\n\", argv[i]);\n    return 0;\n}\n");
    // One header line and 200 rows, 201 lines in all, each row holding a name and its reading
    // among other fields.
    QString csv = QStringLiteral("氏名,フリガナ,部署,電話\n");
    QString urls;
    QString numbers;
    for (int i = 0; i < 200; ++i) {
        csv += QStringLiteral("山田 太郎,ヤマダ タロウ,営業部,03-1234-%1\n").arg(1000 + i);
        urls += QStringLiteral("https://example.com/staff/%1.html\n").arg(i);
        // Six-digit numbers running from 100000 to 100000 + 37 × 199 = 107363.
        numbers += QStringLiteral("%1\n").arg(100000 + 37 * i);
    }
    const Listed junk[] = {
        {"source code", source},
        {"CSV export", csv},
        {"URLs", urls},
        {"numbers", numbers},
        {"a novel's text",
         QStringLiteral(
             "吾輩は猫である。名前はまだ無い。\n"
             "どこで生れたかとんと見当がつかぬ。\n"
             "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。\n"
             "吾輩はここで始めて人間というものを見た。\n"
             "しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。\n")},
        {"punctuation", QStringLiteral("-----\n=====\n*****\n#####\n")},
    };
    for (const Listed& listed : junk) {
        const NameList list(listed.text);
        std::printf("%s: %lld of %lld lines do not look like names\n", listed.label,
                    static_cast<long long>(list.oddCount()),
                    static_cast<long long>(list.nameCount() + list.refusedCount()));
        EXPECT_TRUE(list.looksLikeNoNames()) << listed.label;
        // Asserted rather than expected, so front() below is never reached on an empty list.
        ASSERT_FALSE(list.odd().empty()) << listed.label;
        EXPECT_TRUE(batch::oddLinesText(list).startsWith(
            QStringLiteral("%1 行目「").arg(list.odd().front().line)));
    }
}

} // namespace
