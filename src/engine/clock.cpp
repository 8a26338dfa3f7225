/*
 * Keeps a millisecond clock and a wall clock, both moved by tick() once a frame. In real mode they
 * follow the time source, read at each tick; in virtual mode the wall clock is computed from the
 * milliseconds passed.
 */
#include "engine/clock.hpp"

#include <chrono>
#include <cmath>

namespace eng {

namespace {

class SystemTime : public TimeSource {
  public:
    double steadyMs() const override {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }
    double systemSeconds() const override {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

const TimeSource& systemTime() {
    static const SystemTime time;
    return time;
}

Clock::Clock(Mode mode, const TimeSource& source)
    : mode_(mode),
      source_(source),
      wallOffset_(mode == Mode::kVirtual ? source.systemSeconds() : 0),
      wallNow_(source.systemSeconds()),
      realLastMs_(source.steadyMs()) {}

int64_t Clock::wallSeconds() const {
    // Rounds down rather than towards zero, so times before 1970 also fall in the right second.
    return static_cast<int64_t>(std::floor(wallSecondsExact()));
}

double Clock::wallSecondsExact() const {
    if (mode_ == Mode::kReal) return wallNow_ + wallOffset_;
    return wallOffset_ + nowMs_ / 1000.0;
}

double Clock::tick(double frameMs) {
    double step = frameMs;
    if (mode_ == Mode::kReal) {
        double now = source_.steadyMs();
        // With frames of 16 ms, a gap of 60 counts as 60, but one of 100 is over 64 and counts as
        // 16.
        step = now - realLastMs_;
        realLastMs_ = now;
        wallNow_ = source_.systemSeconds();
        // A pause longer than a few frames counts as one frame.
        if (step > frameMs * 4) step = frameMs;
        if (step < 0) step = 0;
    }
    nowMs_ += step;
    return step;
}

void Clock::setWallSeconds(double unixSeconds) {
    // Only the offset changes, so the clock runs on from the pinned time. Virtual, at 5000 ms,
    // pinning 1000 stores 995, and 995 + 5 reads 1000.
    if (mode_ == Mode::kReal)
        wallOffset_ = unixSeconds - wallNow_;
    else
        wallOffset_ = unixSeconds - nowMs_ / 1000.0;
}

}  // namespace eng
