/*
 * The value counters are followed from the calls that change them to the reports posted to the
 * server and to the saved ltv.txt. Each test launches the modules with a chosen delay for the
 * settings answer, moves the clock, and reads the request bodies the fake network kept. That delay
 * matters because it decides whether reports are sent at all, while the counters go on regardless.
 */
#include "state/ltv.hpp"

#include <gtest/gtest.h>

#include "phone_fixture.hpp"

using eng::Json;

namespace {

const char* kReport = "Command=Games_ReportLTV";

class LtvTest : public PhoneStateFixture {
  protected:
    // The advert events as the analytics got them.
    std::vector<std::string> adEvents() {
        std::vector<std::string> seen;
        for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries())
            if (e.event == "AdView" || e.event == "AdClick")
                seen.push_back(e.service + " " + e.event);
        return seen;
    }

    // Only the settings delay varies between tests; the report address answers at once with status
    // 0.
    void launchAnswered(double settingsDelayMs) {
        launch(kStartWall, [&](eng::FakeHttp& h) {
            h.answer("Games_GetSettings2", {settingsDelayMs, 200, "{}"});
            h.answer("/es/s/CP", {0, 200, R"({"status":0})"});
        });
    }
    std::vector<std::string> reportBodies() {
        std::vector<std::string> bodies;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        for (auto& sent : http->sent())
            if (sent.request.body.rfind(kReport, 0) == 0) bodies.push_back(sent.request.body);
        return bodies;
    }
    // Cuts out the counters between two markers. Both must be in the body, and "&faid=" must be
    // the first field after the counters, or the cut takes in too much.
    static std::string counters(const std::string& body) {
        size_t from = body.find("&numSessions=");
        size_t to = body.find("&faid=");
        return body.substr(from, to - from);
    }
};

TEST_F(LtvTest, TheFirstLaunchReportsTwoSecondsAfterLoad) {
    launchAnswered(300);
    advance(1980);  // whole frames: 1983 ms
    EXPECT_TRUE(reportBodies().empty());
    // 1983 + 30 ms takes the clock past the 2000 ms mark.
    advance(30);
    auto bodies = reportBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // The counters, then the social session's fields, then the common parameters.
    EXPECT_EQ(bodies[0].rfind("Command=Games_ReportLTV&game=vek&numSessions=1&numAdsViewed=0"
                              "&numAdsClicked=0&gamesPlayed=0" +
                                  socialSession.params + "&av=126&platform=android&",
                              0),
              0u)
        << bodies[0];
    EXPECT_EQ(modules->reportsHeard, 1);
    // custom1 is left out of the report while nothing has been added to it.
    EXPECT_EQ(bodies[0].find("custom1"), std::string::npos);
    auto posts = sentTo("/es/s/CP");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].request.method, "POST");
    EXPECT_EQ(posts[0].request.url, "http://games.glimmerlo.example/es/s/CP");
    EXPECT_EQ(
        posts[0].request.headers,
        (std::vector<std::pair<std::string, std::string>>{
            {"Accept-Language", "en-US"}, {"Content-Type", "application/x-www-form-urlencoded"}}));
}

TEST_F(LtvTest, AdvertsReportTheCountersAsTheyStandAfterTheChange) {
    launchAnswered(300);
    advance(2100);
    game::Ltv& ltv = modules->ltv;
    // addToCustom adds up, 100 + 350 = 450, while setNumGamesPlayed sets the count to the number
    // given.
    ltv.addToCustom(100);
    ltv.addToCustom(350);
    ltv.setNumGamesPlayed(7);
    EXPECT_EQ(reportBodies().size(), 1u) << "credits and puzzles send nothing";
    ltv.recordAdView();
    ltv.recordAdClick();
    // No time passes after the two advert calls, so both reports must go out within the calls.
    // Body 0 is the start-up report, 1 the view and 2 the click, each holding the counters as they
    // stood at that moment.
    auto bodies = reportBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(counters(bodies[1]),
              "&numSessions=1&numAdsViewed=1&numAdsClicked=0&gamesPlayed=7&custom1=450");
    EXPECT_EQ(counters(bodies[2]),
              "&numSessions=1&numAdsViewed=1&numAdsClicked=1&gamesPlayed=7&custom1=450");
    EXPECT_EQ(adEvents(),
              (std::vector<std::string>{"gameanalytics AdView", "gameanalytics AdClick"}));
    EXPECT_EQ(modules->adEventsHeard, (std::vector<std::string>{"AdView ", "AdClick 0.021"}))
        << "what the attribution service hears";
    EXPECT_EQ(modules->reportsHeard, 3);

    // The next launch counts on.
    launchAnswered(300);
    EXPECT_EQ(modules->ltv.generateParamsString(),
              "&numSessions=2&numAdsViewed=1&numAdsClicked=1&gamesPlayed=7&custom1=450");
}

TEST_F(LtvTest, ASlowOrMissingSettingsAnswerSilencesReportsButNotCounters) {
    // 2500 ms misses the start-up report at 2000 ms but still allows a later upload; 12000 ms also
    // fails the 10000 ms gate. Each launch begins with an empty list of sent requests, so the
    // upload of the first pass does not show in the second.
    for (double delay : {2500.0, 12000.0}) {
        launchAnswered(delay);
        advance(13000);
        EXPECT_EQ(reportBodies().size(), 0u) << delay << " ms: too late for the start-up report";
        bool sent = modules->ltv.uploadLatestDataToServer();
        EXPECT_EQ(sent, delay < 10000) << "latency gate at 10000 ms";
    }
    // Still the run with the 12000 ms answer: the view is counted and saved, but not reported.
    modules->ltv.recordAdView();
    EXPECT_EQ(reportBodies().size(), 0u);
    std::optional<Json> saved = loadDocument("ltv.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["numAdsViewed"], 1);
    // Two, because the loop above launched twice over the same documents.
    EXPECT_EQ((*saved)["numSessions"], 2);
}

TEST_F(LtvTest, AnUntrustedDocumentRestartsTheCounters) {
    // A text, a negative number and one far out of range are each dropped. The session count
    // restarts at 0 and becomes 1 with this launch, and custom1 vanishes from the string.
    saveDocument("ltv.txt", {{"numSessions", "many"}, {"numAdsViewed", -3}, {"custom1", 1e300}});
    launchAnswered(300);
    EXPECT_EQ(modules->ltv.generateParamsString(),
              "&numSessions=1&numAdsViewed=0&numAdsClicked=0&gamesPlayed=0");
}

}  // namespace
