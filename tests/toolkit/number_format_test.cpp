/*
 * Checks rounding, the formatting of amounts with grouped thousands and a chosen number of
 * decimals, and two small arithmetic helpers. The formatting cases are tables run through one loop
 * each, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/number_format.hpp"

namespace numbers = game::numbers;

TEST(NumberRound, HalfUpInDoublePrecision) {
    // Halves go up towards positive infinity, not away from zero, so 2.5 gives 3 but -2.5 gives
    // -2.
    EXPECT_EQ(numbers::round(2.5), 3);
    EXPECT_EQ(numbers::round(-2.5), -2);
    EXPECT_EQ(numbers::round(2.4), 2);
    // 1.005 * 100 lands just below 100.5.
    EXPECT_EQ(numbers::round(1.005, 2), 1);
    EXPECT_DOUBLE_EQ(numbers::round(1.006, 2), 1.01);
    EXPECT_DOUBLE_EQ(numbers::round(1234.5678, 1), 1234.6);
    EXPECT_EQ(numbers::round(7.5, 0), 8);
}

TEST(NumberFormat, Cases) {
    struct Case {
        double amount;
        int decimals;
        const char* prefix;
        // Either "-", which goes before the prefix as in -$1,000.25, or "()", which wraps the
        // amount as in (3.00).
        const char* neg;
        const char* expected;
    } cases[] = {
        {1234567.891, 2, "", "-", "1,234,567.89"},
        {-5, 2, "", "-", "-5.00"},
        {1.999, 2, "", "-", "2.00"},
        {-3, 2, "", "()", "(3.00)"},
        {1234, 0, "", "-", "1,234"},
        {999, 0, "", "-", "999"},
        {0.5, 1, "$", "-", "$0.5"},
        {-1000.25, 2, "$", "-", "-$1,000.25"},
        {12.1, 3, "", "-", "12.100"},
        {100000, 2, "", "-", "100,000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers::formatNum(c.amount, c.decimals, c.prefix, c.neg), c.expected)
            << c.amount;
    }
    // The defaults are two decimals, no prefix and a minus sign.
    EXPECT_EQ(numbers::formatNum(1234567.891), "1,234,567.89");
}

// A stream's default format would write 0.00001 as 1e-05; these rows demand plain digits. The last
// row scales 1e10 by 10 to the 300th, which is past the largest double of about 1.8e308.
TEST(NumberFormat, SmallFractionsKeepTheirDigitsAtAnyNumberOfDecimals) {
    struct Case {
        double amount;
        int decimals;
        // A std::string because the last row builds its 300 zeros at run time.
        std::string expected;
    } cases[] = {
        {0.00001, 5, "0.00001"},
        {3.00002, 5, "3.00002"},
        {-0.00001, 5, "-0.00001"},
        {0.000001, 6, "0.000001"},
        {123456.000007, 6, "123,456.000007"},
        {1.0000001, 7, "1.0000001"},
        {0.00001, 4, "0.0000"},
        {0.00006, 4, "0.0001"},
        {3e-9, 9, "0.000000003"},
        {1e-15, 15, "0.000000000000001"},
        {0.1, 20, "0.10000000000000000000"},
        {0.25, 5, "0.25000"},
        // Rounding there would overflow a double: the amount is written as it is.
        {1e10, 300, "10,000,000,000." + std::string(300, '0')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numbers::formatNum(c.amount, c.decimals), c.expected)
            << c.amount << " to " << c.decimals;
    }
    EXPECT_EQ(numbers::formatNum(-0.00001, 5, "", "()"), "(0.00001)");
}

TEST(Numbers, BiggerAndSignedPower) {
    EXPECT_EQ(numbers::bigger(3, 7), 7);
    // Compares by value, not by size without sign.
    EXPECT_EQ(numbers::bigger(-1, -4), -1);
    // The power is taken of 4 and the sign put back; std::pow(-4, 0.5) would give NaN.
    EXPECT_DOUBLE_EQ(numbers::powRetainingSign(-4, 0.5), -2);
    EXPECT_DOUBLE_EQ(numbers::powRetainingSign(9, 0.5), 3);
}
