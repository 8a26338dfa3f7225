// The engine's one source of time. On a window it follows the real clock; headless it is virtual
// and moves only when the frame loop advances it, so every run of a test sees the same times.
#pragma once

#include <cstdint>

namespace eng {

// Where a window's clock reads the time: the system's, or a test's stand-in.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    // A clock that never goes back, in milliseconds from any start.
    virtual double steadyMs() const = 0;
    // Unix time with a fraction.
    virtual double systemSeconds() const = 0;
};

const TimeSource& systemTime();

class Clock {
  public:
    enum class Mode { kReal, kVirtual };

    explicit Clock(Mode mode, const TimeSource& source = systemTime());

    Mode mode() const { return mode_; }

    // Milliseconds since the engine started (the game's getTimer).
    double nowMs() const { return nowMs_; }
    // Unix time in whole seconds.
    int64_t wallSeconds() const;
    // Unix time with a fraction, for countdowns that tick each frame.
    double wallSecondsExact() const;

    // Moves the clock by one frame. Virtual: exactly frameMs, the wall clock with it. Real: the
    // time that really passed, clamped to one frame after a long pause (a dragged window, a
    // suspended app) so timers never fire in a burst; the wall clock reads the system's, so a
    // pause of hours still counts in full for the daily gift, the ad spacing and the reminders.
    double tick(double frameMs);

    // Tests and automation pin the wall clock; the millisecond clock is not affected.
    void setWallSeconds(double unixSeconds);

  private:
    Mode mode_;
    const TimeSource& source_;
    double nowMs_ = 0;
    // Virtual: the wall clock when nowMs_ was 0. Real: what is added to the system's clock.
    double wallOffset_;
    double wallNow_;  // Real: the wall clock read at the last tick, so one frame sees one time
    double realLastMs_;
};

}  // namespace eng
