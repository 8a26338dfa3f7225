/*
 * Runs transitions on a virtual clock and checks the object properties they write. As in
 * advanceTo, the clock ticks first and update then moves the values, starts delayed transitions
 * and runs completions. Targets are shared pointers, and the function given to the constructor
 * reports whether an object is on the stage, so a target can end its transitions by being freed or
 * by leaving. Options hold time, delay, easing and callbacks, and one set may serve several calls.
 */
#include "engine/transition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/clock.hpp"
#include "engine/stage.hpp"

namespace {

constexpr double kFrame = 1000.0 / 60;

struct TransitionFixture : ::testing::Test {
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    eng::Stage stage;
    // The stage is declared before the transitions because their callback asks it; members are
    // destroyed in reverse, so it also outlives them.
    eng::Transitions transitions{clock,
                                 [this](const eng::DisplayObject& o) { return stage.contains(o); }};
    std::shared_ptr<eng::Rect> box = std::make_shared<eng::Rect>(10, 10);

    void SetUp() override { stage.scenes().insert(box); }

    void advanceTo(double ms) {
        while (clock.nowMs() + 1e-6 < ms) {
            clock.tick(kFrame);
            transitions.update();
        }
    }
};

TEST_F(TransitionFixture, ValuesFollowTheEasingAndCompleteOnceAtTheEnd) {
    int completions = 0;
    float xAtCompletion = 0;
    eng::TransitionOptions o;
    o.time = 1000;
    o.onComplete = [&] {
        ++completions;
        xAtCompletion = box->x;
    };
    transitions.to(box, eng::TweenProps().setX(100).setAlpha(0), o);
    eng::TransitionOptions eased;
    eased.time = 1000;
    eased.easing = eng::easing::outQuad;
    transitions.to(box, eng::TweenProps().setXScale(3), eased);

    advanceTo(500);
    EXPECT_NEAR(box->x, 50, 1e-3);
    EXPECT_NEAR(box->alpha, 0.5, 1e-3);
    // outQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so the scale going from 1 to 3 stands at
    // 2.5.
    EXPECT_NEAR(box->xScale, 1 + 2 * 0.75, 1e-3);
    EXPECT_EQ(box->y, 0) << "properties not named are left alone";
    advanceTo(1000);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(box->xScale, 3);
    EXPECT_EQ(xAtCompletion, 100);
    advanceTo(2000);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(transitions.runningCount(), 0u);
}

TEST_F(TransitionFixture, DelayedTransitionStartsFromTheValuesAtItsStart) {
    std::vector<double> started;
    eng::TransitionOptions o;
    o.time = 200;
    o.delay = 300;
    o.onStart = [&] { started.push_back(clock.nowMs()); };
    transitions.to(box, eng::TweenProps().setX(100), o);
    advanceTo(200);
    box->x = 60;  // moved by someone else during the delay
    advanceTo(400);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(started[0], 300, kFrame);
    // At 400 ms half of the 200 ms has run, so x is 60 + 40 * 0.5 = 80. Starting from the value at
    // the call, 0, would give 50.
    EXPECT_NEAR(box->x, 60 + 40 * (clock.nowMs() - 300) / 200, 1e-3);
    advanceTo(600);
    EXPECT_EQ(box->x, 100);
}

TEST_F(TransitionFixture, FromJumpsAtOnceAndReturns) {
    box->alpha = 0.8f;
    eng::TransitionOptions o;
    o.time = 100;
    o.delay = 100;
    transitions.from(box, eng::TweenProps().setAlpha(0), o);
    EXPECT_EQ(box->alpha, 0) << "hidden during the delay";
    advanceTo(150);
    // The current 0.8 is the destination: the delay ends at 100 ms, so at 150 ms half of it is
    // back.
    EXPECT_NEAR(box->alpha, 0.4, 1e-3);
    advanceTo(300);
    EXPECT_FLOAT_EQ(box->alpha, 0.8f);
}

TEST_F(TransitionFixture, RemovedOrDestroyedTargetEndsWithoutCompleting) {
    auto loose = std::make_shared<eng::Rect>(10, 10);  // never on the stage
    int completions = 0;
    eng::TransitionOptions o(1000);
    o.onComplete = [&] { ++completions; };
    transitions.to(box, eng::TweenProps().setX(100), o);
    // Never having been on the stage, this one cannot leave it, so its end comes from its
    // destruction; the box ends by removal.
    transitions.to(loose, eng::TweenProps().setX(100), o);
    transitions.tween(
        0, 1, [](double) {}, o, loose);
    advanceTo(100);
    box->removeSelf();  // still held here, but off the stage
    loose.reset();      // gone
    advanceTo(2000);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(transitions.runningCount(), 0u);
    EXPECT_LT(box->x, 20);
}

TEST_F(TransitionFixture, ObjectBuiltOffStageStillAnimates) {
    auto loose = std::make_shared<eng::Rect>(10, 10);
    eng::TransitionOptions o;
    o.time = 100;
    transitions.to(loose, eng::TweenProps().setWidth(50).setHeight(20), o);
    advanceTo(200);
    EXPECT_EQ(loose->width(), 50);
    EXPECT_EQ(loose->height(), 20);
}

TEST_F(TransitionFixture, CancelFromCallbacksAndCancelAllForOneTarget) {
    auto other = std::make_shared<eng::Rect>(10, 10);
    stage.scenes().insert(other);
    eng::TransitionOptions o;
    o.time = 100;
    eng::TransitionHandle victim;
    // victim is still empty here; capture by reference lets the callback see the handle assigned
    // below.
    o.onComplete = [&] { transitions.cancel(victim); };
    transitions.to(other, eng::TweenProps().setX(5), o);
    eng::TransitionOptions slow;
    slow.time = 1000;
    victim = transitions.to(other, eng::TweenProps().setY(5), slow);
    transitions.to(box, eng::TweenProps().setX(10), slow);
    transitions.to(box, eng::TweenProps().setY(10), slow);
    advanceTo(50);
    EXPECT_TRUE(transitions.isRunning(victim));
    // Cancelling stops both transitions of the box where they are, with no jump to the end, and
    // leaves those of the other target running.
    transitions.cancelAll(*box);
    float boxX = box->x;
    advanceTo(500);
    EXPECT_FALSE(transitions.isRunning(victim));
    EXPECT_EQ(box->x, boxX);
    EXPECT_EQ(transitions.runningCount(), 0u);
    EXPECT_FALSE(transitions.cancel(victim));
}

TEST_F(TransitionFixture, CompletionMayChainTheNextTransition) {
    // The endless pulse pattern: each half starts the other from its completion.
    int halves = 0;
    std::function<void(float)> pulse = [&](float scale) {
        eng::TransitionOptions o;
        o.time = 100;
        // scale is copied because this call of pulse has returned by the time the completion runs.
        o.onComplete = [&, scale] {
            ++halves;
            pulse(scale > 1 ? 0.9f : 1.2f);
        };
        transitions.to(box, eng::TweenProps().setScale(scale), o);
    };
    pulse(1.2f);
    advanceTo(1000);
    // Ten halves of 100 ms fit in 1000 ms; the lower bound allows for frames lost between one half
    // and the next.
    EXPECT_GE(halves, 8);
    EXPECT_LE(halves, 10);
    EXPECT_EQ(transitions.runningCount(), 1u);
}

TEST_F(TransitionFixture, TweenDrivesAnyNumber) {
    double volume = -1;
    eng::TransitionOptions o;
    o.time = 400;
    transitions.tween(
        1, 0, [&](double v) { volume = v; }, o);
    advanceTo(100);
    EXPECT_NEAR(volume, 0.75, 1e-6);
    advanceTo(500);
    EXPECT_EQ(volume, 0);
    EXPECT_FALSE(transitions.to(nullptr, eng::TweenProps().setX(1)));
    // Nonsense times finish at once instead of hanging or writing NaN.
    int done = 0;
    eng::TransitionOptions bad(std::nan(""), -5);
    bad.onComplete = [&] { ++done; };
    transitions.to(box, eng::TweenProps().setX(7), bad);
    advanceTo(clock.nowMs() + kFrame);
    EXPECT_EQ(box->x, 7);
    EXPECT_EQ(done, 1);
}

}  // namespace
