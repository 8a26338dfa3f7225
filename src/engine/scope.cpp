/*
 * Passes requests on to the engine's timers, transitions and listeners and records what comes
 * back, so that cancelAll() can end it all in one sweep. Timers and transitions are recorded by
 * keep(), which stash() and replace() build on. The lists decide what is cancelled, while the name
 * maps are only a way to look work up. The destructor calls into the engine, so the engine must
 * outlive the scope.
 */
#include "engine/scope.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace eng {

namespace {

// Past this many handles the ended ones are dropped.
constexpr size_t kPruneAt = 64;

}  // namespace

Scope::Scope(Engine& engine) : engine_(engine) {}

Scope::~Scope() {
    cancelAll();
}

TimerHandle Scope::timer(double delayMs, Timers::Callback fn, int iterations) {
    return keep(engine_.timers().performWithDelay(delayMs, std::move(fn), iterations));
}

TransitionHandle Scope::to(const ObjectPtr& target, const TweenProps& props,
                           const TransitionOptions& options) {
    return keep(engine_.transitions().to(target, props, options));
}

TimerHandle Scope::keep(TimerHandle handle) {
    // Pruning comes before the new handle is added: with 64 held and 60 of them ended, 4 stay and
    // the new one makes 5. If all are still running the list grows past 64, and each later call
    // prunes again. An empty handle is returned but not recorded.
    if (timers_.size() >= kPruneAt) prune();
    if (handle) timers_.push_back(handle);
    return handle;
}

TransitionHandle Scope::keep(TransitionHandle handle) {
    if (transitions_.size() >= kPruneAt) prune();
    if (handle) transitions_.push_back(handle);
    return handle;
}

TimerHandle Scope::stash(const std::string& name, TimerHandle handle) {
    // An empty handle is stored too, after which the name no longer leads to any work.
    timerNames_[name] = handle;
    return keep(handle);
}

TransitionHandle Scope::stash(const std::string& name, TransitionHandle handle) {
    transitionNames_[name] = handle;
    return keep(handle);
}

TimerHandle Scope::replace(const std::string& name, TimerHandle handle) {
    // The new work has already been started by the caller. The old handle must be looked up before
    // stash() points the name at the new one, or the new work would be cancelled instead.
    engine_.timers().cancel(timerNamed(name));
    return stash(name, handle);
}

TransitionHandle Scope::replace(const std::string& name, TransitionHandle handle) {
    engine_.transitions().cancel(transitionNamed(name));
    return stash(name, handle);
}

TimerHandle Scope::timerNamed(const std::string& name) const {
    auto it = timerNames_.find(name);
    // A handle found here may belong to work that has ended, since prune() leaves the names alone.
    return it == timerNames_.end() ? TimerHandle{} : it->second;
}

TransitionHandle Scope::transitionNamed(const std::string& name) const {
    auto it = transitionNames_.find(name);
    return it == transitionNames_.end() ? TransitionHandle{} : it->second;
}

ListenerId Scope::onFrame(std::function<void(const FrameEvent&)> fn) {
    ListenerId id = engine_.addFrameListener(std::move(fn));
    // A zero id is not recorded. Recorded ids stay until cancelAll(), as listeners are not pruned.
    if (id) frameListeners_.push_back(id);
    return id;
}

ListenerId Scope::onKey(std::function<bool(const KeyEvent&)> fn) {
    ListenerId id = engine_.addKeyListener(std::move(fn));
    if (id) keyListeners_.push_back(id);
    return id;
}

ListenerId Scope::onApp(std::function<void(AppEvent)> fn) {
    ListenerId id = engine_.addAppListener(std::move(fn));
    if (id) appListeners_.push_back(id);
    return id;
}

void Scope::cancelAll() {
    for (TimerHandle h : timers_) engine_.timers().cancel(h);
    for (TransitionHandle h : transitions_) engine_.transitions().cancel(h);
    // Emptying the lists and names makes the scope ready for new work, and leaves the destructor
    // nothing to cancel a second time.
    timers_.clear();
    transitions_.clear();
    timerNames_.clear();
    transitionNames_.clear();
    for (ListenerId id : frameListeners_) engine_.removeFrameListener(id);
    for (ListenerId id : keyListeners_) engine_.removeKeyListener(id);
    for (ListenerId id : appListeners_) engine_.removeAppListener(id);
    frameListeners_.clear();
    keyListeners_.clear();
    appListeners_.clear();
}

size_t Scope::runningCount() const {
    size_t n = 0;
    // Ended handles that are not yet pruned add 0, and one kept twice counts twice: two pending
    // timers, one ended and one running transition give 3. Listeners are not counted.
    for (TimerHandle h : timers_) n += engine_.timers().isPending(h);
    for (TransitionHandle h : transitions_) n += engine_.transitions().isRunning(h);
    return n;
}

// Drops ended timers and transitions together, whichever list reached the limit.
void Scope::prune() {
    auto& timers = engine_.timers();
    auto& transitions = engine_.transitions();
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](TimerHandle h) { return !timers.isPending(h); }),
                  timers_.end());
    transitions_.erase(
        std::remove_if(transitions_.begin(), transitions_.end(),
                       [&](TransitionHandle h) { return !transitions.isRunning(h); }),
        transitions_.end());
}

}  // namespace eng
