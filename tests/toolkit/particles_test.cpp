/*
 * Checks how an emitter's description is found, changed by options and run. readDescription()
 * turns a name into a description from either file form, and newEmitter() applies the overrides,
 * colours and size scale, then puts the emitter into a parent if it gets one. The engine's frames
 * move the particles from then on, so the tests only advance the clock.
 */
#include "toolkit/particles.hpp"
#include "support/module_fixture.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/pex.hpp"

using game::EmitterOptions;

class ParticlesTest : public testing_support::ModuleFixture {
  protected:
    // Must stay above particles: members are built in the order of declaration, and particles is
    // handed a reference to this one.
    game::Pex pex{engine().storage()};
    game::Particles particles{engine(), pex, random};

    // The name has no extension by default, which selects the JSON form; a test passes
    // "sparkle.pex" for the other.
    static EmitterOptions sparkle(const std::string& name = "sparkle") {
        EmitterOptions o;
        o.name = name;
        o.directoryPrefix = "particles/";
        return o;
    }
};

TEST_F(ParticlesTest, NamesWithoutAFormLoadTheJsonForm) {
    auto json = particles.readDescription(sparkle());
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["textureFileName"], "particles/particle-soft-32.png");
    // This local hides the fixture's member of the same name for the rest of the test.
    auto pex = particles.readDescription(sparkle("sparkle.pex"));
    ASSERT_TRUE(pex);
    EXPECT_EQ((*pex)["textureFileName"], "particles/particle-soft-32.png");
    // Both forms describe the same emitter.
    for (const char* field : {"maxParticles", "particleLifespan", "speed", "gravityy",
                              "startColorGreen", "finishColorAlpha", "blendFuncDestination"})
        EXPECT_EQ((*json)[field].get<double>(), (*pex)[field].get<double>()) << field;
}

TEST_F(ParticlesTest, OverridesColoursAndSizeScale) {
    EmitterOptions o = sparkle();
    // The overrides replace fields of the description, and a key the emitter has no use for, such
    // as "custom", is kept in it.
    o.overrides = {{"duration", 0.5},
                   {"particleLifespan", 1.2},
                   {"particleLifespanVariance", 0.3},
                   {"startColorBlue", 0.9},
                   {"custom", "passes"}};
    o.startColor = game::colors::kRed;
    o.particleSizeScale = 2;
    auto emitter = particles.newEmitter(&engine().stage().scenes(), o);
    ASSERT_TRUE(emitter);
    EXPECT_DOUBLE_EQ(emitter->duration, 0.5);
    EXPECT_DOUBLE_EQ(emitter->particleLifespan, 1.2);
    EXPECT_DOUBLE_EQ(emitter->particleLifespanVariance, 0.3);
    ASSERT_TRUE(emitter->cleanupDelay);
    // Duration, lifespan and its variance in milliseconds: (0.5 + 1.2 + 0.3) * 1000, the time
    // until the last particle can have died.
    EXPECT_DOUBLE_EQ(*emitter->cleanupDelay, 2000);
    const auto& d = emitter->description();
    EXPECT_NEAR(d["startColorRed"].get<double>(), 1, 1e-6);
    EXPECT_NEAR(d["startColorGreen"].get<double>(), 0.376, 5e-4);
    // 96/255 from kRed, not the 0.9 of the override, so the colour is applied after the overrides.
    EXPECT_NEAR(d["startColorBlue"].get<double>(), 0.376, 5e-4);  // the colour wins
    EXPECT_DOUBLE_EQ(d["startParticleSize"].get<double>(), 36);
    EXPECT_DOUBLE_EQ(d["finishParticleSize"].get<double>(), 8);
    EXPECT_EQ(d["custom"], "passes");
    EXPECT_EQ(emitter->parent(), &engine().stage().scenes());
    EXPECT_EQ(emitter->kind(), std::string("emitter"));
}

TEST_F(ParticlesTest, RunsEveryFrameAndStopsAfterItsDuration) {
    auto forever = particles.newEmitter(&engine().stage().scenes(), sparkle());
    ASSERT_TRUE(forever);
    // This emitter has no end, so there is no moment to clean it up and the optional stays empty.
    EXPECT_FALSE(forever->cleanupDelay);
    EmitterOptions burst = sparkle();
    burst.overrides = {{"duration", 0.2}};
    // Without a parent the emitter still runs each frame, as its stopping below shows.
    auto once = particles.newEmitter(nullptr, burst);
    advance(1000);
    EXPECT_GT(forever->system().particles().size(), 30u);
    EXPECT_TRUE(forever->system().emitting());
    EXPECT_FALSE(once->system().emitting());
    // The burst ended at 200 ms, but its particles live on; waiting the whole delay again outlasts
    // the longest of them.
    advance(*once->cleanupDelay);
    EXPECT_TRUE(once->system().particles().empty());
}

// A failed read gives a null pointer and a message on stderr instead of an exception. The message
// shows the path that was tried: ".json" is added to a bare name, while ".pex" stays as given.
TEST_F(ParticlesTest, UnreadableDescriptionsGiveNothing) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(particles.newEmitter(nullptr, sparkle("nothing_here")), nullptr);
    EXPECT_EQ(particles.newEmitter(nullptr, sparkle("nothing.pex")), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("particles.newEmitter() - cannot read particles/nothing_here.json"),
              std::string::npos);
    EXPECT_NE(err.find("particles.newEmitter() - cannot read particles/nothing.pex"),
              std::string::npos);
}
