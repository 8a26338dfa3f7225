/*
 * Checks the easing curves, looked up by name or called directly, as functions from progress to
 * eased value, both running from 0 to 1. Known points fix their shapes, the ends are pinned for
 * each listed name, and sampling shows which curves leave the range.
 */
#include "engine/easing.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Point {
    const char* name;
    double at;
    double expected;
};

TEST(Easing, KnownPoints) {
    // Worked by hand: inOutQuad at 0.25 is 2 * 0.25^2 = 0.125, outQuart at 0.5 is 1 - 0.5^4 =
    // 0.9375, and inExpo at 0.5 is 2^-5 = 1/32.
    const Point points[] = {
        {"linear", 0.5, 0.5},        {"inQuad", 0.5, 0.25},          {"outQuad", 0.5, 0.75},
        {"inOutQuad", 0.25, 0.125},  {"inOutQuad", 0.5, 0.5},        {"inOutQuad", 0.75, 0.875},
        {"outQuart", 0.5, 0.9375},   {"outExpo", 0.5, 1 - 1.0 / 32}, {"inExpo", 0.5, 1.0 / 32},
        {"outBack", 0.5, 1.0876975}, {"inOutBack", 0.5, 0.5},
    };
    for (const auto& p : points) {
        eng::Easing fn = eng::easing::byName(p.name);
        ASSERT_NE(fn, nullptr) << p.name;
        EXPECT_NEAR(fn(p.at), p.expected, 1e-6) << p.name << " at " << p.at;
    }
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (const char* name : {"linear", "inQuad", "outQuad", "inOutQuad", "outQuart", "inExpo",
                             "outExpo", "outBack", "inOutBack", "outElastic"}) {
        eng::Easing fn = eng::easing::byName(name);
        ASSERT_NE(fn, nullptr) << name;
        EXPECT_NEAR(fn(0), 0, 1e-9) << name;
        EXPECT_NEAR(fn(1), 1, 1e-9) << name;
    }
    // An unknown name gives null, so callers must check before calling.
    EXPECT_EQ(eng::easing::byName("outBounce"), nullptr);
}

TEST(Easing, BackAndElasticOvershoot) {
    double peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, eng::easing::outBack(i / 100.0));
    // The overshoot is about a tenth of the distance; the tolerance also covers the 0.01 sampling
    // steps.
    EXPECT_NEAR(peak, 1.1, 0.01);
    double low = 0;
    for (int i = 0; i <= 100; ++i) low = std::min(low, eng::easing::inOutBack(i / 100.0));
    EXPECT_LT(low, -0.05);
    double elasticPeak = 0;
    for (int i = 0; i <= 100; ++i)
        elasticPeak = std::max(elasticPeak, eng::easing::outElastic(i / 100.0));
    EXPECT_GT(elasticPeak, 1.0);
}

}  // namespace
