// The advert rotation in the whole game: its refusal gives the rating question its turn after a
// solve, the house offers are one of its sources, and it seeds the game's random source as it
// loads.
#include <gtest/gtest.h>

#include <cctype>

#include "ads_fixture.hpp"
#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "startup/command_line.hpp"
#include "state/progress.hpp"
#include "toolkit/popups.hpp"

namespace {

using eng::AdNetworkKind;

class AdsTest : public AdsFixture {};

TEST_F(AdsTest, AdBuddizWithNoAdReadyGivesTheRatingPromptItsTurn) {
    answer["adbuddiz_interstitial_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    launch();
    pastSessionStart();
    client(AdNetworkKind::AdBuddiz).adReady = false;  // the rotation's answer: tested on it

    // A solved puzzle: the rotation says no, so the rating check counts.
    const auto checks = [&] { return app->state()["rating"]["numberOfChecks"].get<int>(); };
    const int before = checks();
    // A pack played before: no first-play tips.
    auto other = app->gamedata->packs.at(10);
    app->progress->recordSolve(*other, *other->things[0], 50, 1);
    app->current.pack = app->gamedata->packs.at(1);
    ASSERT_TRUE(engine().scenes().gotoScene("scene_question"));
    advance(500);
    for (char c : app->state()["thing"].get<std::string>()) {
        for (auto phase : {eng::KeyEvent::Phase::Down, eng::KeyEvent::Phase::Up}) {
            injectKey(std::string(1, char(std::tolower(c))), phase);
            frame();
        }
    }
    for (int i = 0; i < 60 && !app->state()["solved"].get<bool>(); ++i) frame();
    ASSERT_TRUE(app->state()["solved"].get<bool>());
    EXPECT_EQ(checks(), before + 1);
    EXPECT_TRUE(client(AdNetworkKind::AdBuddiz).shows.empty());
}

class OffersTest : public AdsFixture {
  protected:
    void launchWithOffers(const eng::Json& offers) {
        answer["offers"] = offers;
        answer["offers_interstitial_share"] = 1;
        launch();
    }
    game::Offers& offers() { return *app->offers; }
    // Lets the 1 ms wait before an offer shows pass.
    void shown() { advance(50); }
};

TEST_F(OffersTest, OffersWithoutAddressNeverShow) {
    launchWithOffers(eng::Json::parse(R"([{"name":"a","text":"t","priority":3},
                                          {"name":"b","url":"","priority":1}])"));
    EXPECT_FALSE(ads().switchedOff(game::AdProvider::Offers)) << "the list is not empty";
    EXPECT_TRUE(offers().offers().empty());
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(offers().showAd());
    pastSessionStart();
    app->settings->t["ads_interstitial_chance"] = 100;
    EXPECT_FALSE(ads().possiblyShowInterstitial());
    EXPECT_EQ(counter("numAdsViewed"), 0);
}

TEST_F(OffersTest, ANativeQuestionFollowsTheOfferOnItsButton) {
    launchWithOffers(eng::Json::parse(
        R"([{"name":"q","url":"http://go/app","text":"Try Fishy?","buttonText":"Get it","priority":1}])"));
    pastSessionStart();
    app->settings->t["ads_interstitial_chance"] = 100;
    ASSERT_TRUE(ads().possiblyShowInterstitial());
    EXPECT_EQ(counter("numAdsViewed"), 1) << "a shown offer is a view";
    EXPECT_EQ(ads().lastAdTime(), engine().clock().wallSeconds());
    shown();
    ASSERT_TRUE(app->alert().current());
    EXPECT_EQ(app->alert().current()->title, "Try Fishy?");
    EXPECT_EQ(app->alert().current()->message, "");
    EXPECT_EQ(app->alert().current()->buttons, (std::vector<std::string>{"Get it", "Cancel"}));
    ASSERT_TRUE(app->alert().press("Get it"));
    EXPECT_EQ(counter("numAdsClicked"), 1);
    EXPECT_EQ(engine().services().openedUrls().back(), "http://go/app");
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
