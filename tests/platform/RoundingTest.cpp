/*
 * Tests roundHalfEven, which rounds a double to the nearest int with ties going to the even
 * neighbour, and divideChecked, which divides but throws on a zero divisor with a Japanese
 * message.
 */
#include "platform/Rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <stdexcept>

namespace {

struct RoundCase {
    double value;
    int rounded;
};

class HalfToEven : public testing::TestWithParam<RoundCase> {};

TEST_P(HalfToEven, RoundsTiesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(GetParam().value), GetParam().rounded);
}

// 22.5→22 and 23.5→24 are ties. 22.95 and 137.7 are not, so they round normally. -2.5→-2 and
// -3.5→-4 show that ties go to even below zero too.
INSTANTIATE_TEST_SUITE_P(Values, HalfToEven,
                         testing::Values(RoundCase{22.5, 22}, RoundCase{23.5, 24},
                                         RoundCase{148.5, 148}, RoundCase{137.7, 138},
                                         RoundCase{22.95, 23}, RoundCase{0.5, 0}, RoundCase{1.5, 2},
                                         RoundCase{-2.5, -2}, RoundCase{-3.5, -4},
                                         RoundCase{-0.4, 0}, RoundCase{102.27, 102},
                                         RoundCase{320.1, 320}));

TEST(HalfToEven, DoesNotDependOnTheRoundingMode) {
    const int saved = std::fegetround();
    // Under FE_UPWARD, rounding that follows the current mode, as std::rint does, would give 23.
    // The saved mode is restored before the check so later tests run in the usual mode.
    std::fesetround(FE_UPWARD);
    const int rounded = roundHalfEven(22.5);
    std::fesetround(saved);
    EXPECT_EQ(rounded, 22);
}

TEST(CheckedDivision, DividesNormally) {
    EXPECT_DOUBLE_EQ(divideChecked(90.0, 110.0), 90.0 / 110.0);
}

TEST(CheckedDivision, RaisesTheDivisionByZeroError) {
    try {
        divideChecked(90.0, 0.0);
        // Reached only if no exception escapes. An exception not derived from std::exception would
        // not be caught here.
        FAIL() << "no error raised";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "0 による浮動小数点数除算");
    }
}

} // namespace
