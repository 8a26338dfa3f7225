// The sandbox's advert card as a player on the desktop sees it, and the seeding of the game's
// random source at the rotation's load.
#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "engine/sandbox_ad_network.hpp"
#include "startup/command_line.hpp"

namespace {

class SandboxCardTest : public AdsFixture {};

TEST_F(SandboxCardTest, TheCardNamesItsNetworkCountsLearnMoreAndClosesAfterADelay) {
    answer["applovin_exit_share"] = 1;
    answer["ads_exit_chance"] = 100;
    launch(options());  // a phone's sandbox clients
    ASSERT_TRUE(ads().possiblyShowExitAd());
    EXPECT_TRUE(find("ad card"));
    EXPECT_TRUE(showsText("AppLovin"));
    EXPECT_TRUE(showsText("Learn more"));
    EXPECT_EQ(counter("numAdsViewed"), 1);
    EXPECT_FALSE(showsText("Close")) << "not at once";
    advance(eng::SandboxAdNetwork::kCloseDelayMs - 100);
    EXPECT_FALSE(showsText("Close"));
    advance(200);
    EXPECT_TRUE(showsText("Close"));
    ASSERT_TRUE(tap("ad learn more"));
    EXPECT_EQ(counter("numAdsClicked"), 1);
    EXPECT_TRUE(find("ad card")) << "a click leaves the card up";
    ASSERT_TRUE(tap("ad close"));
    EXPECT_FALSE(find("ad card"));
    EXPECT_EQ(counter("numAdsViewed"), 1);
}

class SeedTest : public AdsFixture {
  protected:
    uint64_t seedAfterLoad(std::vector<std::string> args) {
        game::AppOptions o = options();
        o.launch = game::parseCommandLine(args).options;
        o.engine.profile = profile;
        create(std::move(o));
        engine().clock().setWallSeconds(kStartWall + 42);
        EXPECT_EQ(app->random().seed(), 0u) << "nothing seeds it before the rotation loads";
        app->main();
        return app->random().seed();
    }
};

TEST_F(SeedTest, TheRotationSeedsFromTheClockOrTheGivenSeedOnce) {
    EXPECT_EQ(seedAfterLoad({}), uint64_t(kStartWall) + 42);
    EXPECT_EQ(seedAfterLoad({"--seed", "77"}), 77u);
    // The rest of the run draws on, unseeded again: the settings answer, the lists, the draws.
    answer["applovin_interstitial_share"] = 1;
    http->answer("Command=Games_GetSettings2", {0, 200, eng::dumpJson(answer)});
    advance(3600);
    EXPECT_EQ(app->random().seed(), 77u);
}

}  // namespace
