// Timers on the engine clock: a callback after a delay, once, a number of times, or forever. They
// fire in the frame's timers phase, at most once per frame each, so a long frame never makes a
// burst.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/handle.hpp"

namespace eng {

class Clock;

using TimerHandle = Handle<struct TimerTag>;

class Timers {
  public:
    // Receives how many times this timer has fired, counting this firing (from 1).
    using Callback = std::function<void(int count)>;

    explicit Timers(const Clock& clock);

    // iterations 0 or below: forever. A negative delay counts as 0. The delay runs from now, and
    // again from each firing.
    TimerHandle performWithDelay(double delayMs, Callback fn, int iterations = 1);
    // True when the timer was still pending. Safe inside any callback, its own included.
    bool cancel(TimerHandle handle);
    void cancelAll();
    bool isPending(TimerHandle handle) const;
    size_t pendingCount() const { return timers_.size(); }

    // The timers phase of a frame: fires every timer that is due at the clock's time. Timers made
    // during this call wait for the next one.
    void update();

  private:
    struct Timer {
        uint64_t id;
        double delayMs;
        double dueMs;
        int iterations;
        int count;
        Callback fn;
        bool done;
    };

    const Clock& clock_;
    std::vector<std::shared_ptr<Timer>> timers_;
    uint64_t nextId_ = 1;

    void erase(uint64_t id);
};

}  // namespace eng
