/*
 * Checks the two times eng::Clock keeps: milliseconds for timers and Unix seconds for the wall
 * clock. A virtual clock moves only by what tick is given, while a real one measures a TimeSource
 * at each tick. StandInTime plays that source, so a test first passes time on it and then ticks
 * the clock to make it notice.
 */
#include "engine/clock.hpp"

#include <gtest/gtest.h>

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr double kUnix = 1'700'000'000;

// The system's clocks as a test sets them: a window's clock without a wait.
class StandInTime : public eng::TimeSource {
  public:
    double steady = 5'000, system = kUnix;
    double steadyMs() const override { return steady; }
    double systemSeconds() const override { return system; }
    // Both clocks move by the same span, one counted in milliseconds and the other in seconds.
    void pass(double ms) {
        steady += ms;
        system += ms / 1000;
    }
};

}  // namespace

TEST(Clock, VirtualClockMovesOnlyByWholeFrames) {
    eng::Clock clock(eng::Clock::Mode::kVirtual);
    EXPECT_EQ(clock.nowMs(), 0);
    for (int i = 0; i < 60; ++i) clock.tick(kFrameMs);
    // Sixty additions of 16.67 ms gather rounding error, hence a tolerance instead of equality.
    EXPECT_NEAR(clock.nowMs(), 1000.0, 1e-9);
}

TEST(Clock, PinnedWallClockFollowsVirtualTime) {
    eng::Clock clock(eng::Clock::Mode::kVirtual);
    clock.tick(500);
    clock.setWallSeconds(kUnix);
    EXPECT_EQ(clock.wallSeconds(), kUnix);
    clock.tick(1500);
    // The 1.5 s since the pin read as 1 whole second here, and in full from wallSecondsExact.
    EXPECT_EQ(clock.wallSeconds(), kUnix + 1);
    EXPECT_NEAR(clock.wallSecondsExact(), kUnix + 1.5, 1e-6);
}

TEST(Clock, VirtualClockIgnoresTheSystemsTimeOnceMade) {
    StandInTime time;
    eng::Clock clock(eng::Clock::Mode::kVirtual, time);
    EXPECT_EQ(clock.wallSeconds(), kUnix);
    // An hour passes on the source, yet the virtual clock read it only when made and gains just
    // the one frame ticked below.
    time.pass(3'600'000);
    clock.tick(kFrameMs);
    EXPECT_NEAR(clock.nowMs(), kFrameMs, 1e-9);
    EXPECT_NEAR(clock.wallSecondsExact(), kUnix + kFrameMs / 1000, 1e-6);
}

// A pause of any length is one frame for the timers, while the Unix time keeps up with the
// system's: a suspended phone, a dragged window, a slow frame.
TEST(Clock, AWindowsLongPauseIsOneFrameForTimersButFullyCountedOnTheWallClock) {
    struct Case {
        const char* what;
        double pauseMs;
        double timerStepMs;
    };
    // Three frames, 50 ms, are still counted in full; at 200 ms the timers get a single frame of
    // 16.67 ms instead.
    const Case cases[] = {
        {"an ordinary frame", kFrameMs, kFrameMs},
        {"a slow frame within the clamp", 3 * kFrameMs, 3 * kFrameMs},
        {"a slow frame past the clamp", 200, kFrameMs},
        {"a dragged window", 8'000, kFrameMs},
        {"hours suspended", 5 * 3'600'000.0, kFrameMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInTime time;
        eng::Clock clock(eng::Clock::Mode::kReal, time);
        // One ordinary frame first, so the pause is measured from a running clock.
        time.pass(kFrameMs);
        clock.tick(kFrameMs);
        const double msBefore = clock.nowMs(), wallBefore = clock.wallSecondsExact();
        time.pass(c.pauseMs);
        // The argument is the nominal frame length; the step returned comes from the source's
        // time, or is that nominal length when the pause was too long.
        EXPECT_NEAR(clock.tick(kFrameMs), c.timerStepMs, 1e-6);
        EXPECT_NEAR(clock.nowMs() - msBefore, c.timerStepMs, 1e-6);
        EXPECT_NEAR(clock.wallSecondsExact() - wallBefore, c.pauseMs / 1000, 1e-6);
        // The next ordinary frame goes on from there, the two clocks still apart by the pause.
        time.pass(kFrameMs);
        clock.tick(kFrameMs);
        EXPECT_NEAR(clock.wallSecondsExact() - wallBefore, (c.pauseMs + kFrameMs) / 1000, 1e-6);
    }
}

TEST(Clock, AWindowsWallClockChangesOnlyAtATickAndKeepsItsPin) {
    StandInTime time;
    eng::Clock clock(eng::Clock::Mode::kReal, time);
    EXPECT_EQ(clock.wallSeconds(), kUnix);
    time.pass(500);
    EXPECT_EQ(clock.wallSecondsExact(), kUnix) << "one frame reads one time";
    clock.tick(kFrameMs);
    // The pin sets a new starting point and does not stop the clock: 10 s later it reads 86,410 s
    // past kUnix.
    clock.setWallSeconds(kUnix + 86'400);
    EXPECT_NEAR(clock.wallSecondsExact(), kUnix + 86'400, 1e-6);
    time.pass(10'000);
    clock.tick(kFrameMs);
    EXPECT_NEAR(clock.wallSecondsExact(), kUnix + 86'410, 1e-6);
    // Both gaps are past the clamp, so the timers hold two frames, about 33.3 ms.
    EXPECT_NEAR(clock.nowMs(), kFrameMs * 2, 1e-6) << "a frame of 500 ms and one of 10 s";
}
