// Value transitions: display properties (or any number) changed over time with an easing, after an
// optional delay. Targets are held weakly: when the object is gone, or has been taken off the
// stage, its transitions end without completing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/handle.hpp"

namespace eng {

class Clock;

using TransitionHandle = Handle<struct TransitionTag>;

// The properties to animate; absent ones are left alone. width and height apply to objects that
// take a size (images, rects).
// Written as TweenProps().setX(10).setAlpha(0).
struct TweenProps {
    std::optional<float> x, y, xScale, yScale, rotation, alpha, width, height;

    TweenProps& setX(float v) { return assign(x, v); }
    TweenProps& setY(float v) { return assign(y, v); }
    TweenProps& setXScale(float v) { return assign(xScale, v); }
    TweenProps& setYScale(float v) { return assign(yScale, v); }
    TweenProps& setScale(float v) { return assign(xScale, v).assign(yScale, v); }
    TweenProps& setRotation(float v) { return assign(rotation, v); }
    TweenProps& setAlpha(float v) { return assign(alpha, v); }
    TweenProps& setWidth(float v) { return assign(width, v); }
    TweenProps& setHeight(float v) { return assign(height, v); }

  private:
    TweenProps& assign(std::optional<float>& field, float v) {
        field = v;
        return *this;
    }
};

struct TransitionOptions {
    double time = 500;  // ms
    double delay = 0;   // ms before the start
    Easing easing = easing::linear;
    std::function<void()> onStart;     // when the delay is over, before the first change
    std::function<void()> onComplete;  // once, after the final values are set

    TransitionOptions() = default;
    explicit TransitionOptions(double timeMs, double delayMs = 0, Easing curve = easing::linear)
        : time(timeMs), delay(delayMs), easing(curve) {}
};

class Transitions {
  public:
    // onStage tells whether an object is on the stage; a target seen there and later not is taken
    // as removed. Without it only an expired target ends its transitions.
    explicit Transitions(const Clock& clock,
                         std::function<bool(const DisplayObject&)> onStage = nullptr);

    // From the values the target has when the transition starts to the given ones.
    TransitionHandle to(const ObjectPtr& target, const TweenProps& props,
                        const TransitionOptions& options = {});
    // The target jumps to the given values now and goes back to its present ones.
    TransitionHandle from(const ObjectPtr& target, const TweenProps& props,
                          const TransitionOptions& options = {});
    // Any number: set(value) each frame from `from` to `to`. With an owner it ends like a display
    // transition when the owner goes.
    TransitionHandle tween(double from, double to, std::function<void(double)> set,
                           const TransitionOptions& options = {}, const WeakObject& owner = {});

    // True when it was running (or waiting for its delay). Safe inside any callback.
    bool cancel(TransitionHandle handle);
    void cancelAll(const DisplayObject& target);
    void cancelAll();
    bool isRunning(TransitionHandle handle) const;
    size_t runningCount() const { return running_.size(); }

    // The transitions phase of a frame.
    void update();

  private:
    struct Transition;

    const Clock& clock_;
    std::function<bool(const DisplayObject&)> onStage_;
    std::vector<std::shared_ptr<Transition>> running_;
    uint64_t nextId_ = 1;

    TransitionHandle add(std::shared_ptr<Transition> t);
    void erase(uint64_t id);
    bool targetGone(Transition& t) const;
};

}  // namespace eng
