/*
 * Checks palette colours and their conversions, then the font names, offsets and files that belong
 * to a font number. A Fonts object is built from a platform's name and answers for that platform,
 * while fontFile() is static and needs none.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"

using namespace game;

TEST(Colors, PaletteAndConversions) {
    EXPECT_EQ(colors::getTable(colors::kGlimmerloPurple),
              (std::array<float, 4>{55 / 255.f, 3 / 255.f, 113 / 255.f, 1}));
    EXPECT_EQ(colors::getTable(colors::kNone), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(colors::getTableComplex(colors::kRed),
              (eng::Json{{"r", 1.0f}, {"g", 96 / 255.f}, {"b", 96 / 255.f}, {"a", 1.0f}}));
    // Gray is 128/255, so doubling it gives 256/255: the result is not clamped to 1. Alpha stays
    // as it was, here and in getDarker().
    eng::Color lighter = colors::getLighter(colors::kGray, 2);
    for (float c : {lighter.r, lighter.g, lighter.b}) EXPECT_FLOAT_EQ(c, 256 / 255.f);
    EXPECT_FLOAT_EQ(lighter.a, 1);
    eng::Color darker = colors::getDarker(colors::kWhite, 2);
    EXPECT_EQ(colors::getTable(darker), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
}

TEST(Fonts, NamesAndOffsetsFollowThePlatform) {
    Fonts android("android"), ios("iphone os"), mac("mac os x"), linuxDesktop("linux");
    EXPECT_EQ(android.ttfFont(0), Fonts::kDefaultFont);
    // Offsets are fractions of the font size: -0.04 at size 20 gives -0.8.
    EXPECT_DOUBLE_EQ(android.ttfFontOffset(0) * 20, -0.8);
    EXPECT_EQ(android.ttfFont(9), "_font_HammersmithOne");
    EXPECT_DOUBLE_EQ(android.ttfFontOffset(9) * 20, 1.2);
    EXPECT_EQ(ios.ttfFont(9), "Hammersmith One");
    EXPECT_EQ(ios.ttfFontOffset(4), 0.12);
    EXPECT_EQ(mac.ttfFont(5), "Brady Bunch Remastered");
    EXPECT_EQ(mac.ttfFontOffset(1), -0.19);
    EXPECT_EQ(linuxDesktop.ttfFont(34), "AdvoCut");
    for (int n = 0; n < Fonts::kCount; ++n) EXPECT_EQ(linuxDesktop.ttfFontOffset(n), 0) << n;
    // Numbers outside the table fall back to the default font and a zero offset.
    EXPECT_EQ(android.ttfFont(35), Fonts::kDefaultFont);
    EXPECT_EQ(android.ttfFontOffset(-1), 0);
}

TEST(Fonts, EveryNumberHasAShippedFile) {
    EXPECT_EQ(Fonts::fontFile(Fonts::kGame), "fonts/TitanOne-Regular.ttf");
    EXPECT_EQ(Fonts::fontFile(Fonts::kHammersmith), "fonts/HammersmithOne-Regular.ttf");
    EXPECT_EQ(Fonts::fontFile(Fonts::kRounded), "fonts/Nunito-Bold.ttf");
    EXPECT_EQ(Fonts::fontFile(12), Fonts::fontFile(Fonts::kPlain));
    // Runs one past both ends, so the file given for a number out of range must exist too.
    for (int n = -1; n <= Fonts::kCount; ++n) {
        EXPECT_TRUE(
            std::filesystem::exists(std::string(GLIMMERLO_RESOURCE_DIR) + "/" + Fonts::fontFile(n)))
            << n;
    }
}
