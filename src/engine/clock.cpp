#include "engine/clock.hpp"

#include <chrono>
#include <cmath>

namespace eng {

namespace {
double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

Clock::Clock(Mode mode) : mode_(mode), wallAtZero_(systemSeconds()) {
    realStartMs_ = realLastMs_ = steadyMs();
}

double Clock::steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int64_t Clock::wallSeconds() const {
    return static_cast<int64_t>(std::floor(wallSecondsExact()));
}

double Clock::wallSecondsExact() const {
    return wallAtZero_ + nowMs_ / 1000.0;
}

double Clock::tick(double frameMs) {
    double step = frameMs;
    if (mode_ == Mode::Real) {
        double now = steadyMs();
        step = now - realLastMs_;
        realLastMs_ = now;
        // A pause longer than a few frames counts as one frame.
        if (step > frameMs * 4) step = frameMs;
        if (step < 0) step = 0;
    }
    nowMs_ += step;
    return step;
}

void Clock::setWallSeconds(double unixSeconds) {
    wallAtZero_ = unixSeconds - nowMs_ / 1000.0;
}

}  // namespace eng
