/*
 * Drives the timers on a virtual clock, so that the tests decide when time passes and run without
 * waiting. Each simulated frame first moves the clock and then calls update, which is where due
 * callbacks run, with the count of firings so far as their argument. The fixture's advanceTo
 * repeats that pair; the long-frame test does it by hand to choose the frame's length.
 */
#include "engine/timer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/clock.hpp"

namespace {

constexpr double kFrame = 1000.0 / 60;

struct TimerFixture : ::testing::Test {
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    eng::Timers timers{clock};

    // Runs whole frames until the clock reaches ms.
    void advanceTo(double ms) {
        // Adding 1000/60 over and over carries rounding error, so the sum may stop just short of
        // the target; without the margin one extra frame would run.
        while (clock.nowMs() + 1e-6 < ms) {
            clock.tick(kFrame);
            timers.update();
        }
    }
};

TEST_F(TimerFixture, FiresOnTheFirstFrameAtOrAfterItsDelay) {
    double firedAt = -1;
    timers.performWithDelay(1000, [&](int) { firedAt = clock.nowMs(); });
    advanceTo(1000 - kFrame);
    EXPECT_EQ(firedAt, -1);
    advanceTo(1000);
    EXPECT_NEAR(firedAt, 1000, 1e-6);
    advanceTo(3000);
    EXPECT_NEAR(firedAt, 1000, 1e-6) << "a one-shot timer fires once";
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimerFixture, IterationsCountAndForever) {
    std::vector<int> counts;
    timers.performWithDelay(
        100, [&](int n) { counts.push_back(n); }, 3);
    int forever = 0;
    auto endless = timers.performWithDelay(
        100, [&](int) { ++forever; }, 0);
    advanceTo(2000);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_GT(forever, 10);
    EXPECT_TRUE(timers.isPending(endless));
    EXPECT_TRUE(timers.cancel(endless));
    EXPECT_FALSE(timers.cancel(endless));
}

TEST_F(TimerFixture, CancelAndAddFromInsideCallbacks) {
    eng::TimerHandle self;
    int selfCount = 0, added = 0;
    // The callback captures self by reference, since the handle is assigned after performWithDelay
    // has already taken the callback.
    self = timers.performWithDelay(
        50,
        [&](int n) {
            ++selfCount;
            if (n == 2) timers.cancel(self);
            timers.performWithDelay(0, [&](int) { ++added; });
        },
        0);
    // Two timers due in the same frame: the first cancels the second, which must then stay silent.
    eng::TimerHandle victim;
    int victimFired = 0;
    timers.performWithDelay(200, [&](int) { timers.cancel(victim); });
    victim = timers.performWithDelay(200, [&](int) { ++victimFired; });
    advanceTo(1000);
    EXPECT_EQ(selfCount, 2);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(victimFired, 0);
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimerFixture, ZeroDelayMadeInsideAnUpdateFiresOnTheNextFrame) {
    std::vector<double> times;
    timers.performWithDelay(10, [&](int) {
        times.push_back(clock.nowMs());
        timers.performWithDelay(0, [&](int) { times.push_back(clock.nowMs()); });
    });
    advanceTo(100);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1] - times[0], kFrame, 1e-6);
}

TEST_F(TimerFixture, LongFrameFiresARepeatingTimerOnceNotInABurst) {
    int fired = 0;
    timers.performWithDelay(
        100, [&](int) { ++fired; }, 0);
    // Fifty periods pass in this frame, yet one firing follows and the next is due at 5100, not at
    // the next frame.
    clock.tick(5000);  // one frame that lasted five seconds
    timers.update();
    EXPECT_EQ(fired, 1);
    clock.tick(kFrame);
    timers.update();
    EXPECT_EQ(fired, 1) << "the next firing is a full delay after the last one";
}

TEST_F(TimerFixture, CancelAllStopsEverything) {
    int fired = 0;
    // The first delay is 0, but even that timer waits for an update, so cancelAll still gets ahead
    // of it.
    for (int i = 0; i < 5; ++i) timers.performWithDelay(10 * i, [&](int) { ++fired; });
    timers.cancelAll();
    advanceTo(500);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timers.performWithDelay(10, nullptr)) << "no callback, no timer";
}

}  // namespace
