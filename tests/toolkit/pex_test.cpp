/*
 * Feeds particle emitter XML to Pex::parse and checks the flat set of fields that comes back,
 * keyed by element name plus attribute name, with a plain value attribute adding nothing to the
 * key. The first two tests share one sample text; the last one covers damaged input.
 */
#include <gtest/gtest.h>

#include "toolkit/pex.hpp"

using game::Pex;

namespace {
const char* kSample = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="spark-1.png" data="H4sI+AAA/BB=="/>
  <sourcePosition x="160.00" y="240.00"/>
  <speed value="90"/>
  <startColor red="1.00" green="0.50" blue="0.25" alpha="1"/>
  <gravity x="0" y="-50.5"/>
  <maxParticles value="120"/>
  <particleLifeSpan value="0"/>
  <blendFuncSource value="770"/>
  <emitterType value="zero"/>
</particleEmitterConfig>
)";
}

TEST(Pex, FieldNamesFromElementsAndAttributes) {
    auto r = Pex::parse(kSample);
    EXPECT_EQ(r["sourcePositionx"], 160.0);
    EXPECT_EQ(r["sourcePositiony"], 240.0);
    EXPECT_EQ(r["speed"], 90.0);
    // Colour attributes are appended with a capital, so red gives startColorRed, whereas x and y
    // are appended as they stand, as in gravityy.
    EXPECT_EQ(r["startColorRed"], 1.0);
    EXPECT_EQ(r["startColorGreen"], 0.5);
    EXPECT_EQ(r["startColorBlue"], 0.25);
    EXPECT_EQ(r["startColorAlpha"], 1.0);
    EXPECT_EQ(r["gravityy"], -50.5);
    EXPECT_EQ(r["maxParticles"], 120.0);
    EXPECT_EQ(r["blendFuncSource"], 770.0);
    // Not a number: absent. The texture gives only its name; root and declaration nothing.
    EXPECT_FALSE(r.contains("emitterType"));
    EXPECT_FALSE(r.contains("textureData"));
    EXPECT_FALSE(r.contains("textureName"));
    EXPECT_EQ(r["textureFileName"], "spark-1.png");
    for (auto it = r.begin(); it != r.end(); ++it) {
        EXPECT_EQ(it.key().find("particleEmitterConfig"), std::string::npos);
        EXPECT_EQ(it.key().find("xml"), std::string::npos);
    }
}

TEST(Pex, LifespanZeroBecomesOneAndTextureOverride) {
    auto r = Pex::parse(kSample, "other.png");
    // The sample's lifespan of 0 is raised to 1 and stored under two spellings, LifeSpan and
    // Lifespan. A non-zero 2.5 passes through unchanged.
    EXPECT_EQ(r["particleLifeSpan"], 1.0);
    EXPECT_EQ(r["particleLifespan"], 1.0);
    EXPECT_EQ(r["textureFileName"], "other.png");
    auto plain = Pex::parse("<particleLifeSpan value=\"2.5\"/>");
    EXPECT_EQ(plain["particleLifespan"], 2.5);
    EXPECT_FALSE(plain.contains("textureFileName"));
}

TEST(Pex, DamagedTextGivesWhatCanBeRead) {
    EXPECT_TRUE(Pex::parse("").empty());
    auto r = Pex::parse("<speed value=\"3\"/><angle value=");  // unterminated last tag
    EXPECT_EQ(r["speed"], 3.0);
    // The cut-off tag costs its own field and leaves the speed read before it intact.
    EXPECT_FALSE(r.contains("angle"));
    EXPECT_TRUE(Pex::parse("<speed value>").empty());  // no value token
}
