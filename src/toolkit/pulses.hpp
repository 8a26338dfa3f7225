// Endless pulses (scale, movement, rotation) and one-off pops and shakes of display objects.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "engine/display.hpp"
#include "engine/easing.hpp"
#include "engine/scope.hpp"
#include "engine/transition.hpp"

namespace game {

// The settings of an object's endless pulses, and the pulse transitions running on it.
struct PulseFields {
    double pulseTimeBigger = 300, delayBigger = 0;
    float scaleBigger = 1.2f;
    std::optional<float> alphaBigger;  // absent: the opacity at the time
    double pulseTimeSmaller = 500, delaySmaller = 0;
    float scaleSmaller = 0.95f;
    std::optional<float> alphaSmaller;
    double pulseTime1 = 250, pulseTime2 = 250, delay1 = 0, delay2 = 0;
    float xDiff1 = 0, yDiff1 = 0, xDiff2 = 0, yDiff2 = 0;
    float rotDiff1 = 0, rotDiff2 = 0;
    eng::Easing easing = eng::easing::linear;
    // The rest position; set by the caller (movement pulses take the position at their first
    // start when it is absent, as shakeGroup does).
    std::optional<float> origX, origY, origRotation;
    eng::TransitionHandle pulse, pulseMove, pulseRot;
};

class Pulses {
  public:
    explicit Pulses(eng::Transitions& transitions);

    // Endless pulses, tuned by the object's fields; absent objects are ignored.
    PulseFields& pulseFields(const eng::ObjectPtr& obj);
    void pulseToBigger(const eng::ObjectPtr& obj);
    void pulseToSmaller(const eng::ObjectPtr& obj);
    void pulseMove1(const eng::ObjectPtr& obj);
    void pulseMove2(const eng::ObjectPtr& obj);
    void pulseRot1(const eng::ObjectPtr& obj);
    void pulseRot2(const eng::ObjectPtr& obj);
    void stopPulses(const eng::ObjectPtr& obj);

    // Grows the object and brings it back, in the scope under names of its own.
    void pop(eng::Scope& scope, const eng::ObjectPtr& obj, double timeMs = 200, float scale = 1.2f);
    void shakeGroup(const eng::ObjectPtr& obj, float amount = 10);

  private:
    eng::Transitions& transitions_;
    std::map<const eng::DisplayObject*, std::pair<eng::WeakObject, PulseFields>> pulses_;

    using PulseStart = void (Pulses::*)(const eng::ObjectPtr&);
    // One half of an endless pulse: the transition, which starts the other half when it ends.
    eng::TransitionHandle pulseStep(const eng::ObjectPtr& obj, const eng::TweenProps& props,
                                    eng::TransitionOptions t, PulseStart next);
    // The fields, with the rest position taken from the object where the caller set none.
    PulseFields& restingFields(const eng::ObjectPtr& obj);
};

}  // namespace game
