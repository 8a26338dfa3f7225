/*
 * Runs the pulse effects on a box against the test clock and compares its scale, position,
 * rotation and alpha at the ends of the legs. pop is given a scope, which can cancel its
 * transitions; the repeating pulses run until stopPulses. Per-object settings and rest values go
 * through pulseFields, set before a pulse starts.
 */
#include <cstdio>
#include <string>

#include "support/module_fixture.hpp"
#include "toolkit/pulses.hpp"

class PulsesTest : public testing_support::ModuleFixture {
  protected:
    // The base fixture is constructed before this member, so engine() can be called here.
    game::Pulses pulses{engine().transitions()};
};

TEST_F(PulsesTest, CancellingTheScopeStopsEverythingInIt) {
    int fired = 0;
    auto r = box();
    scope().stash("a", engine().timers().performWithDelay(100, [&](int) { ++fired; }));
    scope().stash("b", engine().timers().performWithDelay(
                           300, [&](int) { ++fired; }, 0));
    scope().stash("move", engine().transitions().to(r, eng::TweenProps().setX(300),
                                                    eng::TransitionOptions(1000)));
    pulses.pop(scope(), r);  // puts its two transitions in the scope too
    // Two timers, the move, and the growing and returning halves of the pop.
    EXPECT_EQ(scope().runningCount(), 5u);
    advance(50);
    scope().cancelAll();
    EXPECT_EQ(scope().runningCount(), 0u);
    EXPECT_FALSE(scope().timerNamed("a"));
    EXPECT_FALSE(scope().transitionNamed("move"));
    float x = r->x, scale = r->xScale;
    // Long enough for both timers and the move to have come due, so a survivor would show in the
    // checks below.
    advance(2000);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(r->x, x);
    EXPECT_FLOAT_EQ(r->xScale, scale);
}

TEST_F(PulsesTest, PopGrowsAndReturns) {
    auto r = box();
    pulses.pop(scope(), r);
    advance(100);
    EXPECT_NEAR(r->xScale, 1.1, 0.02);
    advance(100);
    EXPECT_NEAR(r->xScale, 1.2, 0.02);
    advance(100);
    EXPECT_NEAR(r->xScale, 1.1, 0.02);
    // 417 ms in all: a little past the 400 ms end, so the scale can be compared exactly.
    advance(117);
    EXPECT_FLOAT_EQ(r->xScale, 1);
    char id[32];
    std::snprintf(id, sizeof id, "%p", static_cast<const void*>(r.get()));
    // The names start with the object's address, which keeps pops of different objects in one
    // scope apart.
    EXPECT_TRUE(scope().transitionNamed(std::string(id) + "popbigger"));
    EXPECT_TRUE(scope().transitionNamed(std::string(id) + "popreturn"));
    pulses.pop(scope(), r, 400, 2);
    // The time passed to pop is that of the growing half alone, so the peak of 2 comes at 400 ms.
    advance(400);
    EXPECT_NEAR(r->xScale, 2, 0.03);
}

TEST_F(PulsesTest, ShakeTimings) {
    auto r = box();
    pulses.shakeGroup(r);
    advance(50);
    EXPECT_NEAR(r->x, 110, 0.5);
    EXPECT_NEAR(r->y, 210, 0.5);
    advance(50);
    EXPECT_NEAR(r->x, 90, 0.5);
    EXPECT_NEAR(r->y, 190, 0.5);
    advance(67);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(r->y, 200);
    // The rest position is kept: a second shake from a moved object returns there.
    r->x = 150;
    pulses.shakeGroup(r, 5);
    advance(200);
    EXPECT_FLOAT_EQ(r->x, 100);
    EXPECT_FLOAT_EQ(pulses.pulseFields(r).origX.value_or(0), 100);
}

TEST_F(PulsesTest, ScalePulseRunsUntilStopped) {
    auto r = box();
    pulses.pulseToBigger(nullptr);  // nothing
    pulses.pulseToBigger(r);
    advance(300);
    EXPECT_NEAR(r->xScale, 1.2, 0.01);
    advance(500);
    EXPECT_NEAR(r->xScale, 0.95, 0.01);
    advance(300);
    EXPECT_NEAR(r->xScale, 1.2, 0.01);
    // Stopping freezes the scale where it is and does not bring it back to 1.
    pulses.stopPulses(r);
    float s = r->xScale;
    advance(1000);
    EXPECT_FLOAT_EQ(r->xScale, s);
    // Tuned by the object's fields.
    auto& f = pulses.pulseFields(r);
    f.scaleBigger = 1;
    f.scaleSmaller = 0.9f;
    f.alphaSmaller = 0.5f;
    pulses.pulseToSmaller(r);
    // This entry point begins with the shrinking leg of 500 ms, then grows for 300 ms.
    advance(500);
    EXPECT_NEAR(r->xScale, 0.9, 0.01);
    EXPECT_NEAR(r->alpha, 0.5, 0.01);
    advance(300);
    EXPECT_NEAR(r->xScale, 1, 0.01);
}

TEST_F(PulsesTest, MovementAndRotationPulses) {
    auto r = box();
    auto& f = pulses.pulseFields(r);
    f.origX = 100;
    f.origY = 200;
    f.xDiff1 = 10;
    f.xDiff2 = -10;
    f.origRotation = 0;
    f.rotDiff1 = 5;
    f.rotDiff2 = -5;
    pulses.pulseMove1(r);
    pulses.pulseRot1(r);
    advance(250);
    // Targets are the rest value plus each difference in turn: 100 + 10, then 100 - 10, at 250 ms
    // a leg.
    EXPECT_NEAR(r->x, 110, 0.5);
    EXPECT_NEAR(r->rotation, 5, 0.2);
    advance(250);
    EXPECT_NEAR(r->x, 90, 0.5);
    EXPECT_NEAR(r->rotation, -5, 0.2);
    advance(250);
    EXPECT_NEAR(r->x, 110, 0.5);
    pulses.stopPulses(r);
}
