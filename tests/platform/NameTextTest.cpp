/*
 * Tests the helpers that clean up, split and judge the text of a name, through parameterized
 * suites of hand-picked code points. Inputs are built with codes() so that lone surrogates and
 * characters outside the basic plane can be written exactly, and hex() prints a result as UTF-16
 * units when a comparison fails. Normalization composes marks, drops unpaired surrogates and turns
 * a compatibility ideograph into its base plus a variation selector, while compatibilityIdeograph
 * looks that mapping up the other way. The character cases expect one piece per character a user
 * sees, and nameLength to equal the number of pieces.
 */
#include "platform/NameText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a string from code points, so that lone surrogates can be written.
QString codes(std::initializer_list<char32_t> points) {
    // A code point above 0xFFFF becomes a high and low surrogate pair; any other value goes in as
    // one UTF-16 unit, including a surrogate value. For example, 0xE0102 gives DB40 DD02, while
    // 0xD842 stays a single lone unit.
    QString text;
    for (const char32_t code : points) {
        if (QChar::requiresSurrogates(code))
            text.append(QChar(QChar::highSurrogate(code))).append(QChar(QChar::lowSurrogate(code)));
        else
            text.append(QChar(char16_t(code)));
    }
    return text;
}

// Writes each UTF-16 unit in lowercase hex followed by a space. For example, "かが" gives "304b 304c
// ", so a failure shows exactly which units came out.
std::string hex(const QString& text) {
    std::string out;
    for (const QChar c : text)
        out += QString::number(c.unicode(), 16).toStdString() + ' ';
    return out;
}

struct NormalCase {
    const char* what;
    QString name;
    QString normal;
};

class NormalizedName : public testing::TestWithParam<NormalCase> {};

// One case checks both the output and that the output is its own normal form.
TEST_P(NormalizedName, GivesTheComposedFormWithoutLoneSurrogates) {
    const QString normal = normalizedName(GetParam().name);
    EXPECT_EQ(normal, GetParam().normal) << GetParam().what << ": " << hex(normal);
    // Normalizing the result a second time must give it back unchanged.
    EXPECT_EQ(normalizedName(normal), normal) << GetParam().what << ": not stable";
}

// か followed by the voiced mark 0x3099 composes to 0x304C. A lone surrogate is dropped wherever it
// stands, including a low unit followed by a high one, which is not a pair. The variation sequence
// with 0xE0102 is kept. Compatibility ideographs such as 0xFA19 become base 0x795E plus selector
// 0xFE00, not the bare base. 0xFA11 stays because, by its label, it is a unified ideograph.
INSTANTIATE_TEST_SUITE_P(
    Names, NormalizedName,
    testing::Values(
        NormalCase{"composed name kept", QStringLiteral("山田"), QStringLiteral("山田")},
        NormalCase{"decomposed ga", codes({0x304B, 0x3099}), codes({0x304C})},
        NormalCase{"decomposed inside a name", codes({0x304B, 0x304B, 0x3099, 0x307F}),
                   QStringLiteral("かがみ")},
        NormalCase{"Latin accent", codes({'A', 'n', 'd', 'r', 'e', 0x0301}),
                   QStringLiteral("André")},
        NormalCase{"surrogate pair kept", QStringLiteral("𠮷田"), QStringLiteral("𠮷田")},
        NormalCase{"lone high surrogate left out", codes({0x7530, 0xD842, 0x4E2D}),
                   QStringLiteral("田中")},
        NormalCase{"lone low surrogate left out", codes({0xDFB7, 0x7530}), QStringLiteral("田")},
        NormalCase{"pair in the wrong order left out", codes({0x4E0A, 0xDFB7, 0xD842}),
                   QStringLiteral("上")},
        NormalCase{"only a lone surrogate", codes({0xD842}), QString()},
        NormalCase{"variation sequence kept", codes({0x845B, 0xE0102, 0x57CE}),
                   codes({0x845B, 0xE0102, 0x57CE})},
        NormalCase{"compatibility ideograph keeps its form", codes({0xFA19, 0x7530}),
                   codes({0x795E, 0xFE00, 0x7530})},
        NormalCase{"second compatibility ideograph of a character", codes({0xFA96}),
                   codes({0x6BBA, 0xFE01})},
        NormalCase{"compatibility ideograph outside the basic plane", codes({0x2F8F5}),
                   codes({0x6BBA, 0xFE02})},
        NormalCase{"unified ideograph in the compatibility block kept", codes({0xFA11, 0x5C71}),
                   codes({0xFA11, 0x5C71})},
        NormalCase{"empty", QString(), QString()}));

// An expected ideograph of 0 means the base and selector name no compatibility ideograph.
struct VariantCase {
    char32_t base;
    char32_t selector;
    char32_t ideograph;
};

class CompatibilityIdeograph : public testing::TestWithParam<VariantCase> {};

TEST_P(CompatibilityIdeograph, IsFoundFromItsSequence) {
    EXPECT_EQ(compatibilityIdeograph(GetParam().base, GetParam().selector), GetParam().ideograph);
}

// 0x795E with 0xFE00 gives 0xFA19, but with 0xFE01 gives 0, so only exact pairs match. 0x845B with
// 0xE0102 gives 0 as well. 0x349E gives 0x2F80C, which is outside the basic plane, so every field
// is char32_t.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CompatibilityIdeograph,
    testing::Values(VariantCase{0x795E, 0xFE00, 0xFA19}, VariantCase{0x585A, 0xFE00, 0xFA10},
                    VariantCase{0x6BBA, 0xFE01, 0xFA96}, VariantCase{0x349E, 0xFE00, 0x2F80C},
                    VariantCase{0x795E, 0xFE01, 0}, VariantCase{0x845B, 0xE0102, 0},
                    VariantCase{0x7530, 0xFE00, 0}));

struct CharactersCase {
    const char* what;
    QString name;
    QStringList characters;
};

class NameCharacters : public testing::TestWithParam<CharactersCase> {};

TEST_P(NameCharacters, AreWhatAUserSeesAsOne) {
    const QStringList characters = nameCharacters(GetParam().name);
    EXPECT_EQ(characters, GetParam().characters) << GetParam().what;
    // nameLength must equal the number of pieces nameCharacters returns, in every case.
    EXPECT_EQ(nameLength(GetParam().name), GetParam().characters.size()) << GetParam().what;
}

// Input is split as given, not normalized first. か plus 0x3099 stays two code points in one piece,
// and か plus 0x309A, which has no composed form, is one piece too. A ZWJ family, a flag pair and
// an emoji with a skin-tone modifier each count as one.
INSTANTIATE_TEST_SUITE_P(
    Names, NameCharacters,
    testing::Values(
        CharactersCase{
            "plain", QStringLiteral("山田"), {QStringLiteral("山"), QStringLiteral("田")}},
        CharactersCase{
            "surrogate pair", QStringLiteral("𠮷田"), {QStringLiteral("𠮷"), QStringLiteral("田")}},
        CharactersCase{"base and combining mark",
                       codes({0x304B, 0x3099, 0x305F}),
                       {codes({0x304B, 0x3099}), QStringLiteral("た")}},
        CharactersCase{
            "mark without a composed form", codes({0x304B, 0x309A}), {codes({0x304B, 0x309A})}},
        CharactersCase{"ideographic variation sequence",
                       codes({0x845B, 0xE0102, 0x57CE}),
                       {codes({0x845B, 0xE0102}), QStringLiteral("城")}},
        CharactersCase{"emoji ZWJ sequence",
                       codes({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467, 'x'}),
                       {codes({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467}), QStringLiteral("x")}},
        CharactersCase{"flag", codes({0x1F1EF, 0x1F1F5}), {codes({0x1F1EF, 0x1F1F5})}},
        CharactersCase{
            "emoji with skin tone", codes({0x1F44D, 0x1F3FD}), {codes({0x1F44D, 0x1F3FD})}},
        CharactersCase{"three emoji",
                       QStringLiteral("😀😀😀"),
                       {QStringLiteral("😀"), QStringLiteral("😀"), QStringLiteral("😀")}},
        CharactersCase{"empty", QString(), {}}));

struct BlankCase {
    const char* what;
    QString name;
    bool blank;
};

class BlankName : public testing::TestWithParam<BlankCase> {};

TEST_P(BlankName, IsEmptyOrOnlyBlanks) {
    EXPECT_EQ(isBlankName(GetParam().name), GetParam().blank) << GetParam().what;
}

// Blank means nothing visible: a space of any width, a tab, a zero-width space, a word joiner, a
// byte-order mark, a lone surrogate or a selector alone. A lone combining mark, an underscore or
// any real character makes the name not blank.
INSTANTIATE_TEST_SUITE_P(
    Names, BlankName,
    testing::Values(BlankCase{"empty", QString(), true},
                    BlankCase{"space", QStringLiteral(" "), true},
                    BlankCase{"tab", QStringLiteral("\t"), true},
                    BlankCase{"ideographic spaces", QStringLiteral("　　"), true},
                    BlankCase{"no-break and em spaces", codes({0x00A0, 0x2003}), true},
                    BlankCase{"zero-width space", codes({0x200B}), true},
                    BlankCase{"word joiner", codes({0x2060}), true},
                    BlankCase{"byte-order mark", codes({0xFEFF}), true},
                    BlankCase{"mixed blanks", codes({' ', 0x3000, 0x200B, '\t', 0x2060}), true},
                    BlankCase{"lone surrogate", codes({0xD842, ' '}), true},
                    BlankCase{"variation selector alone", codes({0xE0102}), true},
                    BlankCase{"name", QStringLiteral("田"), false},
                    BlankCase{"name between spaces", QStringLiteral(" 田　"), false},
                    BlankCase{"name after a zero-width space", codes({0x200B, 0x7530}), false},
                    BlankCase{"combining mark alone", codes({0x3099}), false},
                    BlankCase{"underscore", QStringLiteral("_"), false},
                    BlankCase{"emoji", QStringLiteral("😀"), false}));

struct IgnorableCase {
    char32_t code;
    bool ignorable;
};

class IgnorableCharacter : public testing::TestWithParam<IgnorableCase> {};

TEST_P(IgnorableCharacter, ShowsNothingOnItsOwn) {
    // The code point is printed in hex on failure.
    EXPECT_EQ(isIgnorableCharacter(GetParam().code), GetParam().ignorable)
        << std::hex << uint(GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Codes, IgnorableCharacter,
                         testing::Values(IgnorableCase{0x00AC, false}, IgnorableCase{0x00AD, true},
                                         IgnorableCase{0x200B, true}, IgnorableCase{0x200D, true},
                                         IgnorableCase{0x200F, true}, IgnorableCase{0x2010, false},
                                         IgnorableCase{0x202E, true}, IgnorableCase{0x206F, true},
                                         IgnorableCase{0x2070, false}, IgnorableCase{0x3000, false},
                                         IgnorableCase{0x3099, false}, IgnorableCase{0xFE00, true},
                                         IgnorableCase{0xFE0F, true}, IgnorableCase{0xFE10, false},
                                         IgnorableCase{0xFEFF, true}, IgnorableCase{0x1F468, false},
                                         IgnorableCase{0xE0102, true}, IgnorableCase{0xE0FFF, true},
                                         IgnorableCase{0xE1000, false}, IgnorableCase{' ', false}));

} // namespace
