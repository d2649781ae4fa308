#include "seal/VariationGlyphs.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

namespace {

void put(QByteArray& data, quint32 value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        data.append(char((value >> (8 * i)) & 0xFF));
}

// A character map with one format-14 subtable: U+FE00 lists U+4E00..U+4E02
// as their usual forms, U+E0102 gives 葛 and 辻 glyphs of their own.
QByteArray cmapWithSequences() {
    QByteArray sub;
    put(sub, 14, 2);
    put(sub, 0, 4); // length, filled in below
    put(sub, 2, 4); // two selector records
    put(sub, 0xFE00, 3);
    put(sub, 32, 4); // usual forms at 32
    put(sub, 0, 4);
    put(sub, 0xE0102, 3);
    put(sub, 0, 4);
    put(sub, 40, 4); // own glyphs at 40
    put(sub, 1, 4);  // one range
    put(sub, 0x4E00, 3);
    put(sub, 2, 1);
    put(sub, 2, 4); // two mappings
    put(sub, 0x845B, 3);
    put(sub, 77, 2);
    put(sub, 0x8FBB, 3);
    put(sub, 88, 2);
    QByteArray length;
    put(length, quint32(sub.size()), 4);
    sub.replace(2, 4, length);

    QByteArray cmap;
    put(cmap, 0, 2);
    put(cmap, 2, 2); // two tables: one that is not for sequences, then ours
    put(cmap, 3, 2);
    put(cmap, 1, 2);
    put(cmap, 0, 4);
    put(cmap, 0, 2);
    put(cmap, 5, 2);
    put(cmap, 20, 4);
    return cmap + sub;
}

struct LookupCase {
    char32_t base;
    char32_t selector;
    std::optional<quint32> glyph; // the nominal glyph passed is 5
};

class SequenceGlyph : public testing::TestWithParam<LookupCase> {};

TEST_P(SequenceGlyph, IsTheListedOneOrNone) {
    const VariationGlyphs glyphs(cmapWithSequences());
    EXPECT_EQ(glyphs.glyphFor(GetParam().base, GetParam().selector, 5), GetParam().glyph);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SequenceGlyph,
    testing::Values(LookupCase{0x4E00, 0xFE00, 5}, LookupCase{0x4E02, 0xFE00, 5},
                    LookupCase{0x4E03, 0xFE00, std::nullopt},
                    LookupCase{0x4DFF, 0xFE00, std::nullopt}, LookupCase{0x845B, 0xE0102, 77},
                    LookupCase{0x8FBB, 0xE0102, 88}, LookupCase{0x845C, 0xE0102, std::nullopt},
                    LookupCase{0x845B, 0xFE00, std::nullopt},
                    LookupCase{0x845B, 0xE0103, std::nullopt},
                    LookupCase{0x845B, 0xE0101, std::nullopt}));

TEST(SequenceGlyph, DamagedOrMissingTablesListNothing) {
    const QByteArray whole = cmapWithSequences();
    EXPECT_FALSE(VariationGlyphs(whole).isEmpty());
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const VariationGlyphs glyphs(whole.first(cut));
        EXPECT_EQ(glyphs.glyphFor(0x845B, 0xE0102, 5), std::nullopt) << cut;
    }
    QByteArray other = whole.first(12); // the first table alone
    other[3] = 1;
    EXPECT_TRUE(VariationGlyphs(other).isEmpty());
    EXPECT_TRUE(VariationGlyphs(QByteArray()).isEmpty());
}

} // namespace
