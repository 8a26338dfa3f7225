/*
 * Runs endless pulses by chaining two half-steps: when one half's transition completes, its
 * callback starts the other half, until the transition is cancelled or the object is gone. An
 * object's settings, rest position and running handles share one map entry, found by address and
 * checked through a weak reference. A caller tunes the entry through pulseFields and then starts
 * either half. The entry is read again at each half, so a changed setting takes effect from the
 * next half on.
 */
#include "toolkit/pulses.hpp"

#include "toolkit/object_identity.hpp"

namespace game {

Pulses::Pulses(eng::Transitions& transitions) : transitions_(transitions) {}

PulseFields& Pulses::pulseFields(const eng::ObjectPtr& obj) {
    // Sweeping out dead objects on each call keeps the map from growing, and keeps a new object at
    // a reused address from inheriting old settings.
    for (auto it = pulses_.begin(); it != pulses_.end();)
        it = it->second.first.expired() ? pulses_.erase(it) : std::next(it);
    // A new entry holds an empty weak reference, which counts as expired, so it is filled in next.
    // Map nodes do not move, so the reference stays valid while other objects are added.
    auto& entry = pulses_[obj.get()];
    if (entry.first.expired()) entry = {obj, PulseFields{}};
    return entry.second;
}

eng::TransitionHandle Pulses::pulseStep(const eng::ObjectPtr& obj, const eng::TweenProps& props,
                                        eng::TransitionOptions t, PulseStart next) {
    std::weak_ptr<eng::DisplayObject> weak = obj;
    // The callback holds the object weakly, so a pulse does not keep it alive. Once the object is
    // gone, lock() gives null and the next half returns at its first test, which ends the chain.
    t.onComplete = [this, weak, next] { (this->*next)(weak.lock()); };
    return transitions_.to(obj, props, t);
}

PulseFields& Pulses::restingFields(const eng::ObjectPtr& obj) {
    PulseFields& f = pulseFields(obj);
    // Taken once and then kept, so both halves measure from the same point and the offsets do not
    // add up. From x 100 with differences 10 and -10 the object swings between 110 and 90.
    if (!f.origX) f.origX = obj->x;
    if (!f.origY) f.origY = obj->y;
    if (!f.origRotation) f.origRotation = obj->rotation;
    return f;
}

void Pulses::pulseToBigger(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = pulseFields(obj);
    // Without a set opacity the target is the present one, so this half leaves the opacity as it
    // is.
    auto props =
        eng::TweenProps().setScale(f.scaleBigger).setAlpha(f.alphaBigger.value_or(obj->alpha));
    f.pulse = pulseStep(obj, props, eng::TransitionOptions(f.pulseTimeBigger, f.delayBigger),
                        &Pulses::pulseToSmaller);
}

void Pulses::pulseToSmaller(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = pulseFields(obj);
    auto props =
        eng::TweenProps().setScale(f.scaleSmaller).setAlpha(f.alphaSmaller.value_or(obj->alpha));
    f.pulse = pulseStep(obj, props, eng::TransitionOptions(f.pulseTimeSmaller, f.delaySmaller),
                        &Pulses::pulseToBigger);
}

void Pulses::pulseMove1(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setX(*f.origX + f.xDiff1).setY(*f.origY + f.yDiff1);
    f.pulseMove =
        pulseStep(obj, props, eng::TransitionOptions(f.pulseTime1, f.delay1), &Pulses::pulseMove2);
}

void Pulses::pulseMove2(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setX(*f.origX + f.xDiff2).setY(*f.origY + f.yDiff2);
    f.pulseMove =
        pulseStep(obj, props, eng::TransitionOptions(f.pulseTime2, f.delay2), &Pulses::pulseMove1);
}

void Pulses::pulseRot1(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setRotation(*f.origRotation + f.rotDiff1);
    f.pulseRot = pulseStep(obj, props, eng::TransitionOptions(f.pulseTime1, f.delay1, f.easing),
                           &Pulses::pulseRot2);
}

void Pulses::pulseRot2(const eng::ObjectPtr& obj) {
    if (!obj) return;
    PulseFields& f = restingFields(obj);
    auto props = eng::TweenProps().setRotation(*f.origRotation + f.rotDiff2);
    f.pulseRot = pulseStep(obj, props, eng::TransitionOptions(f.pulseTime2, f.delay2, f.easing),
                           &Pulses::pulseRot1);
}

void Pulses::stopPulses(const eng::ObjectPtr& obj) {
    if (!obj) return;
    // The entry survives a stop, so a pulse started later uses the same settings and rest
    // position.
    PulseFields& f = pulseFields(obj);
    transitions_.cancel(f.pulse);
    transitions_.cancel(f.pulseMove);
    transitions_.cancel(f.pulseRot);
}

void Pulses::pop(eng::Scope& scope, const eng::ObjectPtr& obj, double timeMs, float scale) {
    if (!obj) return;
    std::string id = objectIdentity(obj.get());
    scope.stash(id + "popbigger", transitions_.to(obj, eng::TweenProps().setScale(scale),
                                                  eng::TransitionOptions(timeMs)));
    // The delay equals the growing time: with 200 ms the object grows from 0 to 200 and shrinks
    // from 200 to 400. It ends at scale 1, whatever its scale was before.
    scope.stash(id + "popreturn", transitions_.to(obj, eng::TweenProps().setScale(1),
                                                  eng::TransitionOptions(timeMs, timeMs)));
}

void Pulses::shakeGroup(const eng::ObjectPtr& obj, float amount) {
    if (!obj) return;
    // The rest position is recorded before the first tween moves the object. The three moves start
    // at 0, 50 and 101 ms, and the last one heads for that recorded position.
    PulseFields& f = restingFields(obj);
    float x = obj->x, y = obj->y;
    transitions_.to(obj, eng::TweenProps().setX(x + amount).setY(y + amount),
                    eng::TransitionOptions(50));
    transitions_.to(obj, eng::TweenProps().setX(x - amount).setY(y - amount),
                    eng::TransitionOptions(50, 50));
    transitions_.to(obj, eng::TweenProps().setX(*f.origX).setY(*f.origY),
                    eng::TransitionOptions(50, 101));
}

}  // namespace game
