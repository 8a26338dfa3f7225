/*
 * Checks that RandomSource repeats its sequence for a given seed and keeps its draws in range:
 * uniform(n) from 1 to n, unit() from 0 up to but not including 1.
 */
#include "toolkit/random_source.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<int64_t> draws(game::RandomSource& source, int count, int64_t n) {
    std::vector<int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(source.uniform(n));
    return out;
}

}  // namespace

TEST(RandomSource, ASeedReplaysItsDraws) {
    game::RandomSource a(99), b(99), c(100);
    EXPECT_EQ(a.seed(), 99u);
    auto first = draws(a, 20, 1000);
    EXPECT_EQ(first, draws(b, 20, 1000));
    EXPECT_NE(first, draws(c, 20, 1000));
    // Both sources have made 20 draws by now, so this also compares the state they have reached.
    EXPECT_EQ(a.childSeed(), b.childSeed());
    EXPECT_EQ(a.unit(), b.unit());
}

TEST(RandomSource, DrawsStayInTheirRange) {
    game::RandomSource source(3);
    std::set<int64_t> seen;
    for (int64_t d : draws(source, 200, 6)) {
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
        seen.insert(d);
    }
    EXPECT_EQ(seen.size(), 6u);
    // A bound below 1 gives 1.
    for (int64_t n : {0, -5}) EXPECT_EQ(source.uniform(n), 1);
    for (int i = 0; i < 100; ++i) {
        double u = source.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}
