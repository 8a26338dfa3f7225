/*
 * Covers the static number, geometry and text-layout functions, which need no engine. Formatting
 * is compared with exact strings, and geometry is probed at the edge of a hit, where touching
 * counts in some functions and not in others. An absent value stands for a missing rectangle edge
 * on the way in and for no crossing on the way out.
 */
#include <gtest/gtest.h>

#include <string>

#include "toolkit/utils.hpp"

using game::Point;
using game::Utils;

// A half goes up, not away from zero, hence -2.5 to -2. With decimals the value is scaled, rounded
// and scaled back: 1234.5678 becomes 12345.678, then 12346, then 1234.6.
TEST(UtilsRound, HalfUpInDoublePrecision) {
    EXPECT_EQ(Utils::round(2.5), 3);
    EXPECT_EQ(Utils::round(-2.5), -2);
    EXPECT_EQ(Utils::round(2.4), 2);
    // 1.005 * 100 lands just below 100.5.
    EXPECT_EQ(Utils::round(1.005, 2), 1);
    EXPECT_DOUBLE_EQ(Utils::round(1.006, 2), 1.01);
    EXPECT_DOUBLE_EQ(Utils::round(1234.5678, 1), 1234.6);
    EXPECT_EQ(Utils::round(7.5, 0), 8);
}

// The minus sign goes before the prefix, as in -$1,000.25, and "()" puts brackets around the
// amount in its place. Rounding carries into the whole part, so 1.999 gives 2.00, and missing
// decimals are filled with zeros.
TEST(UtilsFormatNum, Cases) {
    struct Case {
        double amount;
        int decimals;
        const char* prefix;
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
        EXPECT_EQ(Utils::format_num(c.amount, c.decimals, c.prefix, c.neg), c.expected) << c.amount;
    }
    // Without further arguments two decimals and no prefix apply.
    EXPECT_EQ(Utils::format_num(1234567.891), "1,234,567.89");
}

// Very small amounts must not slip into exponent notation. Places past the precision of a double
// are padded with zeros, so 0.1 to 20 places shows no binary remainder. At 4 places 0.00006 rounds
// up to 0.0001 and 0.00001 down to 0.0000.
TEST(UtilsFormatNum, SmallFractionsKeepTheirDigitsAtAnyNumberOfDecimals) {
    struct Case {
        double amount;
        int decimals;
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
        EXPECT_EQ(Utils::format_num(c.amount, c.decimals), c.expected)
            << c.amount << " to " << c.decimals;
    }
    EXPECT_EQ(Utils::format_num(-0.00001, 5, "", "()"), "(0.00001)");
}

TEST(UtilsNumbers, BiggerAndSignedPower) {
    EXPECT_EQ(Utils::bigger(3, 7), 7);
    EXPECT_EQ(Utils::bigger(-1, -4), -1);
    // A plain power of -4 to 0.5 is not a number; here the power is taken of 4 and the sign put
    // back.
    EXPECT_DOUBLE_EQ(Utils::powRetainingSign(-4, 0.5), -2);
    EXPECT_DOUBLE_EQ(Utils::powRetainingSign(9, 0.5), 3);
}

// The crossing point must lie on both segments, end points included. In the last case the lines
// meet at (1.5, 1.5), past the first segment's end at (1, 1).
TEST(UtilsGeometry, SegmentIntersection) {
    auto p = Utils::intersection({0, 0}, {2, 2}, {0, 2}, {2, 0});
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, 1);
    EXPECT_DOUBLE_EQ(p->y, 1);
    // Shared end point only.
    p = Utils::intersection({0, 0}, {1, 1}, {1, 1}, {2, 0});
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->x, 1);
    EXPECT_DOUBLE_EQ(p->y, 1);
    EXPECT_FALSE(Utils::intersection({0, 0}, {1, 0}, {0, 1}, {1, 1}));  // parallel
    EXPECT_FALSE(Utils::intersection({0, 0}, {1, 1}, {3, 0}, {0, 3}));  // lines cross past p2
}

// Rectangles are given as low and high x, then low and high y. Their edges belong to them, so
// sharing the corner (10, 10) is a hit, while circles need a distance below the sum of the radii:
// 1.5 against 2 hits, 2 against 2 does not.
TEST(UtilsGeometry, RectanglesAndCircles) {
    EXPECT_TRUE(Utils::intersectRect(0, 10, 0, 10, 10, 20, 10, 20));  // touching corners
    EXPECT_FALSE(Utils::intersectRect(0, 10, 0, 10, 11, 20, 0, 10));
    EXPECT_FALSE(Utils::intersectRect(std::nullopt, 10, 0, 10, 0, 10, 0, 10));
    EXPECT_FALSE(Utils::intersectRect(0, 10, 0, 10, std::nullopt, 10, 0, 10));
    EXPECT_TRUE(Utils::intersectCircle(0, 0, 1, 1.5, 0, 1));
    EXPECT_FALSE(Utils::intersectCircle(0, 0, 1, 2, 0, 1));            // touching circles
    EXPECT_TRUE(Utils::lineIntersectsCircle(0, 0, 1, 0, 50, 0.5, 1));  // the line, not the segment
    EXPECT_FALSE(Utils::lineIntersectsCircle(0, 0, 1, 0, 50, 1, 1));   // distance == r
    // Sampled segment: far beyond the end is outside, a quarter point inside counts.
    EXPECT_FALSE(Utils::lineIntersectsCircle2(0, 0, 1, 0, 50, 0.5, 1));
    // The quarter point (25, 0) lies exactly 1 from the centre (25, 1), so here a distance equal
    // to the radius counts, unlike in the test of the endless line above.
    EXPECT_TRUE(Utils::lineIntersectsCircle2(0, 0, 100, 0, 25, 1, 1));
    // The box overlaps but no sample point is near enough.
    EXPECT_FALSE(Utils::lineIntersectsCircle2(0, 0, 100, 0, 12, 0.9, 1));
}

// The time does not grow evenly with the interval, because the factor changes: 30 ms uses 1.15 and
// 33 ms uses 1.5, so 3 ms more per character adds 150 ms over ten characters.
TEST(UtilsTypeOut, ExpectedDuration) {
    EXPECT_DOUBLE_EQ(Utils::typeOutDuration(25, 10), 325);
    EXPECT_DOUBLE_EQ(Utils::typeOutDuration(30, 10), 345);
    EXPECT_DOUBLE_EQ(Utils::typeOutDuration(33, 10), 495);
    EXPECT_DOUBLE_EQ(Utils::typeOutDuration(40, 10), 480);
    EXPECT_DOUBLE_EQ(Utils::typeOutDuration(50, 10), 600);
}

// The measure is passed in, so breaking can be tested without a font. "a extraordinarily" would
// take 170 units against a limit of 50, so the long word starts a new line; at 150 it is still too
// wide, but it stays whole.
TEST(UtilsWrap, WordsFillLinesUpToTheWidth) {
    // Every character is 10 units wide.
    auto width = [](const std::string& s) { return 10.0f * static_cast<float>(s.size()); };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Utils::wrapLines("one two three", 70, width), (Lines{"one two", "three"}));
    EXPECT_EQ(Utils::wrapLines("  one\ttwo\n three ", 1000, width), (Lines{"one two three"}));
    EXPECT_EQ(Utils::wrapLines("a extraordinarily b", 50, width),
              (Lines{"a", "extraordinarily", "b"}));
    EXPECT_EQ(Utils::wrapLines("   ", 50, width), (Lines{""}));
    EXPECT_EQ(Utils::wrapLines("", 50, width), (Lines{""}));
}
