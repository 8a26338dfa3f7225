/*
 * Checks how a DeviceProfile is filled: from the running system and its locale, from a preset
 * description, or from what a browser reports. A description is a preset name followed by
 * comma-separated key=value overrides. browserDevice writes such a text and presetProfile reads
 * it, so the last test sends one's output through the other. Device identifiers are made and
 * validated separately and handed in by the caller.
 */
#include "engine/device.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const std::string kId = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";

TEST(Device, IdentifiersAreFreshAndWellFormed) {
    std::string a = eng::newDeviceId(), b = eng::newDeviceId();
    EXPECT_TRUE(eng::validDeviceId(a)) << a;
    EXPECT_NE(a, b);
    // In the 8-4-4-4-12 layout index 14 opens the third group (8 + 1 + 4 + 1), where a random UUID
    // carries its version, 4.
    EXPECT_EQ(a[14], '4');
    // Besides the empty and the shapeless text, each is one step from valid: a digit short, an
    // underscore for a dash, a g among the hex digits.
    for (const char* bad :
         {"", "not-an-id", "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f",
          "0f1e2d3c_4b5a-4968-8776-a5b4c3d2e1f0", "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1fg"})
        EXPECT_FALSE(eng::validDeviceId(bad)) << bad;
}

TEST(Device, LocaleNames) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    for (const Case& c : {Case{"en_US.UTF-8", "en", "US"}, Case{"de_DE@euro", "de", "DE"},
                          Case{"pt-br", "pt", "BR"}, Case{"fr", "fr", ""}, Case{"C", "", ""},
                          Case{"POSIX", "", ""}, Case{"", "", ""}}) {
        eng::DeviceProfile p;
        // A locale without a country must clear the old value, as the "fr" and "C" cases show.
        p.country = "stale";
        eng::applyLocale(p, c.locale);
        EXPECT_EQ(p.language, c.language) << c.locale;
        EXPECT_EQ(p.country, c.country) << c.locale;
    }
}

TEST(Device, DesktopReadsTheSystemAndTheLocale) {
    const char* saved = std::getenv("LC_ALL");
    // Copied at once, since setenv may invalidate the pointer getenv returned.
    std::string keep = saved ? saved : "";
    setenv("LC_ALL", "sv_SE.UTF-8", 1);
    auto p = eng::desktopProfile(kId);
    // Restored before the checks, and unset if it was unset before, so that later tests see the
    // environment as it was.
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(p.platformName, "Linux");
    EXPECT_FALSE(p.platformVersion.empty());
    EXPECT_FALSE(p.arch.empty());
    EXPECT_EQ(p.language, "sv");
    EXPECT_EQ(p.country, "SE");
    EXPECT_EQ(p.uuid, kId);
    // Left without a value, which differs from the false that an iOS preset can set below.
    EXPECT_FALSE(p.ifate.has_value());
    EXPECT_EQ(p.widthInches, 0);
}

TEST(Device, PresetsWithOverrides) {
    std::string error;
    auto android =
        eng::presetProfile("android,model=SM-G900F,version=4.4.2,locale=en_GB", kId, &error);
    ASSERT_TRUE(android) << error;
    EXPECT_EQ(android->platformName, "Android");
    EXPECT_EQ(android->model, "SM-G900F");
    EXPECT_EQ(android->platformVersion, "4.4.2");
    EXPECT_EQ(android->country, "GB");
    EXPECT_EQ(android->uuid, kId);
    EXPECT_FALSE(android->ifate.has_value());
    EXPECT_GT(android->heightInches, 0);

    auto ios = eng::presetProfile("ios,ifate=false,width=2.5", kId, &error);
    ASSERT_TRUE(ios) << error;
    EXPECT_EQ(ios->platformName, "iPhone OS");
    EXPECT_EQ(ios->ifate, std::optional<bool>(false));
    EXPECT_EQ(ios->widthInches, 2.5);
    EXPECT_TRUE(eng::validDeviceId(ios->ifa));
    EXPECT_TRUE(eng::validDeviceId(ios->ifv));
    EXPECT_NE(ios->ifa, ios->ifv);

    // An unknown or empty preset name, an unknown key, a value that is no boolean, a negative
    // size, a size that is no number, and a key without a value.
    for (const char* bad : {"windows", "", "android,colour=red", "ios,ifate=maybe",
                            "android,width=-1", "android,width=big", "android,model"}) {
        // Cleared each time, or the message from the previous text would satisfy the check.
        error.clear();
        EXPECT_FALSE(eng::presetProfile(bad, kId, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_TRUE(eng::presetProfile("ios", "short", nullptr)) << "a damaged id does not crash";
}

}  // namespace

// A browser's user agent picks the preset; its language and screen follow, and the description
// is one that presetProfile takes.
TEST(Device, BrowserFactsBecomeAPreset) {
    struct Case {
        const char* userAgent;
        const char* language;
        int width, height;
        const char* description;
        // Null for the desktop case, where the platform name is not compared.
        const char* platformName;
    };
    // Sizes in inches match 160 pixels to the inch for phones and 96 for desktops: 412 / 160 =
    // 2.575 gives 2.6, and 1920 / 96 gives 20.0. An empty language or a size of 0 leaves its keys
    // out, and the underscores of an iOS version become dots.
    const Case cases[] = {
        {"Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 Chrome/116 Mobile "
         "Safari/537.36",
         "de-DE", 412, 915, "android,version=13,model=Pixel 7,locale=de-DE,width=2.6,height=5.7",
         "Android"},
        {"Mozilla/5.0 (Linux; Android 4.4.2; SM-G900F Build/KOT49H) AppleWebKit/537.36", "en-US",
         360, 640, "android,version=4.4.2,model=SM-G900F,locale=en-US,width=2.2,height=4.0",
         "Android"},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 16_6 like Mac OS X) AppleWebKit/605.1.15", "fr", 390,
         844, "ios,version=16.6,model=iPhone,locale=fr,width=2.4,height=5.3", "iPhone OS"},
        {"Mozilla/5.0 (iPad; CPU OS 15_0 like Mac OS X)", "", 0, 0, "ios,version=15.0,model=iPad",
         "iPhone OS"},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/116 Safari/537.36", "en-GB",
         1920, 1080, "desktop,locale=en-GB,width=20.0,height=11.2", nullptr},
        // Separators in what the browser says cannot break the description apart.
        {"Mozilla/5.0 (Linux; Android 12; Ph,one=X) Mobile", "e,n=x", 360, 640,
         "android,version=12,model=PhoneX,locale=enx,width=2.2,height=4.0", "Android"},
    };
    for (const Case& c : cases) {
        const std::string description =
            eng::browserDevice({c.userAgent, c.language, c.width, c.height});
        EXPECT_EQ(description, c.description) << c.userAgent;
        std::string error;
        // The description must also be accepted as a preset, not merely look right.
        auto profile = eng::presetProfile(description, eng::newDeviceId(), &error);
        ASSERT_TRUE(profile) << description << ": " << error;
        if (c.platformName) {
            EXPECT_EQ(profile->platformName, c.platformName) << description;
        }
    }
}
