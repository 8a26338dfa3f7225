/*
 * Changes display properties, or a plain number through a setter, from start to end values over
 * time. to(), from() and tween() each fill a Transition and pass it to add(), which numbers it and
 * puts it in running_. update() walks a copy of that list: it drops transitions whose target is
 * gone, waits out the delay, takes the start values once, applies the eased value and ends those
 * whose time is up. The done flag tells the walk about records that a callback has removed
 * meanwhile.
 */
#include "engine/transition.hpp"

#include <algorithm>
#include <array>

#include "engine/clock.hpp"

namespace eng {

namespace {

constexpr double kSlackMs = 1e-6;  // frame times are sums of 1000/60

enum Prop { kX, kY, kXScale, kYScale, kRotation, kAlpha, kWidth, kHeight, kPropCount };

// The order must follow Prop, as the index is the only link between them: slot 4 is both kRotation
// and p.rotation.
std::array<std::optional<float>, kPropCount> asArray(const TweenProps& p) {
    return {p.x, p.y, p.xScale, p.yScale, p.rotation, p.alpha, p.width, p.height};
}

float get(const DisplayObject& o, int prop) {
    switch (prop) {
        case kX:
            return o.x;
        case kY:
            return o.y;
        case kXScale:
            return o.xScale;
        case kYScale:
            return o.yScale;
        case kRotation:
            return o.rotation;
        case kAlpha:
            return o.alpha;
        case kWidth:
            return o.width();
        default:
            return o.height();
    }
}

void set(DisplayObject& o, int prop, float v) {
    switch (prop) {
        case kX:
            o.x = v;
            break;
        case kY:
            o.y = v;
            break;
        case kXScale:
            o.xScale = v;
            break;
        case kYScale:
            o.yScale = v;
            break;
        case kRotation:
            o.rotation = v;
            break;
        case kAlpha:
            o.alpha = v;
            break;
        case kWidth:
            o.setWidth(v);
            break;
        default:
            o.setHeight(v);
            break;
    }
}

}  // namespace

// With a setter this is a number tween using fromValue and toValue. Without one, an engaged end[p]
// marks property p as animated, and start[p] has meaning for those only, once begin() has run.
struct Transitions::Transition {
    uint64_t id = 0;
    WeakObject target;  // display transitions, and tweens with an owner
    bool hasTarget = false;
    bool seenOnStage = false;
    const DisplayObject* raw = nullptr;  // identity for cancelAll(target); never dereferenced
    std::array<std::optional<float>, kPropCount> end;
    std::array<float, kPropCount> start{};
    double fromValue = 0, toValue = 0;  // tweens
    std::function<void(double)> setter;
    TransitionOptions options;
    double startMs = 0;
    bool started = false;
    bool done = false;

    void begin(const DisplayObject* obj) {
        if (!obj) return;
        for (int p = 0; p < kPropCount; ++p)
            if (end[p]) start[p] = get(*obj, p);
    }

    // The setter case comes first because obj may be null for a tween without an owner. Otherwise
    // each animated property is mixed linearly: x from 10 to 30 at eased 0.25 gives 15. eased is
    // not clamped, so a curve that leaves 0 to 1 overshoots.
    void apply(DisplayObject* obj, double eased) {
        if (setter) {
            setter(fromValue + (toValue - fromValue) * eased);
            return;
        }
        for (int p = 0; p < kPropCount; ++p)
            if (end[p]) set(*obj, p, static_cast<float>(start[p] + (*end[p] - start[p]) * eased));
    }
};

Transitions::Transitions(const Clock& clock, std::function<bool(const DisplayObject&)> onStage)
    : clock_(clock), onStage_(std::move(onStage)) {}

TransitionHandle Transitions::add(std::shared_ptr<Transition> t) {
    t->id = nextId_++;
    // A bad time or delay (negative, not a number) counts as none, so it can never hang.
    if (!(t->options.time > 0)) t->options.time = 0;
    if (!(t->options.delay > 0)) t->options.delay = 0;
    t->startMs = clock_.nowMs() + t->options.delay;
    if (!t->options.easing) t->options.easing = easing::linear;
    running_.push_back(t);
    return TransitionHandle{t->id};
}

TransitionHandle Transitions::to(const ObjectPtr& target, const TweenProps& props,
                                 const TransitionOptions& options) {
    if (!target) return {};
    auto t = std::make_shared<Transition>();
    t->target = target;
    t->hasTarget = true;
    t->raw = target.get();
    t->end = asArray(props);
    t->options = options;
    return add(std::move(t));
}

TransitionHandle Transitions::from(const ObjectPtr& target, const TweenProps& props,
                                   const TransitionOptions& options) {
    if (!target) return {};
    TweenProps back;
    auto given = asArray(props);
    std::array<std::optional<float>, kPropCount> present;
    for (int p = 0; p < kPropCount; ++p) {
        if (!given[p]) continue;
        // Read before the jump overwrites it, as this becomes the end value. The start is read
        // later by begin(): with x at 100 and 0 given, x shows 0 during the delay, then returns to
        // 100.
        present[p] = get(*target, p);
        set(*target, p, *given[p]);
    }
    auto t = std::make_shared<Transition>();
    t->target = target;
    t->hasTarget = true;
    t->raw = target.get();
    t->end = present;
    t->options = options;
    return add(std::move(t));
}

TransitionHandle Transitions::tween(double from, double to, std::function<void(double)> set,
                                    const TransitionOptions& options, const WeakObject& owner) {
    if (!set) return {};
    auto t = std::make_shared<Transition>();
    t->fromValue = from;
    t->toValue = to;
    t->setter = std::move(set);
    t->options = options;
    if (auto o = owner.lock()) {
        t->target = owner;
        t->hasTarget = true;
        t->raw = o.get();
    }
    return add(std::move(t));
}

void Transitions::erase(uint64_t id) {
    auto it = std::find_if(running_.begin(), running_.end(),
                           [id](const std::shared_ptr<Transition>& t) { return t->id == id; });
    if (it == running_.end()) return;
    (*it)->done = true;
    running_.erase(it);
}

bool Transitions::cancel(TransitionHandle handle) {
    bool was = isRunning(handle);
    erase(handle.id);
    return was;
}

void Transitions::cancelAll(const DisplayObject& target) {
    // Marked as well as removed, because update() may be walking a copy that still holds them.
    for (auto& t : running_)
        if (t->raw == &target) t->done = true;
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const std::shared_ptr<Transition>& t) { return t->done; }),
                   running_.end());
}

void Transitions::cancelAll() {
    for (auto& t : running_) t->done = true;
    running_.clear();
}

bool Transitions::isRunning(TransitionHandle handle) const {
    return std::any_of(running_.begin(), running_.end(),
                       [&](const std::shared_ptr<Transition>& t) { return t->id == handle.id; });
}

// Gone means expired, or off the stage after being seen on it; an object not yet put on the stage
// keeps its transitions. update() asks before it tests the delay, so a waiting transition can end
// here too.
bool Transitions::targetGone(Transition& t) const {
    if (!t.hasTarget) return false;
    ObjectPtr obj = t.target.lock();
    if (!obj) return true;
    if (!onStage_) return false;
    bool on = onStage_(*obj);
    if (on) t.seenOnStage = true;
    return t.seenOnStage && !on;
}

void Transitions::update() {
    const double now = clock_.nowMs();
    auto snapshot = running_;
    for (auto& t : snapshot) {
        if (t->done) continue;
        if (targetGone(*t)) {
            erase(t->id);
            continue;
        }
        if (now + kSlackMs < t->startMs) continue;
        ObjectPtr obj = t->target.lock();  // keeps the target alive through the callbacks
        // Start values are taken before onStart runs, so what onStart does to the target does not
        // shift them. onStart may also cancel this transition, hence the second look at done.
        if (!t->started) {
            t->started = true;
            t->begin(t->setter ? nullptr : obj.get());
            if (t->options.onStart) t->options.onStart();
            if (t->done) continue;
        }
        double time = t->options.time;
        // A time of 0 finishes at once and avoids the division. Start 1000, time 500 and now 1125
        // give 0.25.
        double progress = time <= 0 ? 1 : std::clamp((now - t->startMs) / time, 0.0, 1.0);
        if (now + kSlackMs >= t->startMs + time) progress = 1;
        // The last step uses exactly 1.0, whatever the curve would return there.
        t->apply(obj.get(), progress >= 1 ? 1.0 : t->options.easing(progress));
        if (progress >= 1) {
            // Erased first, so onComplete finds isRunning() false for this transition.
            erase(t->id);
            if (t->options.onComplete) t->options.onComplete();
        }
    }
}

}  // namespace eng
