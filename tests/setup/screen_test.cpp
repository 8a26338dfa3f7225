/*
 * Checks how reported device facts become a Config and how screen sizes follow from it. The device
 * helper fills a DeviceFacts and passes it through game::configure, and the resulting Config goes
 * on to diagonalInches or setScreenGlobals. deviceGeneration is tested on the bare arch string.
 */
#include "setup/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>

using game::Config;
using game::DeviceFacts;

namespace {
// A width and height of 0 stand for a screen size that was not reported, so diagonalInches falls
// back to a value chosen by device.
Config device(const std::string& platform, const std::string& model, const std::string& arch,
              double w = 0, double h = 0) {
    DeviceFacts facts;
    facts.platformName = platform;
    facts.model = model;
    facts.arch = arch;
    facts.widthInches = w;
    facts.heightInches = h;
    return game::configure(facts);
}
}  // namespace

TEST(Config, PlatformFlagsAndUnreportedValues) {
    Config c = device("Android", "SM-V700", "");
    EXPECT_TRUE(c.platform.android);
    EXPECT_FALSE(c.platform.ios);
    EXPECT_EQ(c.platform.name, "android");
    EXPECT_TRUE(c.device.isGear);
    EXPECT_EQ(c.device.country, "none");
    EXPECT_EQ(c.device.language, "none");
    EXPECT_EQ(c.device.ifate, "");
    EXPECT_TRUE(device("iPhone OS", "iPhone", "iPhone5,2").platform.ios);
    EXPECT_TRUE(device("Mac OS X", "", "").platform.mac);
}

// Only the first digit after the name counts, so "iPhone10,3" gives 1, not 10. "x86_64" gives 0
// although it contains digits.
TEST(Config, DeviceGenerationReadsOneDigit) {
    struct Case {
        const char* arch;
        int generation;
    } cases[] = {{"iPhone5,2", 5}, {"iPhone10,3", 1}, {"iPad4,1", 4}, {"iPod7,1", 7},
                 {"iPhone", 0},    {"x86_64", 0},     {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(game::deviceGeneration(c.arch), c.generation) << c.arch;
}

TEST(Screen, DiagonalByDevice) {
    EXPECT_DOUBLE_EQ(game::diagonalInches(device("Android", "Nexus", "", 3, 4)), 5);
    EXPECT_DOUBLE_EQ(game::diagonalInches(device("Android", "Nexus", "")), 4);
    EXPECT_DOUBLE_EQ(game::diagonalInches(device("iPhone OS", "iPhone", "iPhone4,1")), 3.5);
    // Generation 10 reads as 1, so this phone gets the same 3.5 inches as "iPhone4,1".
    EXPECT_DOUBLE_EQ(game::diagonalInches(device("iPhone OS", "iPhone", "iPhone10,3")), 3.5);
    EXPECT_DOUBLE_EQ(game::diagonalInches(device("iPhone OS", "iPhone", "iPhone7,2")), 4);
    EXPECT_DOUBLE_EQ(game::diagonalInches(device("iPhone OS", "iPad", "iPad4,1")), 9.7);
}

TEST(Screen, LetterboxMarginsWidenTheVisibleScreen) {
    // A left edge of -20 adds 20 on both sides: 320 + 40 = 360 wide, the right edge at -20 + 360 =
    // 340 and the first quarter at -20 + 90 = 70.
    game::ScreenMetrics m = game::setScreenGlobals(-20, 0, device("Android", "X", ""));
    EXPECT_EQ(m.screenLeft, -20);
    EXPECT_EQ(m.screenWidth, 360);
    EXPECT_EQ(m.screenRight, 340);
    EXPECT_EQ(m.screenBottom, 480);
    EXPECT_EQ(m.centerX, 160);
    EXPECT_EQ(m.quarterX, 70);
    EXPECT_EQ(m.threeQuarterX, 250);
    EXPECT_EQ(m.quarterY, 120);
    // The diagonal is 600 pixels over the default 4 inches, so 150 per inch.
    EXPECT_NEAR(m.pixelsPerInch, std::hypot(360.0, 480.0) / 4, 1e-9);
}
