// The advert rotation in the whole game: its refusal gives the rating question its turn after a
// solve, the house offers are one of its sources, the exit advert comes before the exit dialog,
// and it seeds the game's random source as it loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ads_fixture.hpp"
#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "engine/sandbox_ad_network.hpp"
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
    client(AdNetworkKind::kAdBuddiz).adReady = false;  // the rotation's answer: tested on it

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
        for (auto phase : {eng::KeyEvent::Phase::kDown, eng::KeyEvent::Phase::kUp}) {
            injectKey(std::string(1, char(std::tolower(c))), phase);
            frame();
        }
    }
    for (int i = 0; i < 60 && !app->state()["solved"].get<bool>(); ++i) frame();
    ASSERT_TRUE(app->state()["solved"].get<bool>());
    EXPECT_EQ(checks(), before + 1);
    EXPECT_TRUE(client(AdNetworkKind::kAdBuddiz).shows.empty());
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
    EXPECT_FALSE(ads().switchedOff(game::AdProvider::kOffers)) << "the list is not empty";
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

// The back key on the title, with an exit advert due, on the phone's sandbox clients: the advert
// covers the exit dialog as a phone's full-screen advert does, so the player closes it first and
// then answers the dialog.
class ExitAdTest : public AdsFixture {
  protected:
    // Where each object stands in drawing order (the last drawn is on top), by name.
    size_t drawnAt(const std::string& name) {
        const auto all = engine().stage().describeVisible();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name) return i;
        ADD_FAILURE() << "nothing named '" << name << "' is shown";
        return 0;
    }
    std::vector<std::string> events() {
        return engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    }
    // How often the player answered the exit dialog, either way.
    long answers() {
        const auto logged = events();
        return std::count_if(logged.begin(), logged.end(), [](const std::string& event) {
            return event.rfind("Exit dialog - ", 0) == 0;
        });
    }
};

TEST_F(ExitAdTest, TheAdvertCoversTheExitDialogUntilItIsClosed) {
    answer["chartboost_exit_share"] = 1;
    answer["ads_exit_chance"] = 100;
    launch(options());
    ASSERT_EQ(scene(), "scene_title");
    testing_support::keyInFrames(engine(), "back");
    ASSERT_TRUE(find("ad card"));
    ASSERT_TRUE(app->alert().current());
    EXPECT_EQ(app->alert().current()->title, "Exit Game");
    EXPECT_GT(drawnAt("ad card"), drawnAt("alert")) << "the advert on top";

    // The dialog's buttons are under the card: a tap there and the back key go to the advert.
    ASSERT_TRUE(tap("alert button No"));
    testing_support::keyInFrames(engine(), "back");
    EXPECT_TRUE(app->alert().current());
    EXPECT_EQ(answers(), 0) << "not answered under the advert";
    EXPECT_TRUE(find("ad card"));

    advance(eng::SandboxAdNetwork::kCloseDelayMs);
    ASSERT_TRUE(tap("ad close"));
    EXPECT_FALSE(find("ad card"));
    ASSERT_TRUE(app->alert().current()) << "the dialog waits for its answer";
    ASSERT_TRUE(tap("alert button No"));
    EXPECT_FALSE(app->alert().current());
    EXPECT_EQ(answers(), 1);
    EXPECT_EQ(scene(), "scene_title");

    // The events in the order they came: the advert asked for, then the answer.
    const auto logged = events();
    const auto shown = std::find(logged.begin(), logged.end(), "showAd exit");
    const auto answered =
        std::find(logged.begin(), logged.end(), "Exit dialog - user did not exit");
    ASSERT_NE(answered, logged.end());
    EXPECT_LT(shown, answered);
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
