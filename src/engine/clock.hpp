// The engine's one source of time. On a window it follows the real clock; headless it is virtual
// and moves only when the frame loop advances it, so every run of a test sees the same times.
#pragma once

#include <cstdint>

namespace eng {

class Clock {
  public:
    enum class Mode { Real, Virtual };

    explicit Clock(Mode mode);

    Mode mode() const { return mode_; }

    // Milliseconds since the engine started (the game's getTimer).
    double nowMs() const { return nowMs_; }
    // Unix time in whole seconds.
    int64_t wallSeconds() const;
    // Unix time with a fraction, for countdowns that tick each frame.
    double wallSecondsExact() const;

    // Moves the clock by one frame. Virtual: exactly frameMs. Real: the time that really passed,
    // clamped to one frame after a long pause (a dragged window, a suspended app) so timers never
    // fire in a burst.
    double tick(double frameMs);

    // Tests and automation pin the wall clock; the millisecond clock is not affected.
    void setWallSeconds(double unixSeconds);

  private:
    Mode mode_;
    double nowMs_ = 0;
    double wallAtZero_;       // wall clock (Unix seconds) when nowMs_ was 0
    double realStartMs_ = 0;  // steady clock at start, Real mode only
    double realLastMs_ = 0;

    static double steadyMs();
};

}  // namespace eng
