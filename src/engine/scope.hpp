// What one owner (a shown screen, a module) has running in the engine: timers, transitions and
// listeners registered through its scope are all cancelled together when the scope is cancelled or
// destroyed, so nothing it started outlives it.
//
// Work may also be kept under a name. stash() lets a name point at new work while the earlier work
// under it runs on (it is no longer reachable by the name, but the scope still cancels it);
// replace() cancels the earlier work first.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/listeners.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"

namespace eng {

class Engine;
struct FrameEvent;
enum class AppEvent;

class Scope {
  public:
    explicit Scope(Engine& engine);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Unnamed work, cancelled with the rest.
    TimerHandle timer(double delayMs, Timers::Callback fn, int iterations = 1);
    TransitionHandle to(const ObjectPtr& target, const TweenProps& props,
                        const TransitionOptions& options = {});
    TimerHandle keep(TimerHandle handle);
    TransitionHandle keep(TransitionHandle handle);

    // Named work.
    TimerHandle stash(const std::string& name, TimerHandle handle);
    TransitionHandle stash(const std::string& name, TransitionHandle handle);
    TimerHandle replace(const std::string& name, TimerHandle handle);
    TransitionHandle replace(const std::string& name, TransitionHandle handle);
    // The work last kept under the name, or an empty handle.
    TimerHandle timerNamed(const std::string& name) const;
    TransitionHandle transitionNamed(const std::string& name) const;

    // Listeners on the engine, removed with the rest.
    ListenerId onFrame(std::function<void(const FrameEvent&)> fn);
    ListenerId onKey(std::function<bool(const KeyEvent&)> fn);
    ListenerId onApp(std::function<void(AppEvent)> fn);

    // Cancels every timer and transition and removes every listener; the scope can be used again.
    void cancelAll();
    // Timers pending and transitions running that the scope still holds.
    size_t runningCount() const;

  private:
    Engine& engine_;
    std::vector<TimerHandle> timers_;
    std::vector<TransitionHandle> transitions_;
    std::map<std::string, TimerHandle> timerNames_;
    std::map<std::string, TransitionHandle> transitionNames_;
    std::vector<ListenerId> frameListeners_, keyListeners_, appListeners_;

    // Forgets work that has ended, so a long-lived scope does not grow.
    void prune();
};

}  // namespace eng
