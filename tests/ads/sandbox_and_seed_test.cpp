// The sandbox's advert card as a player on the desktop sees it, and the seeding of the game's
// random source at the rotation's load.
#include <gtest/gtest.h>

#include "engine/sandbox_ad_network.hpp"
#include "rotation_fixture.hpp"

namespace {

class SandboxCardTest : public RotationFixture {};

TEST_F(SandboxCardTest, TheCardNamesItsNetworkCountsLearnMoreAndClosesAfterADelay) {
    answer["applovin_exit_share"] = 1;
    answer["ads_exit_chance"] = 100;
    launch(Clients::kDevice);  // a phone's sandbox clients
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

// Whether anything seeds the game's source before the rotation loads is the whole game's test.
class SeedTest : public RotationFixture {};

TEST_F(SeedTest, TheRotationSeedsFromTheClockOrTheGivenSeedOnce) {
    load(Clients::kRecording, std::nullopt);
    EXPECT_EQ(kit().random.seed(), uint64_t(kStartWall));
    load(Clients::kRecording, 77);
    EXPECT_EQ(kit().random.seed(), 77u);
    // The rest of the run draws on, unseeded again: the settings answer, the lists, the draws.
    answer["applovin_interstitial_share"] = 1;
    http->answer("Command=Games_GetSettings2", {0, 200, eng::dumpJson(answer)});
    settings().callServer([] {});
    advance(3600);
    ASSERT_EQ(ads().drawList(game::AdOccasion::kInterstitial), std::vector<int>{1});
    EXPECT_EQ(kit().random.seed(), 77u);
}

}  // namespace
