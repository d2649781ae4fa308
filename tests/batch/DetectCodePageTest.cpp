/*
 * Exercises CheckCCode::DetectCodePage, which judges a byte buffer and returns a code-page value,
 * also storing it in CheckCCode::LastCodePage. Every case goes through detect(), which copies the
 * bytes into a GuardedBuffer so that a read past the length or any write fails the test.
 * Parameterised suites pin byte-order marks, escape sequences, control bytes, sample surnames in
 * several encodings, the positions near the buffer's end that the scan still examines, and a check
 * on the shape of the first non-ASCII character. scanRowCases() turns a table of byte-range rules
 * into further cases. The last tests cover empty and negative lengths, and feed many short and
 * random buffers, asserting only that the result is one of ten values.
 */
#include "batch/CheckCCode.h"
#include "tests/batch/GuardedBuffer.h"
#include "tests/batch/TextFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <random>

using CheckCCode::DetectCodePage;
using CheckCCode::LastCodePage;

namespace {

// Every detection in these tests reads from a read-only buffer that ends at a page without
// access, so reading past the length or writing into the buffer fails the test.
int32_t detect(const ByteString& bytes) {
    const GuardedBuffer buffer(bytes);
    return DetectCodePage(buffer.data(), buffer.size());
}

struct DetectionCase {
    std::string name;
    ByteString bytes;
    int32_t expected;
};

// Lets a failing case print its name and its bytes in hex.
std::ostream& operator<<(std::ostream& out, const DetectionCase& c) {
    return out << c.name << " [" << hex(c.bytes) << "]";
}

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, GivesCodePageAndRecordsIt) {
    const DetectionCase& c = GetParam();
    // -7 is not among the values detection gives, so the second check proves that this call stored
    // its verdict rather than one left over from an earlier case.
    LastCodePage = -7;
    EXPECT_EQ(detect(c.bytes), c.expected);
    EXPECT_EQ(LastCodePage, c.expected);
}

const ByteString A{0x41}; // an ASCII letter, which the scan passes over

// A mark counts only when at least one byte follows it: FF FE alone gives 1252, but FF FE 41 gives
// 1200. A mark that is not at the start is read byte by byte instead, and its FF there gives 0.
INSTANTIATE_TEST_SUITE_P(
    Marks, Detection,
    testing::Values(
        DetectionCase{"utf16le_mark_alone", {0xFF, 0xFE}, 1252},
        DetectionCase{"utf16le_mark_and_one_byte", {0xFF, 0xFE, 0x41}, 1200},
        DetectionCase{"utf16le_mark_and_text", concat({{0xFF, 0xFE}, Surnames::utf16Le()}), 1200},
        DetectionCase{"utf16be_mark_alone", {0xFE, 0xFF}, 1252},
        DetectionCase{"utf16be_mark_and_one_byte", {0xFE, 0xFF, 0x41}, 1201},
        DetectionCase{"utf16be_mark_and_text", concat({{0xFE, 0xFF}, Surnames::utf16Be()}), 1201},
        DetectionCase{"utf8_mark_alone", {0xEF, 0xBB, 0xBF}, 2},
        DetectionCase{"utf8_mark_and_one_byte", {0xEF, 0xBB, 0xBF, 0x41}, 65001},
        DetectionCase{"utf8_mark_and_nul", {0xEF, 0xBB, 0xBF, 0x00}, 65001},
        DetectionCase{"utf8_mark_and_text", concat({{0xEF, 0xBB, 0xBF}, Surnames::utf8()}), 65001},
        DetectionCase{"single_ff", {0xFF}, 1252},
        DetectionCase{"mark_not_at_start", {0x41, 0xFF, 0xFE, 0x41}, 0}),
    paramName<DetectionCase>);

// Positions up to n-3 are examined, and those after are not. In 41 82 A0 41 (n=4) the lead byte
// sits at index 1 = n-3 and gives 932, but with five letters before 82 A0 (n=7) it sits at n-2 and
// gives 1252. A UTF-8 shape is judged at n-5 but not at n-4.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Detection,
    testing::Values(
        DetectionCase{"one_lead_byte", {0x82}, 1252},
        DetectionCase{"two_byte_pair", {0x82, 0xA0}, 1252},
        DetectionCase{"lead_at_n_minus_3", {0x41, 0x82, 0xA0, 0x41}, 932},
        DetectionCase{"lead_at_n_minus_2", concat({repeated(0x41, 5), {0x82, 0xA0}}), 1252},
        DetectionCase{"lead_at_n_minus_1", {0x41, 0x41, 0x82}, 1252},
        DetectionCase{"control_at_n_minus_3", {0x41, 0x07, 0x41, 0x41}, 0},
        DetectionCase{"control_at_n_minus_2", {0x41, 0x41, 0x41, 0x07, 0x41}, 1252},
        DetectionCase{"escape_at_n_minus_3", {0x41, 0x1B, 0x24, 0x42}, 50220},
        DetectionCase{"escape_at_n_minus_2", {0x41, 0x41, 0x41, 0x1B, 0x24}, 1252},
        DetectionCase{"utf8_shape_at_n_minus_5",
                      concat({repeated(0x41, 3), {0xE5, 0xB1, 0xB1}, repeated(0x41, 2)}), 65002},
        DetectionCase{"utf8_shape_at_n_minus_4", concat({repeated(0x41, 4), {0xE5, 0xB1, 0xB1}, A}),
                      2},
        DetectionCase{"ascii_only", bytesOf("Sato\r\nSuzuki\r\n"), 1252}),
    paramName<DetectionCase>);

// Only ESC $ B and ESC $ @ give 50220; other final bytes, and ESC (, let the scan go on to 1252.
// The first byte that ends the scan decides, so 82 A0 before ESC $ B gives 932.
INSTANTIATE_TEST_SUITE_P(
    Escapes, Detection,
    testing::Values(
        DetectionCase{"esc_dollar_b", {0x1B, 0x24, 0x42}, 50220},
        DetectionCase{"esc_dollar_at", {0x1B, 0x24, 0x40}, 50220},
        DetectionCase{"esc_dollar_a", {0x1B, 0x24, 0x41}, 1252},
        DetectionCase{"esc_dollar_question", {0x1B, 0x24, 0x3F}, 1252},
        DetectionCase{"esc_dollar_c", {0x1B, 0x24, 0x43}, 1252},
        DetectionCase{"esc_paren_b", {0x1B, 0x28, 0x42}, 1252},
        DetectionCase{"esc_paren_i", {0x1B, 0x28, 0x49}, 1252},
        // ESC $ and the byte after it are passed over together, a byte of any other escape too
        DetectionCase{"esc_dollar_skips_third_byte", {0x1B, 0x24, 0x07, 0x41, 0x41}, 1252},
        DetectionCase{"esc_dollar_moves_on_by_three", {0x1B, 0x24, 0x41, 0x07, 0x41, 0x41}, 0},
        DetectionCase{"esc_skips_second_byte", {0x1B, 0x07, 0x41, 0x41}, 1252},
        DetectionCase{"esc_moves_on_by_two", {0x1B, 0x28, 0x07, 0x41, 0x41}, 0},
        DetectionCase{"esc_dollar_b_after_pairs", {0xBB, 0xB3, 0x1B, 0x24, 0x42}, 50220},
        DetectionCase{"esc_dollar_b_after_shift_jis", {0x82, 0xA0, 0x1B, 0x24, 0x42}, 932},
        DetectionCase{"surnames_iso2022jp", Surnames::iso2022Jp(), 50220}),
    paramName<DetectionCase>);

// BEL, NUL and FF end the scan with 0, while backspace, tab, CR and LF pass. UTF-16 text without a
// mark holds NUL bytes and so gives 0.
INSTANTIATE_TEST_SUITE_P(
    ControlBytes, Detection,
    testing::Values(DetectionCase{"bel_in_text", {0x41, 0x41, 0x07, 0x41, 0x41}, 0},
                    DetectionCase{"backspace_in_text", {0x41, 0x41, 0x08, 0x41, 0x41}, 1252},
                    DetectionCase{"nul_first", {0x00, 0x41, 0x41}, 0},
                    DetectionCase{"ff_in_text", {0x41, 0xFF, 0x41, 0x41}, 0},
                    DetectionCase{"tab_and_breaks", bytesOf("a\tb\r\nc\n"), 1252},
                    DetectionCase{"utf16le_without_mark", bytesOf({'A', 0, 'B', 0, 'C', 0}), 0},
                    DetectionCase{"utf16be_without_mark", bytesOf({0, 'A', 0, 'B'}), 0},
                    DetectionCase{"control_after_shift_jis", {0x82, 0xA0, 0x07, 0x41}, 932},
                    DetectionCase{"control_after_pair_of_both", {0xBB, 0xB3, 0x07, 0x41, 0x41}, 0}),
    paramName<DetectionCase>);

// UTF-8 surnames give 65002 without a mark and 65001 with one. Pairs with both bytes in A1–DF only
// give 2 and let the scan go on, so 山田 in EUC-JP gives 2, not 20932. B1 41 gives 1252 because with
// n=2 no position is examined, while B1 41 41 lets B1 be examined and gives 932.
INSTANTIATE_TEST_SUITE_P(
    Surnames, Detection,
    testing::Values(DetectionCase{"shift_jis", Surnames::shiftJis(), 932},
                    DetectionCase{"euc_jp", Surnames::eucJp(), 20932},
                    DetectionCase{"utf8", Surnames::utf8(), 65002},
                    DetectionCase{"utf8_with_mark", concat({{0xEF, 0xBB, 0xBF}, Surnames::utf8()}),
                                  65001},
                    DetectionCase{"iso2022jp", Surnames::iso2022Jp(), 50220},
                    DetectionCase{"utf16le", concat({{0xFF, 0xFE}, Surnames::utf16Le()}), 1200},
                    DetectionCase{"utf16be", concat({{0xFE, 0xFF}, Surnames::utf16Be()}), 1201},
                    DetectionCase{"yamada_alone_euc_jp", {0xBB, 0xB3, 0xC5, 0xC4, 0x0D, 0x0A}, 2},
                    DetectionCase{"aiu_euc_jp", {0xA4, 0xA2, 0xA4, 0xA4, 0xA4, 0xA6}, 2},
                    DetectionCase{"halfwidth_katakana_crlf", {0xB1, 0x0D, 0x0A}, 932},
                    DetectionCase{"halfwidth_katakana_letter_at_end", {0xB1, 0x41}, 1252},
                    DetectionCase{"halfwidth_katakana_letter", {0xB1, 0x41, 0x41}, 932},
                    DetectionCase{"euc_jp_halfwidth_katakana", {0x8E, 0xB1, 0x8E, 0xB2, 0x41}, 2},
                    DetectionCase{"cafe_utf8", bytesOf("café au lait"), 2},
                    DetectionCase{"cafe_windows_1252", bytesOf("caf\xE9 au lait"), 1252}),
    paramName<DetectionCase>);

// Only the first non-ASCII character is judged: E0 A0 80 gives 65002 and the overlong E0 9F BF
// does not. Once the shape is found, later bytes such as a following 82 are not examined. Escapes
// come first, so ESC $ B ahead of a UTF-8 shape still gives 50220.
INSTANTIATE_TEST_SUITE_P(
    Utf8Shape, Detection,
    testing::Values(
        DetectionCase{"e0_a0_80", {0xE0, 0xA0, 0x80, 0x41, 0x41}, 65002},
        DetectionCase{"e0_bf_bf", {0xE0, 0xBF, 0xBF, 0x41, 0x41}, 65002},
        DetectionCase{"e0_9f_bf_overlong", {0xE0, 0x9F, 0xBF, 0x41, 0x41}, 932},
        DetectionCase{"e0_c0_80", {0xE0, 0xC0, 0x80, 0x41, 0x41}, 2},
        DetectionCase{"e1_80_80", {0xE1, 0x80, 0x80, 0x41, 0x41}, 65002},
        DetectionCase{"ef_bf_bf", {0xEF, 0xBF, 0xBF, 0x41, 0x41}, 65002},
        DetectionCase{"e1_80_7f", {0xE1, 0x80, 0x7F, 0x41, 0x41}, 932},
        DetectionCase{"e1_80_c0", {0xE1, 0x80, 0xC0, 0x41, 0x41}, 932},
        DetectionCase{"e1_c0_80", {0xE1, 0xC0, 0x80, 0x41, 0x41}, 2},
        DetectionCase{"two_byte_form", {0xC3, 0xA9, 0x41, 0x41, 0x41}, 2},
        DetectionCase{"four_byte_form", {0xF0, 0x9F, 0x98, 0x80, 0x41}, 20932},
        DetectionCase{"first_non_ascii_is_80", {0x80, 0xE5, 0xB1, 0xB1, 0x41, 0x41}, 932},
        DetectionCase{"after_ascii", {0x41, 0x41, 0xE5, 0xB1, 0xB1, 0x41, 0x41}, 65002},
        DetectionCase{
            "only_first_character_examined", {0xC3, 0xA9, 0xE5, 0xB1, 0xB1, 0x41, 0x41, 0x41}, 932},
        DetectionCase{"later_bytes_not_examined", {0xE5, 0xB1, 0xB1, 0x82, 0x0D, 0x0A}, 65002},
        DetectionCase{"not_for_iso2022jp", {0x1B, 0x24, 0x42, 0xE5, 0xB1, 0xB1, 0x41, 0x41}, 50220},
        // 槇原 in Shift_JIS: its first character has the shape of a UTF-8 character
        DetectionCase{"shift_jis_of_utf8_shape", {0xEA, 0xA0, 0x8C, 0xB4, 0x0D, 0x0A}, 65002}),
    paramName<DetectionCase>);

// The scan rules by byte ranges. Each rule is tried with its first byte at both ends of each of
// its ranges, and with its second byte at both ends of each of its ranges.
struct Range {
    // Both ends are inclusive.
    uint8_t low;
    uint8_t high;
};

// Marks a rule that leaves the verdict as it was; scanRowCases expects 1252 there, the result when
// nothing else decides.
constexpr int32_t Unchanged = -1;

// `advance` is how many bytes the scan moves past; it is 0 for rules that end the scan.
struct ScanRow {
    std::vector<Range> first;
    std::vector<Range> second; // empty when the rule looks at the first byte only
    int32_t verdict;           // Unchanged, 2 (the scan goes on), or a verdict that ends it
    int advance;
};

const std::vector<ScanRow>& scanRows() {
    // Rows sharing a first-byte range split the second byte's ranges between them, so each lead
    // byte has one rule for every following byte.
    static const std::vector<ScanRow> rows{
        {{{0x00, 0x07}, {0xFF, 0xFF}}, {}, 0, 0},
        {{{0x08, 0x1A}, {0x1C, 0x7F}}, {}, Unchanged, 1},
        {{{0x81, 0x8D}, {0x8F, 0x9F}}, {}, 932, 0},
        {{{0x8E, 0x8E}}, {{0x40, 0x7E}, {0x80, 0xA0}, {0xE0, 0xFC}}, 932, 0},
        {{{0x8E, 0x8E}}, {{0xA1, 0xDF}}, 2, 2},
        {{{0x8E, 0x8E}}, {{0x00, 0x3F}, {0x7F, 0x7F}, {0xFD, 0xFF}}, Unchanged, 2},
        {{{0xA1, 0xDF}}, {{0x00, 0x9F}}, 932, 0},
        {{{0xA1, 0xDF}}, {{0xA1, 0xDF}}, 2, 2},
        {{{0xA1, 0xDF}}, {{0xE0, 0xFE}}, 20932, 0},
        {{{0xA1, 0xDF}}, {{0xA0, 0xA0}, {0xFF, 0xFF}}, Unchanged, 2},
        {{{0xF0, 0xFE}}, {}, 20932, 0},
        {{{0xE0, 0xEF}}, {{0x40, 0x7E}, {0x80, 0xA0}}, 932, 0},
        {{{0xE0, 0xEF}}, {{0xFD, 0xFE}}, 20932, 0},
        {{{0xE0, 0xEF}}, {{0xA1, 0xFC}}, 2, 2},
        {{{0xE0, 0xEF}}, {{0x00, 0x3F}, {0x7F, 0x7F}, {0xFF, 0xFF}}, Unchanged, 2},
        {{{0x80, 0x80}, {0xA0, 0xA0}}, {}, Unchanged, 1},
    };
    return rows;
}

// Lists each range's low and high, once when they are equal: {00–07, FF–FF} gives 00, 07, FF.
std::vector<uint8_t> ends(const std::vector<Range>& ranges) {
    std::vector<uint8_t> bytes;
    for (const Range& range : ranges) {
        bytes.push_back(range.low);
        if (range.high != range.low)
            bytes.push_back(range.high);
    }
    return bytes;
}

// For every rule that ends the scan, three bytes give its verdict. For every rule that lets the
// scan go on, three bytes give the verdict it leaves (1252 or 2), and ESC $ B at the position the
// scan moves on to shows that it went on from there.
std::vector<DetectionCase> scanRowCases() {
    // ESC $ B is placed where the scan should move on to; if it is examined, the result turns into
    // 50220.
    const ByteString escDollarB{0x1B, 0x24, 0x42};
    std::vector<DetectionCase> cases;
    for (const ScanRow& row : scanRows()) {
        for (uint8_t c : ends(row.first)) {
            const std::vector<uint8_t> seconds =
                row.second.empty() ? ByteString{0x41} : ends(row.second);
            for (uint8_t d : seconds) {
                const std::string name = "lead_" + hex({c}) + "_next_" + hex({d});
                const bool goesOn = row.verdict == Unchanged || row.verdict == 2;
                // A rule that goes on leaves either 1252, when unchanged, or 2.
                const int32_t left = row.verdict == Unchanged ? 1252 : row.verdict;
                if (!goesOn) {
                    // Three bytes put the lead at n-3, the last position examined, and give the
                    // rule's verdict.
                    cases.push_back({name, {c, d, 0x41}, row.verdict});
                } else if (row.advance == 2) {
                    // For a pair, with lead 8E and second byte A1 the case is 8E A1 41 → 2, and 8E
                    // A1 followed by ESC $ B → 50220, because the escape lands at index 2 = n-3.
                    cases.push_back({name, {c, d, 0x41}, left});
                    cases.push_back({name + "_goes_on", concat({{c, d}, escDollarB}), 50220});
                } else {
                    // A single-byte rule, say 08: 08 41 41 → 1252, 08 then ESC $ B → 50220, and 08
                    // 82 41 41 → 932.
                    cases.push_back({name, {c, 0x41, 0x41}, left});
                    cases.push_back({name + "_goes_on", concat({{c}, escDollarB}), 50220});
                    // a Shift_JIS lead byte right after it is examined
                    cases.push_back({name + "_then_lead", {c, 0x82, 0x41, 0x41}, 932});
                }
            }
        }
    }
    return cases;
}

// The cases are built when the suite is instantiated, before any test runs.
INSTANTIATE_TEST_SUITE_P(ScanRows, Detection, testing::ValuesIn(scanRowCases()),
                         paramName<DetectionCase>);

// Pairs whose second byte, if the scan stopped on it, would change the verdict.
INSTANTIATE_TEST_SUITE_P(
    Advances, Detection,
    testing::Values(
        DetectionCase{"prefix_8e_skips_escape", {0x8E, 0x1B, 0x24, 0x42, 0x41}, 1252},
        DetectionCase{"lead_e0_skips_escape", {0xE0, 0x1B, 0x24, 0x42, 0x41}, 1252},
        DetectionCase{"katakana_skips_ff", {0xA1, 0xFF, 0x41, 0x41}, 1252},
        DetectionCase{"prefix_8e_skips_nul", {0x8E, 0x00, 0x41, 0x41}, 1252},
        DetectionCase{"lead_e0_skips_ff", {0xE0, 0xFF, 0x41, 0x41}, 1252},
        DetectionCase{"pair_skips_second_byte", {0xBB, 0xB3, 0xC5, 0xC4, 0x0D, 0x0A}, 2},
        DetectionCase{"pair_then_control", {0xBB, 0xB3, 0x07, 0x41, 0x41}, 0},
        DetectionCase{"pair_then_euc_jp_pair", {0xBB, 0xB3, 0xCE, 0xEB, 0x41}, 20932},
        DetectionCase{"pair_then_katakana_and_letter", {0xE1, 0xFC, 0xB1, 0x41, 0x41}, 932}),
    paramName<DetectionCase>);

// A null pointer with length 0 and an empty guarded buffer both give 0, and LastCodePage keeps its
// 932.
TEST(DetectCodePage, EmptyInputIsNotTextAndLeavesLastCodePage) {
    LastCodePage = 932;
    EXPECT_EQ(DetectCodePage(nullptr, 0), 0);
    EXPECT_EQ(detect({}), 0);
    EXPECT_EQ(LastCodePage, 932);
}

// A negative length gives 0 without storing anything, even though the bytes would form a Shift_JIS
// pair.
TEST(DetectCodePage, NegativeLengthIsTreatedAsEmpty) {
    const uint8_t bytes[] = {0x82, 0xA0, 0x41};
    LastCodePage = 20932;
    EXPECT_EQ(DetectCodePage(bytes, -3), 0);
    EXPECT_EQ(LastCodePage, 20932);
}

// Lists the ten values that detection may give.
bool isCodePage(int32_t value) {
    for (int32_t codePage : {0, 2, 932, 1200, 1201, 1252, 20932, 50220, 65001, 65002}) {
        if (value == codePage)
            return true;
    }
    return false;
}

// Short buffers ending in bytes that start rules, marks, escapes or UTF-8 characters: none of
// them makes detection read past its end (the guard page would stop the test).
TEST(DetectCodePage, ReadsNothingBeyondLength) {
    // Bytes that begin rules, marks, escapes or UTF-8 forms. Zero to six letters go before them,
    // and the buffer is cut after one, two or three of them, so every buffer ends inside a
    // sequence: 7 × 16³ × 3 = 86016 calls.
    const ByteString interesting{0x00, 0x1B, 0x24, 0x41, 0x42, 0x80, 0x8E, 0xA1,
                                 0xB1, 0xBB, 0xBF, 0xE0, 0xE5, 0xEF, 0xFE, 0xFF};
    for (size_t prefix = 0; prefix <= 6; ++prefix) {
        for (uint8_t x : interesting) {
            for (uint8_t y : interesting) {
                for (uint8_t z : interesting) {
                    for (size_t keep = 1; keep <= 3; ++keep) {
                        ByteString bytes = concat({repeated(0x41, prefix), {x, y, z}});
                        bytes.resize(prefix + keep);
                        ASSERT_TRUE(isCodePage(detect(bytes))) << hex(bytes);
                    }
                }
            }
        }
    }
}

TEST(DetectCodePage, RandomSamplesGiveOneOfTheTenValues) {
    // A fixed seed keeps the samples the same on every run. Lengths cycle from 0 to 512. About
    // three bytes in four are drawn from 80–FF, the rest from the whole range.
    std::mt19937 random(4);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        ByteString bytes(static_cast<size_t>(round % 513));
        // mostly bytes of Japanese text, so that the scan gets far
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(byte(random) % 4 == 0 ? byte(random)
                                                           : 0x80 + byte(random) / 2);
        ASSERT_TRUE(isCodePage(detect(bytes))) << hex(bytes);
    }
}

} // namespace
