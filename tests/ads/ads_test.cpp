/*
 * Pins down how the advert rotation chooses, withholds and accounts for adverts. A test fills
 * `answer` (and `profile`) first, then launch() builds a fresh rotation and delivers the answer,
 * from which the draw lists are made. An unforced request must get through the chance and the
 * waits before a provider is drawn and its recording client notes the show. Counters and
 * lastAdTime then move mostly through the client's reports, not through the request. Time is exact
 * because the wall clock is pinned and laterBy moves it without running frames.
 */
#include "ads/ads.hpp"

#include <gtest/gtest.h>

#include "rotation_fixture.hpp"

namespace {

using eng::AdNetworkKind;
using game::AdOccasion;
using game::AdProvider;

class AdsTest : public RotationFixture {};

// A share is the number of times a provider's number stands in the list, so shares of 2 and 1 give
// 1, 1, 6 and a uniform draw picks AppLovin in two of three cases.
TEST_F(AdsTest, SharesTwoAndOneGiveAppLovinTwoDrawsInThree) {
    answer["applovin_interstitial_share"] = 2;
    answer["chartboost_interstitial_share"] = 1;
    launch();
    EXPECT_EQ(ads().drawList(AdOccasion::kInterstitial), (std::vector<int>{1, 1, 6}));
    EXPECT_TRUE(ads().drawList(AdOccasion::kStartup).empty());
    // The failures keep the value tracking out of the count.
    client(AdNetworkKind::kAppLovin).failAfterShow = true;
    client(AdNetworkKind::kChartboost).failAfterShow = true;
    const int draws = 3000;
    // Forced requests skip the session's opening wait, so the draws can start right after launch
    // without pastSessionStart.
    for (int i = 0; i < draws; ++i) ASSERT_TRUE(ads().possiblyShowInterstitial(true));
    const double share = double(client(AdNetworkKind::kAppLovin).shows.size()) / draws;
    // The tolerance of 0.03 is 90 of 3000 draws around the expected 2000. The standard deviation
    // is about 26 draws, so a uniform source stays well inside it while a wrong weighting, such as
    // one half, falls far outside.
    EXPECT_NEAR(share, 2.0 / 3, 0.03);
    // Each granted request reached exactly one of the two clients; none was lost or shown twice.
    EXPECT_EQ(client(AdNetworkKind::kAppLovin).shows.size() +
                  client(AdNetworkKind::kChartboost).shows.size(),
              size_t(draws));
}

TEST_F(AdsTest, AChanceOfHundredAlwaysPassesAndZeroNever) {
    answer["applovin_interstitial_share"] = 1;
    answer["applovin_exit_share"] = 1;
    // Without spacing, the 200 rounds can follow each other at one clock time.
    answer["ads_min_seconds_between_interstitials"] = 0;
    launch();
    pastSessionStart();
    client(AdNetworkKind::kAppLovin).failAfterShow = true;
    for (int chance : {100, 0}) {
        SCOPED_TRACE(chance);
        // Written straight into the live settings: the chances are read at each request, whereas
        // the lists are built once per launch.
        settings().t["ads_interstitial_chance"] = chance;
        settings().t["ads_exit_chance"] = chance;
        int shown = 0;
        for (int i = 0; i < 200; ++i)
            shown += ads().possiblyShowInterstitial() + ads().possiblyShowExitAd();
        // 200 rounds of two requests make 400. A chance check that wrongly failed once in a
        // hundred would pass all 400 only about 2 times in 100.
        EXPECT_EQ(shown, chance == 100 ? 400 : 0);
    }
}

TEST_F(AdsTest, ADisplayedAdvertHoldsTheNextInterstitialForTheSpacing) {
    answer["applovin_interstitial_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    launch();
    pastSessionStart();
    ASSERT_TRUE(ads().possiblyShowInterstitial());
    EXPECT_EQ(ads().lastAdTime(), engine().clock().wallSeconds());
    // The refused request must leave lastAdTime alone. The second wait is added to the first, 100
    // + 81 = 181 s since the advert, and would be only 81 s if the refusal had restarted the
    // spacing.
    laterBy(100);
    EXPECT_FALSE(ads().possiblyShowInterstitial()) << "100 s of 180";
    laterBy(81);
    EXPECT_TRUE(ads().possiblyShowInterstitial()) << "181 s";
    EXPECT_EQ(client(AdNetworkKind::kAppLovin).shows.size(), 2u);
    EXPECT_EQ(counter("numAdsViewed"), 2) << "each displayed report counts a view";
}

TEST_F(AdsTest, InterstitialsWaitForTheSessionsFirstSeconds) {
    answer["applovin_interstitial_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    launch();
    EXPECT_FALSE(ads().possiblyShowInterstitial()) << "as the title asks at start-up";
    EXPECT_TRUE(client(AdNetworkKind::kAppLovin).shows.empty()) << "the title's ask came too early";
    // launch runs 3.6 s, which count as 3 whole seconds. So 3 + 85 = 88 is still refused and 3 +
    // 87 = 90 passes: the limit itself is already late enough.
    laterBy(85);
    EXPECT_FALSE(ads().possiblyShowInterstitial());
    laterBy(2);
    EXPECT_EQ(engine().clock().wallSeconds() - m().bsi.getTimeOfThisSessionStartup(), 90);
    EXPECT_TRUE(ads().possiblyShowInterstitial());
}

TEST_F(AdsTest, AStartupAdFollowsASecondLaterAndDelaysTheFirstInterstitial) {
    answer["ads_startup_chance"] = 100;
    answer["vungle_startup_share"] = 1;
    answer["applovin_interstitial_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    answerDelayMs = 400;
    // Takes the steps of launch one by one, since launch would run 3600 ms and pass the moment to
    // be checked. The answer arrives at 400 ms and the advert is due a second later, at 1400 ms:
    // the first look is at 1300 ms, the second at 1500 ms.
    load();
    http->answer("Command=Games_GetSettings2", {answerDelayMs, 200, eng::dumpJson(answer)});
    settings().callServer([] {});
    advance(answerDelayMs + 900);
    EXPECT_TRUE(client(AdNetworkKind::kVungle).shows.empty()) << "not before a second has passed";
    advance(200);
    ASSERT_EQ(client(AdNetworkKind::kVungle).shows.size(), 1u);
    EXPECT_FALSE(client(AdNetworkKind::kVungle).shows[0].sound);
    EXPECT_EQ(ads().describe()["shown"],
              eng::Json::parse(R"([{"occasion":"startup","provider":2}])"));
    EXPECT_EQ(engine().analyticsLog().events(eng::DesktopAnalytics::kEvents).back(),
              "showAd startup");
    EXPECT_EQ(ads().lastAdTime(), engine().clock().wallSeconds());

    // The session's first 90 seconds are over by now, so this refusal comes from the spacing that
    // the startup advert began.
    laterBy(100);
    EXPECT_FALSE(ads().possiblyShowInterstitial());
    laterBy(81);
    EXPECT_TRUE(ads().possiblyShowInterstitial());
    EXPECT_EQ(engine().analyticsLog().events(eng::DesktopAnalytics::kEvents).back(),
              "showAd interstitial");
}

TEST_F(AdsTest, ALateSettingsAnswerStartsTheClientsButNoUnforcedAdvertShows) {
    answer["ads_startup_chance"] = 100;
    answer["ads_interstitial_chance"] = 100;
    answer["ads_exit_chance"] = 100;
    for (const char* occasion : {"startup", "interstitial", "exit"})
        answer[std::string("applovin_") + occasion + "_share"] = 1;
    // The answer still counts for the clients, which start with their ids; the delay only holds
    // back adverts that are not forced.
    answerDelayMs = 6000;
    launch();
    EXPECT_NEAR(settings().getInternetLatency(), 6000, 20);
    EXPECT_TRUE(client(AdNetworkKind::kAppLovin).started);
    EXPECT_EQ(client(AdNetworkKind::kAppLovin).identity.appId, game::Ads::kAppLovinSdkKey);
    // Gives the startup advert more than the second it would normally wait after the answer.
    advance(1500);
    EXPECT_FALSE(ads().possiblyShowInterstitial());
    // Exit adverts do not wait for the session's first seconds, as the tests that show one right
    // after launch prove, so with a chance of 100 this refusal is due to the late answer.
    EXPECT_FALSE(ads().possiblyShowExitAd());
    EXPECT_FALSE(ads().possiblyShowStartupAd());
    EXPECT_TRUE(client(AdNetworkKind::kAppLovin).shows.empty()) << "not even the startup ad";
    EXPECT_TRUE(ads().possiblyShowInterstitial(true)) << "a forced one passes";
}

// The lists come from the server's answer alone. Offline, the callback of callServer still runs,
// so the game goes on, but with nothing to draw even a forced request gives false.
TEST_F(AdsTest, BeforeAnyAnswerTheListsAreEmptyAndNothingStarts) {
    load();
    http->setOffline(true);
    bool done = false;
    settings().callServer([&] { done = true; });
    advance(3600);
    EXPECT_TRUE(done);
    for (AdOccasion occasion : game::kAdOccasions) EXPECT_TRUE(ads().drawList(occasion).empty());
    EXPECT_FALSE(ads().possiblyShowInterstitial(true)) << "even forced: nothing to draw";
    for (auto& [kind, c] : clients) EXPECT_FALSE(c->started) << eng::adNetworkName(kind);
}

TEST_F(AdsTest, AnIosVungleIdOfEightXSwitchesVungleOff) {
    // Must be set before launch, which copies the profile into the engine's options; the platform
    // decides which ids the clients receive.
    profile = testing_support::phone("iPhone OS", "9.3");
    answer["vungle_appid_ios"] = "xxxxxxxx";
    for (const char* occasion : {"startup", "interstitial", "exit"}) {
        answer[std::string("vungle_") + occasion + "_share"] = 3;
        answer[std::string("chartboost_") + occasion + "_share"] = 1;
    }
    launch();
    EXPECT_TRUE(ads().switchedOff(AdProvider::kVungle));
    // Switching off also sets the provider's shares to 0. Otherwise the exit list would be 2, 2,
    // 2, 6 instead of just 6, and three draws in four would go to a network that never started.
    for (const char* occasion : {"startup", "interstitial", "exit"})
        EXPECT_EQ(settings().t[std::string("vungle_") + occasion + "_share"], 0) << occasion;
    EXPECT_EQ(ads().drawList(AdOccasion::kExit), (std::vector<int>{6}));
    EXPECT_FALSE(client(AdNetworkKind::kVungle).started);
    EXPECT_TRUE(client(AdNetworkKind::kChartboost).started);
    EXPECT_EQ(client(AdNetworkKind::kChartboost).identity.appId, "cb-ios");
    EXPECT_EQ(client(AdNetworkKind::kChartboost).identity.signature, "cb-sig-ios");
    EXPECT_EQ(client(AdNetworkKind::kChartboost).preloads, 1);
}

// One Android version and the networks it rules out. The list is compared in order, so `off` must
// follow the order of the loop in the test: Vungle, AdBuddiz, Chartboost, Appnext.
struct VersionCase {
    const char* version;
    std::vector<AdProvider> off;
};

class AdsVersionTest : public RotationFixture, public testing::WithParamInterface<VersionCase> {};

TEST_P(AdsVersionTest, OldAndroidVersionsSwitchNetworksOff) {
    profile = testing_support::phone("Android", GetParam().version);
    launch();
    std::vector<AdProvider> off;
    for (AdProvider p : {AdProvider::kVungle, AdProvider::kAdBuddiz, AdProvider::kChartboost,
                         AdProvider::kAppnext})
        if (ads().switchedOff(p)) off.push_back(p);
    EXPECT_EQ(off, GetParam().off);
    EXPECT_TRUE(ads().switchedOff(AdProvider::kPlayHaven)) << "always";
    EXPECT_TRUE(ads().switchedOff(AdProvider::kOffers)) << "no offers in the settings";
    EXPECT_FALSE(ads().switchedOff(AdProvider::kAppLovin));
}

// The cases sit on both sides of each limit: 2.3 loses nothing, 2.2.1 Chartboost, 2.1 also Vungle
// and Appnext, 2.0 also AdBuddiz. "10" shows that versions are compared as numbers, since as text
// it would sort before "2.3".
INSTANTIATE_TEST_SUITE_P(
    Versions, AdsVersionTest,
    testing::Values(
        VersionCase{"2.2.1", {AdProvider::kChartboost}}, VersionCase{"10", {}},
        VersionCase{"2.3", {}},
        VersionCase{"2.1", {AdProvider::kVungle, AdProvider::kChartboost, AdProvider::kAppnext}},
        VersionCase{"2.0",
                    {AdProvider::kVungle, AdProvider::kAdBuddiz, AdProvider::kChartboost,
                     AdProvider::kAppnext}},
        VersionCase{"1.6",
                    {AdProvider::kVungle, AdProvider::kAdBuddiz, AdProvider::kChartboost,
                     AdProvider::kAppnext}}));

// Only the first two numbers are kept, so "4.4.2" gives 4 and 4. A missing number is -1, not 0,
// which keeps "10" apart from "10.0"; text without a leading number gives -1 twice.
TEST(SystemVersion, LeadingNumbers) {
    struct Case {
        const char* text;
        int major, minor;
    } cases[] = {{"2.2.1", 2, 2}, {"10", 10, -1}, {"4.4.2", 4, 4}, {"", -1, -1}, {"beta", -1, -1}};
    for (const Case& c : cases) {
        game::SystemVersion v = game::parseSystemVersion(c.text);
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
    }
}

TEST_F(AdsTest, ADesktopHasNoClientsSoNoAdverts) {
    profile = testing_support::phone("Linux", "6.1");
    answer["applovin_interstitial_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    // The device's own choice of clients is what is tested here. The fixture's map stays empty in
    // this mode, so client() would throw.
    launch(Clients::kDevice);  // none on a desktop
    for (AdProvider p : {AdProvider::kAppLovin, AdProvider::kVungle, AdProvider::kAdBuddiz,
                         AdProvider::kChartboost, AdProvider::kAppnext})
        EXPECT_TRUE(ads().switchedOff(p)) << int(p);
    EXPECT_FALSE(ads().possiblyShowInterstitial(true));
}

TEST_F(AdsTest, AdBuddizWithNoAdReadyGivesFalse) {
    answer["adbuddiz_interstitial_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    launch();
    pastSessionStart();
    // Set after launch, so the preload has already been asked for once and only the show finds no
    // advert.
    client(AdNetworkKind::kAdBuddiz).adReady = false;
    EXPECT_EQ(client(AdNetworkKind::kAdBuddiz).preloads, 1);
    EXPECT_FALSE(ads().possiblyShowInterstitial());
    EXPECT_TRUE(client(AdNetworkKind::kAdBuddiz).shows.empty());
    // The event is logged for the attempt, before its outcome counts, so it appears although no
    // client was asked to show anything.
    EXPECT_EQ(engine().analyticsLog().events(eng::DesktopAnalytics::kEvents).back(),
              "showAd interstitial");
    EXPECT_EQ(ads().lastAdTime(), 0) << "no retry and no spacing";

    // A solve then gives the rating question its turn: tested with the whole game.
}

// Reports are sent straight from the doubles, with no show before them. Which ones count depends
// on the network: a Vungle click does not, and neither does an Appnext display, because the
// rotation counts that view itself when it shows the advert.
TEST_F(AdsTest, NetworkReportsCountViewsAndClicksAndAFailureChangesNothing) {
    for (const char* p : {"applovin", "vungle", "chartboost", "appnext"})
        answer[std::string(p) + "_exit_share"] = 1;
    launch();
    struct Case {
        AdNetworkKind kind;
        eng::AdReport report;
        int views, clicks;
        bool restartsSpacing;
    } cases[] = {
        {AdNetworkKind::kAppLovin, eng::AdReport::kDisplayed, 1, 0, true},
        {AdNetworkKind::kAppLovin, eng::AdReport::kClicked, 0, 1, false},
        {AdNetworkKind::kChartboost, eng::AdReport::kClicked, 0, 1, false},
        {AdNetworkKind::kChartboost, eng::AdReport::kFailed, 0, 0, false},
        {AdNetworkKind::kVungle, eng::AdReport::kDisplayed, 1, 0, true},
        {AdNetworkKind::kVungle, eng::AdReport::kClicked, 0, 0, false},
        {AdNetworkKind::kAppLovin, eng::AdReport::kHidden, 0, 0, false},
        {AdNetworkKind::kAppnext, eng::AdReport::kDisplayed, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(eng::adNetworkName(c.kind)) + " " + std::to_string(int(c.report)));
        // Moves the clock away from the last stamp, so that a restarted spacing can be told from
        // an untouched one.
        laterBy(1000);
        // Counts add up over the cases, so each case is measured against the values just before
        // its report.
        const int64_t views = counter("numAdsViewed"), clicks = counter("numAdsClicked");
        const int64_t last = ads().lastAdTime();
        client(c.kind).report(c.report);
        EXPECT_EQ(counter("numAdsViewed"), views + c.views);
        EXPECT_EQ(counter("numAdsClicked"), clicks + c.clicks);
        EXPECT_EQ(ads().lastAdTime(), c.restartsSpacing ? engine().clock().wallSeconds() : last);
    }
}

// AppLovin and Chartboost count as shown even when the client refuses, while Vungle's answer is
// passed on as the result. Appnext is the one whose view is counted at the show.
TEST_F(AdsTest, EachNetworkIsShownAsItsClientWants) {
    answer["vungle_enable_sound"] = true;
    answer["ads_exit_chance"] = 100;
    launch();
    struct Case {
        const char* prefix;
        AdNetworkKind kind;
        bool acceptShow;
        bool result;
        int views;  // counted by the rotation itself, not by a report
    } cases[] = {
        {"applovin", AdNetworkKind::kAppLovin, false, true, 0},
        {"chartboost", AdNetworkKind::kChartboost, false, true, 0},
        {"vungle", AdNetworkKind::kVungle, false, false, 0},
        {"vungle", AdNetworkKind::kVungle, true, true, 0},
        {"appnext", AdNetworkKind::kAppnext, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + (c.acceptShow ? " taken" : " refused"));
        // A fresh launch per case: the lists are built once per launch.
        for (const char* p : {"applovin", "vungle", "chartboost", "appnext"})
            answer[std::string(p) + "_exit_share"] = p == std::string(c.prefix) ? 1 : 0;
        // With a share of 1 for one provider and 0 for the others the list has a single entry, so
        // the draw is certain.
        launch();
        client(c.kind).acceptShow = c.acceptShow;
        client(c.kind).failAfterShow = true;
        const int64_t views = counter("numAdsViewed");
        EXPECT_EQ(ads().possiblyShowExitAd(), c.result);
        ASSERT_EQ(client(c.kind).shows.size(), 1u);
        EXPECT_EQ(client(c.kind).shows[0].sound, c.kind == AdNetworkKind::kVungle);
        EXPECT_EQ(counter("numAdsViewed"), views + c.views);
        // The client notes each request, but the rotation records an advert only when its result
        // is true: a refused Vungle leaves 1 request and 0 shown.
        EXPECT_EQ(ads().shown().size(), c.result ? 1u : 0u);
    }
}

// This call goes past the lists, the chance and the session's wait. As it belongs to no occasion,
// the client shows the advert but shown() stays empty.
TEST_F(AdsTest, ShowAdByProviderShowsVungleAtOnceAndIgnoresOtherNames) {
    answer["vungle_interstitial_share"] = 1;
    launch();
    ads().showAdByProvider("applovin");
    EXPECT_TRUE(client(AdNetworkKind::kAppLovin).shows.empty());
    ads().showAdByProvider("vungle");
    EXPECT_EQ(client(AdNetworkKind::kVungle).shows.size(), 1u);
    EXPECT_TRUE(ads().shown().empty()) << "no occasion";
}

// The house offers as one source: loaded when the settings list some, and a shown one is a view
// that holds the next interstitial like a network's.
TEST_F(AdsTest, TheHouseOffersAreASourceWhenTheSettingsListThem) {
    answer["offers"] = eng::Json::parse(R"([{"name":"q","url":"http://go/app","priority":1}])");
    answer["offers_interstitial_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    launch();
    EXPECT_FALSE(ads().switchedOff(AdProvider::kOffers)) << "the list is not empty";
    EXPECT_EQ(houseLoads, 1);
    pastSessionStart();
    // A house that declines was still asked once, but leaves no view and no stamp, so the next
    // request can pass at the same clock time.
    houseOfferShows = false;
    EXPECT_FALSE(ads().possiblyShowInterstitial());
    EXPECT_EQ(houseShows, 1);
    EXPECT_EQ(counter("numAdsViewed"), 0);
    EXPECT_EQ(ads().lastAdTime(), 0);
    houseOfferShows = true;
    ASSERT_TRUE(ads().possiblyShowInterstitial());
    EXPECT_EQ(counter("numAdsViewed"), 1) << "a shown offer is a view";
    EXPECT_EQ(ads().lastAdTime(), engine().clock().wallSeconds());
}

// A share alone is not enough: without listed offers the source is switched off and its load is
// never called.
TEST_F(AdsTest, WithoutOffersInTheSettingsTheHouseTakesNoPart) {
    answer["offers_interstitial_share"] = 1;
    launch();
    EXPECT_TRUE(ads().switchedOff(AdProvider::kOffers));
    EXPECT_EQ(houseLoads, 0);
}

TEST_F(AdsTest, AutomationSeesTheRotation) {
    answer["applovin_interstitial_share"] = 2;
    answer["chartboost_exit_share"] = 1;
    answer["ads_interstitial_chance"] = 100;
    launch();
    pastSessionStart();
    ASSERT_TRUE(ads().possiblyShowInterstitial());
    eng::Json state = ads().describe();
    EXPECT_EQ(state["drawLists"],
              eng::Json::parse(R"({"interstitial":[1,1],"startup":[],"exit":[6]})"));
    // The numbers are those of PlayHaven, which is always off, and of the house offers, for which
    // these settings list nothing.
    EXPECT_EQ(state["switchedOff"], eng::Json::parse("[3,5]"));
    EXPECT_EQ(state["lastAdTime"], engine().clock().wallSeconds());
    EXPECT_EQ(state["shown"], eng::Json::parse(R"([{"occasion":"interstitial","provider":1}])"));
}

}  // namespace
