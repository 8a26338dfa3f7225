/*
 * Steps the particle simulation through known spans of time and compares what is alive with values
 * worked out by hand. Parameters come from a shared base or from JSON, go into a ParticleSystem or
 * Emitter, and update() then moves time on. Several tests first take one long step that emits a
 * single particle, then sixty short ones to age it by a second. The emitter test runs the same
 * simulation through the display tree, where each living particle has an image.
 */
#include "engine/particle_system.hpp"

#include "engine/emitter.hpp"

#include <gtest/gtest.h>

using eng::EmitterParams;
using eng::ParticleSystem;

namespace {
// Sixty of these steps make one second, up to floating-point rounding, so the counts checked after
// many steps allow a little slack.
constexpr double kFrame = 1.0 / 60;

// The base the tests vary: 60 particles over a 2 second life make 30 a second. Start and finish
// differ in size, red, blue and alpha, so a value halfway through life can't be mistaken for
// either end.
EmitterParams straightUp() {
    EmitterParams p;
    p.maxParticles = 60;
    p.particleLifespan = 2;
    p.angle = 90;
    p.speed = 100;
    p.startParticleSize = 20;
    p.finishParticleSize = 4;
    p.startColor = {1, 0, 0, 1};
    p.finishColor = {0, 0, 1, 0};
    return p;
}
}  // namespace

TEST(ParticleSystem, EmitsAtMaxParticlesOverLifespan) {
    ParticleSystem sys(straightUp());
    EXPECT_DOUBLE_EQ(sys.params().emissionRate(), 30);
    // No particle has reached its 2 second life yet, so the count is simply what was emitted.
    for (int i = 0; i < 60; ++i) sys.update(kFrame);  // one second
    EXPECT_NEAR(static_cast<double>(sys.particles().size()), 30, 1);
    for (int i = 0; i < 600; ++i) sys.update(kFrame);  // steady state: capped by the pool
    EXPECT_LE(sys.particles().size(), 60u);
    // Births and deaths now balance at 30 a second times 2 seconds, which is 60. The two missing
    // at most are slots freed but not yet filled again.
    EXPECT_GE(sys.particles().size(), 58u);
}

TEST(ParticleSystem, AngleSpeedGravitySizeAndColourOverLife) {
    EmitterParams p = straightUp();
    p.maxParticles = 1;  // one particle a lifespan
    p.gravityy = -100;   // the description's y grows upwards: this pulls down on screen
    ParticleSystem sys(p);
    // One particle over a 2 second life is one every 2 seconds, so this step emits exactly one. It
    // is born with no age, which the figures after one more second rely on.
    sys.update(2.0);  // one interval: emits the single particle at the origin
    ASSERT_EQ(sys.particles().size(), 1u);
    for (int i = 0; i < 60; ++i) sys.update(kFrame);  // one second of flight
    const auto& q = sys.particles()[0];
    // y = -v t + g t^2 / 2 with v = 100 up and g = 100 down: about -50 after one second.
    EXPECT_NEAR(q.y, -50, 2);
    EXPECT_NEAR(q.x, 0, 1e-3);
    // Half of the 2 second life has passed: 20 + (4 - 20) / 2 = 12. The colour is likewise midway
    // between opaque red and clear blue.
    EXPECT_NEAR(q.size, 12, 0.1);  // halfway from 20 to 4
    EXPECT_NEAR(q.color.r, 0.5, 0.01);
    EXPECT_NEAR(q.color.b, 0.5, 0.01);
    EXPECT_NEAR(q.color.a, 0.5, 0.01);
}

TEST(ParticleSystem, DurationStopsEmissionAndParticlesDie) {
    EmitterParams p = straightUp();
    p.duration = 0.5;
    p.particleLifespan = 1;
    ParticleSystem sys(p);
    // 31 frames are about 0.517 seconds, just past the duration. At 60 a second some 30 particles
    // have been born by then, and none is old enough to die.
    for (int i = 0; i < 31; ++i) sys.update(kFrame);
    EXPECT_FALSE(sys.emitting());
    size_t alive = sys.particles().size();
    EXPECT_GT(alive, 20u);
    // 61 frames are a little over the 1 second life, so even the last one born is gone.
    for (int i = 0; i < 61; ++i) sys.update(kFrame);
    EXPECT_TRUE(sys.particles().empty());
}

TEST(ParticleSystem, VariancesStayWithinTheirRanges) {
    EmitterParams p = straightUp();
    p.maxParticles = 200;
    p.startParticleSizeVariance = 5;
    p.angleVariance = 10;
    p.startColorVariance = {0, 0.2f, 0, 0};
    ParticleSystem sys(p, 7);
    // The rate is 200 / 2 = 100 a second, emitted here in a single step. The size bounds of 20 - 5
    // and 20 + 5 hold because the new particles have not begun to shrink.
    sys.update(1.0);
    ASSERT_GT(sys.particles().size(), 50u);
    // The bounds alone would also pass if the variance were ignored, so at least one size must
    // differ from the first.
    bool sizesDiffer = false;
    for (const auto& q : sys.particles()) {
        EXPECT_GE(q.size, 15);
        EXPECT_LE(q.size, 25);
        EXPECT_LE(q.color.g, 0.2f);
        // Heading within 10 degrees of straight up.
        EXPECT_LE(std::abs(q.vx), 100 * std::sin(10 * 3.14159 / 180) + 1e-3);
        if (q.size != sys.particles()[0].size) sizesDiffer = true;
    }
    EXPECT_TRUE(sizesDiffer);
}

TEST(ParticleSystem, DescriptionFieldsAndBadValues) {
    nlohmann::json d = {
        {"maxParticles", 1e12},       {"particleLifespan", 0.5}, {"startColorRed", 0.25},
        {"blendFuncDestination", 1},  {"speed", "fast"},         {"textureFileName", "spark.png"},
        {"finishParticleSize", -1.0}, {"emitterType", 1}};
    EmitterParams p = EmitterParams::fromJson(d);
    EXPECT_EQ(p.maxParticles, 5000);  // bounded pool
    EXPECT_FLOAT_EQ(p.startColor.r, 0.25f);
    EXPECT_TRUE(p.additive());
    EXPECT_EQ(p.speed, 0);  // a text where a number belongs keeps the default
    EXPECT_EQ(p.textureFileName, "spark.png");
    EXPECT_EQ(p.emitterType, 1);
    // A description that is not an object gives the defaults, and those do not blend additively.
    EXPECT_FALSE(EmitterParams::fromJson(nlohmann::json::array()).additive());
    // A huge rate still fills only the pool in one frame.
    ParticleSystem sys(p);
    sys.update(kFrame);
    EXPECT_LE(sys.particles().size(), 5000u);
}

TEST(ParticleSystem, RadialModeCirclesInwards) {
    EmitterParams p;
    p.emitterType = 1;
    p.maxParticles = 1;
    p.particleLifespan = 2;
    p.maxRadius = 100;
    p.minRadius = 0;
    p.rotatePerSecond = 90;
    ParticleSystem sys(p);
    sys.update(2.0);
    ASSERT_EQ(sys.particles().size(), 1u);
    EXPECT_NEAR(std::hypot(sys.particles()[0].x, sys.particles()[0].y), 100, 1e-3);
    // In one second, half the life, the radius falls from 100 to 50 while the particle turns by 90
    // degrees. Negative y is up on screen.
    for (int i = 0; i < 60; ++i) sys.update(kFrame);
    const auto& q = sys.particles()[0];
    EXPECT_NEAR(std::hypot(q.x, q.y), 50, 1);
    EXPECT_NEAR(q.x, 0, 1);  // a quarter turn from +x, counter-clockwise: straight up
    EXPECT_LT(q.y, 0);
}

TEST(Emitter, ChildrenFollowTheLivingParticles) {
    nlohmann::json d = {{"maxParticles", 10},
                        {"particleLifespan", 1},
                        {"speed", 50},
                        {"angle", 0},
                        {"startParticleSize", 8},
                        {"finishParticleSize", 8},
                        {"startColorAlpha", 0.5},
                        {"finishColorAlpha", 0.5},
                        {"blendFuncDestination", 1},
                        {"custom", "kept"}};
    auto emitter = std::make_shared<eng::Emitter>(d, nullptr);
    // Half a second at 10 a second gives about five particles, enough for the check of more than
    // three.
    for (int i = 0; i < 30; ++i) emitter->update(kFrame);
    ASSERT_EQ(emitter->numChildren(), 1u);
    // The emitter's one child is the layer that holds the particle images. The reference is used
    // again after stop(), to see the same layer emptied.
    auto& layer = static_cast<eng::Group&>(*emitter->child(0));
    ASSERT_EQ(layer.numChildren(), emitter->system().particles().size());
    ASSERT_GT(layer.numChildren(), 3u);
    auto& first = static_cast<eng::Image&>(*layer.child(0));
    EXPECT_FLOAT_EQ(first.width(), 8);
    EXPECT_FLOAT_EQ(first.alpha, 0.5f);
    EXPECT_EQ(first.blend, eng::BlendMode::kAdd);
    EXPECT_GT(first.x, 10);  // moving right at 50 units a second
    EXPECT_EQ(emitter->description()["custom"], "kept");
    emitter->stop();
    // 70 frames outlast the 1 second life, so with emission stopped every image has to go along
    // with its particle.
    for (int i = 0; i < 70; ++i) emitter->update(kFrame);
    EXPECT_EQ(layer.numChildren(), 0u);
}
