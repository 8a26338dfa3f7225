#include "engine/clock.hpp"

#include <gtest/gtest.h>

TEST(Clock, VirtualClockMovesOnlyByWholeFrames) {
    eng::Clock clock(eng::Clock::Mode::Virtual);
    EXPECT_EQ(clock.nowMs(), 0);
    for (int i = 0; i < 60; ++i) clock.tick(1000.0 / 60);
    EXPECT_NEAR(clock.nowMs(), 1000.0, 1e-9);
}

TEST(Clock, PinnedWallClockFollowsVirtualTime) {
    eng::Clock clock(eng::Clock::Mode::Virtual);
    clock.tick(500);
    clock.setWallSeconds(1'700'000'000);
    EXPECT_EQ(clock.wallSeconds(), 1'700'000'000);
    clock.tick(1500);
    EXPECT_EQ(clock.wallSeconds(), 1'700'000'001);
    EXPECT_NEAR(clock.wallSecondsExact(), 1'700'000'001.5, 1e-6);
}
