/*
 * Holds pending timers as shared records and calls those that are due when update() runs. update()
 * walks a copy of the list, so a callback may add, cancel or clear timers while the walk goes on.
 * A record's done flag carries a cancellation into that copy.
 */
#include "engine/timer.hpp"

#include <algorithm>

#include "engine/clock.hpp"

namespace eng {

namespace {
// Frame times are sums of 1000/60; a timer due at 1000 ms must fire on the frame that reaches it.
constexpr double kSlackMs = 1e-6;
}  // namespace

Timers::Timers(const Clock& clock) : clock_(clock) {}

TimerHandle Timers::performWithDelay(double delayMs, Callback fn, int iterations) {
    if (!fn) return {};
    double delay = std::max(0.0, delayMs);
    auto timer = std::make_shared<Timer>(
        Timer{nextId_++, delay, clock_.nowMs() + delay, iterations, 0, std::move(fn), false});
    timers_.push_back(timer);
    return TimerHandle{timer->id};
}

void Timers::erase(uint64_t id) {
    auto it = std::find_if(timers_.begin(), timers_.end(),
                           [id](const std::shared_ptr<Timer>& t) { return t->id == id; });
    if (it == timers_.end()) return;
    (*it)->done = true;
    timers_.erase(it);
}

bool Timers::cancel(TimerHandle handle) {
    bool pending = isPending(handle);
    erase(handle.id);
    return pending;
}

void Timers::cancelAll() {
    for (auto& timer : timers_) timer->done = true;
    timers_.clear();
}

bool Timers::isPending(TimerHandle handle) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const std::shared_ptr<Timer>& t) { return t->id == handle.id; });
}

void Timers::update() {
    const double now = clock_.nowMs();
    auto snapshot = timers_;
    for (auto& timer : snapshot) {
        if (timer->done || now + kSlackMs < timer->dueMs) continue;
        timer->count++;
        bool last = timer->iterations > 0 && timer->count >= timer->iterations;
        // A last firing leaves the list before its callback, so isPending() is already false
        // there. A repeat counts from now: delay 100, due at 100 but reached at 130, is next due
        // at 230.
        if (last)
            erase(timer->id);
        else
            timer->dueMs = now + timer->delayMs;
        // The snapshot keeps fn alive even when it cancels its own timer.
        timer->fn(timer->count);
    }
}

}  // namespace eng
