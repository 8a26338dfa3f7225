/*
 * Queues answers from Facebook and the game server, taps what the title screen shows, and checks
 * the coins, toasts, events and commands that follow. Tests that need other settings, ad networks
 * or a real browser launch set the fixture's fields and then call start() again, because a run
 * takes them up as it starts. Service answers are given one step at a time, with a short advance
 * after each, so their order matters. The parameterised class at the end reuses the same helpers
 * to feed in unusable reward values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

#include "content/gamedata.hpp"
#include "menu_fixture.hpp"
#include "menus/scene_title.hpp"
#include "state/facebook_session.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "support/temp_dir.hpp"
#include "toolkit/colors.hpp"

namespace {

class TitleTest : public MenuFixture {
  protected:
    // Start-up is part of the set-up, so one showing of the title is already spent when a test
    // body begins.
    void SetUp() override { start(); }
    // Through the chooser, so that the title is built afresh.
    void backToTitle() {
        if (scene() == "scene_title") engine().scenes().gotoScene("scene_choose_level");
        // A failed ASSERT leaves only this helper: the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(engine().scenes().gotoScene("scene_title"));
        advance(100);
    }
    // The service's answers to a first log-in: the session, then the profile.
    void answerFirstLogIn() {
        facebook->queueLogin("token-1");
        advance(50);
        // The profile is queued only after time has run for the log-in, which keeps the two
        // answers in step. The id 4242 is the one that the friends refresh must send later as fid.
        facebook->queueRequest(false, R"({"id":"4242","first_name":"Ann"})");
        advance(50);
    }
    void logIn() {
        app->facebookSession().loginThenRunFunction([] {});
        answerFirstLogIn();
    }
    // The requests the session deleted on the service; each delete logs in again first.
    std::vector<std::string> deletedRequests() {
        // This is no plain getter: it queues a log-in and moves time on, which lets a waiting
        // delete go out. Call it after the tap that starts the delete.
        facebook->queueLogin("token-1");
        advance(50);
        std::vector<std::string> ids;
        // The list also holds requests that are not deletes, so the method decides; the name of a
        // delete is the id of the request removed, such as r1.
        for (const auto& call : facebook->callsOf("request"))
            if (call.method == "DELETE") ids.push_back(call.name);
        return ids;
    }
    // The bodies of the form commands sent to the game server with that command.
    std::vector<std::string> commandsSent(const std::string& command) {
        std::vector<std::string> bodies;
        // The match is on part of the body, so a command whose name is the start of a longer one
        // would also collect the longer one's bodies.
        for (const auto& sent : http->sentTo("/es/s/CP"))
            if (sent.request.body.find("Command=" + command) != std::string::npos)
                bodies.push_back(sent.request.body);
        return bodies;
    }
    size_t requestFetches() { return commandsSent("Games_GetAppRequests").size(); }
    // Back on the title with one request from a friend waiting; the popup shows it.
    void requestWaiting(const std::string& data) {
        // The data goes into the JSON as it stands, so it must hold no quotes or backslashes. It
        // decides what the popup offers: send.coins gets an accept button, request.coins a send
        // button.
        http->setOffline(false);
        http->answer("Command=Games_GetAppRequests",
                     {0, 200,
                      R"({"status":0,"apprequests":[{"id":"r1","data":")" + data +
                          R"(","from":{"id":"7","name":"Mara"}}]})"});
        // The answer has to be in place first, because this showing of the title fetches the
        // requests.
        backToTitle();
    }
    void giftWaiting() { requestWaiting("send.coins"); }
};

// The screen's own buttons, labels, logo and column are tested on the screen alone.
TEST_F(TitleTest, StartUpEndsOnTheTitle) {
    EXPECT_EQ(scene(), "scene_title");
    EXPECT_TRUE(find("Play!"));
    EXPECT_TRUE(find("More Apps"));
    EXPECT_TRUE(showsText("v126"));
}

TEST_F(TitleTest, MoreAppsOpensTheMakersPageWithTheCommonParameters) {
    ASSERT_TRUE(tap("More Apps"));
    const auto& urls = engine().services().openedUrls();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_NE(urls[0].find("vek_more_apps.jsp?"), std::string::npos) << urls[0];
    EXPECT_NE(urls[0].find("av=126"), std::string::npos) << urls[0];
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    EXPECT_NE(std::find(events.begin(), events.end(), "More Apps Button"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "moreApps()"), events.end());
    EXPECT_EQ(app->state()["toast"], nullptr) << "no browser is started here, so none fails";
}

TEST_F(TitleTest, AnAddressNoBrowserOpensIsSaidInARedToast) {
    // No opener anywhere on PATH.
    testing_support::TempDir empty;
    // Copied into a string at once, because setenv may make the pointer from getenv invalid.
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", empty.path().c_str(), 1);
    // The flag and the empty PATH are both in place before the new run starts.
    launchApps = true;
    start();
    ASSERT_TRUE(tap("More Apps"));
    setenv("PATH", oldPath.c_str(), 1);
    // The address is recorded as opened even though no program took it, so the toast is the only
    // sign of the failure.
    EXPECT_EQ(engine().services().openedUrls().size(), 1u);
    EXPECT_EQ(app->state()["toast"], "Could not open the browser");
    ASSERT_TRUE(toastColor());
    EXPECT_FLOAT_EQ(toastColor()->r, game::colors::kRed.r);
    EXPECT_FLOAT_EQ(toastColor()->g, game::colors::kRed.g);
    // The toast must still be up after 1800 ms and gone after 2800 ms.
    advance(1800);
    EXPECT_EQ(app->state()["toast"], "Could not open the browser");
    advance(1000);
    EXPECT_EQ(app->state()["toast"], nullptr);
}

TEST_F(TitleTest, EveryTwelfthShowingAsksWhetherThePlayerEnjoysTheGame) {
    // Start-up showed the title once.
    for (int shown = 2; shown <= 12; ++shown) {
        // Checked before the next showing, so each pass speaks for showing number shown - 1. The
        // last pass finds no alert after the eleventh and then makes the twelfth, which must raise
        // it.
        EXPECT_FALSE(app->alert().current()) << shown;
        engine().scenes().gotoScene("scene_choose_level");
        backToTitle();
    }
    ASSERT_TRUE(app->alert().current());
    EXPECT_EQ(app->alert().current()->title, "Are you enjoying Glimmerlo?");
}

TEST_F(TitleTest, FacebookConnectOfferComesOnceARunWhenTheSettingsAllow) {
    backToTitle();
    EXPECT_FALSE(find("fb connect offer")) << "off by default";

    // Written into the live table, so no restart is needed: the next showing of the title reads
    // it.
    app->settings->t["allow_coin_earning_via_fb"] = true;
    const int64_t coins = app->progress->getCoins();
    backToTitle();
    ASSERT_TRUE(find("fb connect offer"));
    EXPECT_TRUE(
        showsText("Get FREE COINS! Connect to Facebook now to earn free coins, and allow "
                  "friends to send you gifts!"));
    ASSERT_TRUE(tap("Connect Now!"));
    answerFirstLogIn();
    facebook->queueLogin("token-1");  // a second log-in earns nothing more
    advance(50);
    EXPECT_EQ(app->progress->getCoins(), coins + 150);
    EXPECT_TRUE(app->progress->alreadyEarned(game::OneTimeReward::kFbLogin));

    backToTitle();
    EXPECT_FALSE(find("fb connect offer")) << "once a run";
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    EXPECT_NE(std::find(events.begin(), events.end(), "Earned powerups for FB Login at Startup"),
              events.end());
}

TEST_F(TitleTest, RefusingTheConnectOfferIsLogged) {
    app->settings->t["allow_coin_earning_via_fb"] = true;
    backToTitle();
    ASSERT_TRUE(tap("I don't want coins."));
    EXPECT_FALSE(find("fb connect offer"));
    const auto& events = engine().analyticsLog().events(eng::DesktopAnalytics::kEvents);
    EXPECT_NE(
        std::find(events.begin(), events.end(), "Clicked No Thanks for FB Connect at Startup"),
        events.end());
}

TEST_F(TitleTest, FriendsRequestsAreFetchedOnlyForALoggedInPlayer) {
    backToTitle();
    EXPECT_EQ(requestFetches(), 0u);
    logIn();
    giftWaiting();
    ASSERT_EQ(requestFetches(), 1u);
    ASSERT_TRUE(find("apprequests popup"));
    auto accept = find("accept button 1");
    ASSERT_TRUE(accept);
    // 87.5 by 35 is a quarter of 350 by 140, the size in the file name of the accept button's
    // picture.
    EXPECT_FLOAT_EQ(accept->width, 87.5f);
    EXPECT_FLOAT_EQ(accept->height, 35);
    const int64_t coins = app->progress->getCoins();
    ASSERT_TRUE(tap("accept button 1"));
    EXPECT_EQ(app->progress->getCoins(), coins + 50);
    EXPECT_EQ(deletedRequests(), std::vector<std::string>{"r1"});
    // Accepting the only gift leaves the popup open, so even a showing 61 seconds later sends no
    // second fetch.
    advance(61000);
    backToTitle();
    EXPECT_EQ(requestFetches(), 1u) << "not while the popup is open";
}

TEST_F(TitleTest, SendingWhatAFriendAskedForCountsTheRecipients) {
    logIn();
    requestWaiting("request.coins");
    ASSERT_TRUE(tap("send button 1"));
    EXPECT_EQ(deletedRequests(), std::vector<std::string>{"r1"});
    advance(1000);  // the dialog follows the delete
    // The dialog needs a log-in answer of its own, apart from the one that the delete used up.
    facebook->queueLogin("token-1");
    advance(50);
    ASSERT_EQ(facebook->callsOf("dialog").size(), 1u);
    const auto params =
        facebook->callsOf("dialog")[0].params;  // a copy: callsOf returns a new list
    EXPECT_NE(
        std::find(params.begin(), params.end(), std::pair<std::string, std::string>("to", "7")),
        params.end());
    // The answer names one recipient, to[0], so the count of requests sent becomes 1 and no
    // command stays pending.
    facebook->queueDialog("request=55&to[0]=7");
    advance(50);
    EXPECT_EQ(app->state()["fb"]["numRequestsSent"], 1);
    EXPECT_EQ(app->state()["fb"]["pendingCommand"], 0);
}

TEST_F(TitleTest, AReturningPlayersLogInRefreshesTheFriendsList) {
    logIn();
    EXPECT_TRUE(commandsSent("Games_GetFriends").empty()) << "not in the run of the first log-in";
    start();  // the next run logs in silently with the kept token
    facebook->queueLogin("token-1");
    advance(50);
    const auto refreshes = commandsSent("Games_GetFriends");
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_NE(refreshes[0].find("&fid=4242"), std::string::npos) << refreshes[0];
}

TEST_F(TitleTest, AnAdvertShownTakesTheRatingQuestionsTurn) {
    // AppLovin takes every interstitial, with no spacing; the chance decides.
    recordingAdNetworks = true;
    // With a chance of 0 neither start-up nor the first return shows an advert; 100 later makes
    // one certain. The two zero times keep spacing and session age from blocking it.
    settingsAnswer = R"({"applovin_interstitial_share":1,"ads_interstitial_chance":0,)"
                     R"("ads_min_seconds_between_interstitials":0,)"
                     R"("ads_min_seconds_into_session_before_interstitial":0})";
    start();
    const auto checks = [&] { return app->state()["rating"]["numberOfChecks"].get<int>(); };
    // Taken after start-up, whose own showing may have counted already, so that only the
    // differences matter.
    const int before = checks();
    backToTitle();  // no advert: the rating check counts
    EXPECT_EQ(checks(), before + 1);
    app->settings->t["ads_interstitial_chance"] = 100;
    backToTitle();  // an advert: no check
    EXPECT_EQ(checks(), before + 1);
    EXPECT_EQ(adClients[eng::AdNetworkKind::kAppLovin]->shows.size(), 1u);
}

// A friends' or log-in reward of the wrong type or out of range, sent by the server or written
// straight into the table, leaves the table's 50 and 150 in force.
class TitleBadRewardTest : public TitleTest,
                           public testing::WithParamInterface<std::tuple<eng::Json, bool>> {};

TEST_P(TitleBadRewardTest, FriendsAndLogInPayTheTableDefaults) {
    const auto& [value, fromServer] = GetParam();
    const eng::Json rewards = {{"allow_coin_earning_via_fb", true},
                               {"coins_from_friends", value},
                               {"coins_earned_for_fb_login", value}};
    // Server values arrive only with a new run, so they need start(); values put into the table
    // need just a fresh title.
    if (fromServer) {
        settingsAnswer = rewards.dump();
        start();
    } else {
        for (const auto& [key, v] : rewards.items()) app->settings->t[key] = v;
        backToTitle();
    }
    ASSERT_TRUE(find("fb connect offer")) << "friends give 50 coins, so the offer comes";
    const int64_t coins = app->progress->getCoins();
    ASSERT_TRUE(tap("Connect Now!"));
    answerFirstLogIn();
    EXPECT_EQ(app->progress->getCoins(), coins + 150);

    giftWaiting();
    ASSERT_TRUE(tap("accept button 1"));
    EXPECT_EQ(app->progress->getCoins(), coins + 150 + 50);
}

// Seven values by two routes make 14 runs. The text "250", true and [250] would pay out if they
// were loosely converted; null and {} hold no number; -5 and 2000000 are numbers out of range.
INSTANTIATE_TEST_SUITE_P(WrongTypeOrRange, TitleBadRewardTest,
                         testing::Combine(testing::Values(eng::Json("250"), eng::Json(true),
                                                          eng::Json::array({250}), eng::Json(),
                                                          eng::Json::object(), eng::Json(-5),
                                                          eng::Json(2000000)),
                                          testing::Bool()));

}  // namespace
