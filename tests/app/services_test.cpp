// The push, reward and attribution services in the whole game: started when the settings say,
// what each is told (read back from the analytics log the desktop sandboxes write) and the alerts
// the pushes bring.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "rewards/gamethrive_utils.hpp"
#include "rewards/sponsorpay_utils.hpp"
#include "setup/config.hpp"
#include "setup/globals.hpp"
#include "state/bsi.hpp"
#include "state/ltv.hpp"
#include "state/settings.hpp"

namespace {

using eng::Json;

// Runs the whole game on scripted settings answers and reads back from the analytics log what the
// push, reward and attribution services were told. A call to a service that has not started is
// still logged, with its started flag false, so the tests can tell a dropped event from one never
// sent. Tests that use startAnswered advance the clock themselves and can act before the answer
// comes; those that use the fixture's start() begin 3600 ms into the run, with the start-up behind
// them.
class ServicesTest : public MenuFixture {
  protected:
    // The game started on its entry sequence with a settings answer that comes after delayMs.
    void startAnswered(const std::string& answer, double delayMs = 0) {
        // The order matters: the App must exist before its network can be scripted, and both
        // answers must be queued before main() sends the first request. No time passes here after
        // main().
        create(options());
        if (!app) return;
        http->answer("Command=Games_GetSettings2", {delayMs, 200, answer});
        http->answer("Command=Games_ReportLTV", {0, 200, R"({"status":0})"});
        app->main();
    }
    // "service event" for each entry of those services (all when none are named), with " dropped"
    // for a service that had not been started.
    std::vector<std::string> told(std::vector<std::string> services = {}) {
        std::vector<std::string> seen;
        for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries()) {
            if (!services.empty() &&
                std::find(services.begin(), services.end(), e.service) == services.end())
                continue;
            seen.push_back(e.service + " " + e.event + (e.started ? "" : " dropped"));
        }
        return seen;
    }
    // The tags of each sendTags entry in log order, so the first element is the earliest send.
    std::vector<Json> tagsSent() {
        std::vector<Json> tags;
        for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries())
            if (e.service == "gamethrive" && e.event == "sendTags")
                tags.push_back(e.fields["tags"]);
        return tags;
    }
};

TEST_F(ServicesTest, WithTheDefaultSettingsNeitherKiipNorAppsFlyerStarts) {
    // An empty object names no setting, so the defaults stand.
    startAnswered("{}");
    advance(500);
    app->ltv->recordAdView();
    app->ltv->recordAdClick();
    // Kiip leaves no entry at all, while the two advert events are logged as dropped.
    EXPECT_EQ(told({"kiip", "appsflyer"}),
              (std::vector<std::string>{"appsflyer AdView dropped", "appsflyer AdClick dropped"}));
}

TEST_F(ServicesTest, AnAnswerThatTurnsAppsFlyerOnStartsItInThatRunAfterTheAnswer) {
    // The answer comes at 1000 ms. The view at 500 ms is before it and is dropped; the click at
    // 1100 ms finds AppsFlyer started. The dropped view is not sent again after the start.
    startAnswered(R"({"appsflyer_turned_on":true,"kiip_turned_on":true})", 1000);
    advance(500);
    app->ltv->recordAdView();
    advance(600);
    app->ltv->recordAdClick();
    EXPECT_EQ(
        told({"kiip", "appsflyer"}),
        (std::vector<std::string>{"appsflyer AdView dropped", "kiip start", "kiip answer",
                                  "appsflyer start", "appsflyer install", "appsflyer AdClick"}));
    // Nothing has been advanced since the click, and its attribution event is the last entry that
    // recordAdClick leaves.
    const eng::AnalyticsEntry& click = engine().analyticsLog().entries().back();
    EXPECT_EQ(click.fields["value"], "0.021");
    // The expected list above already includes the AppsFlyer start, so this loop does not pass
    // merely by finding none.
    for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries()) {
        if (e.service != "appsflyer" || e.event != "start") continue;
        EXPECT_EQ(e.fields["devKey"], "<22 characters>")
            << "the developer key stays out of the log";
        EXPECT_EQ(e.fields["currencyCode"], "USD");
    }
}

TEST_F(ServicesTest, TheTagsAfterAValueReportCarryTheCountersAsTheyStand) {
    startAnswered("{}");
    advance(2100);  // the start-up report
    // Setting the count sends no tags by itself: the 7 first shows in the set that the advert view
    // sends.
    app->ltv->setNumGamesPlayed(7);
    app->ltv->recordAdView();
    app->ltv->recordAdClick();
    std::vector<Json> tags = tagsSent();
    // One set for the start-up report, one for the view and one for the click. The count is
    // asserted because the checks below index the vector.
    ASSERT_EQ(tags.size(), 3u);
    const int64_t ftu = app->bsi->getFirstTimeUse();
    // Only these three counters differ between the sets; the other four fields stay the same
    // through the run.
    auto expected = [&](int adsv, int adsc, int gp) {
        return Json{{"av", 126},    {"avwi", 126}, {"ftu", ftu}, {"adsv", adsv},
                    {"adsc", adsc}, {"gp", gp},    {"ns", 1}};
    };
    EXPECT_EQ(tags[0], expected(0, 0, 0));
    EXPECT_EQ(tags[1], expected(1, 0, 7));
    EXPECT_EQ(tags[2], expected(1, 1, 7));
}

TEST_F(ServicesTest, AVisitIsInTheLogInOrder) {
    settingsAnswer = "{}";
    start();
    ASSERT_TRUE(tap("Play!"));
    advance(1500);
    ASSERT_TRUE(tap("pack 1"));
    advance(500);
    EXPECT_EQ(scene(), "scene_question");
    back();  // the first puzzle's tip
    ASSERT_TRUE(tap("back button"));
    advance(1000);
    EXPECT_EQ(scene(), "scene_choose_level");
    std::vector<std::string> fileEvents;
    // Below any run time, so the first entry passes. Later entries may share a time, as several
    // can be told in one frame.
    double lastMs = -1;
    std::ifstream in(dir.sub("documents") + "/" + eng::AnalyticsLog::kFile);
    // Each line is a JSON document of its own. The game is still running here, so the entries must
    // reach the disk without waiting for its end.
    for (std::string line; std::getline(in, line);) {
        std::optional<Json> entry = eng::parseJson(line);
        ASSERT_TRUE(entry) << line;
        EXPECT_GE((*entry)["runMs"].get<double>(), lastMs);
        lastMs = (*entry)["runMs"];
        fileEvents.push_back((*entry)["service"].get<std::string>() + " " +
                             (*entry)["event"].get<std::string>() +
                             ((*entry)["started"] == true ? "" : " dropped"));
    }
    EXPECT_EQ(fileEvents, told()) << "the file holds what the game told, in order";
    // No analytics key on a desktop: the screens' events are dropped, and still in the log.
    const std::vector<std::string> visit = {"gamethrive start", "flurry scene_choose_level dropped",
                                            "flurry scene_question dropped",
                                            "flurry scene_choose_level dropped"};
    // Looks for the steps in order and lets other entries stand between them. Each search begins
    // at the last match itself, which works because no two neighbouring steps are equal.
    auto at = fileEvents.begin();
    for (const std::string& step : visit) {
        at = std::find(at, fileEvents.end(), step);
        ASSERT_NE(at, fileEvents.end()) << step << " missing or out of order";
    }
}

// The game as built: the build's keys, the device's identifiers, the desktop sandbox's log.
TEST_F(ServicesTest, TheOfferWallStartsNothingAtStartUpAndNeverLogsItsToken) {
    struct Case {
        const char* device;
        bool android;
    } cases[] = {{"android", true}, {"ios", false}};
    // Both cases use the same documents folder, so the ios case begins with the switch that the
    // android case left saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        device = c.device;
        settingsAnswer = R"({"enable_sponsorpay":true})";
        start();
        ASSERT_TRUE(app);
        EXPECT_EQ(told({"sponsorpay"}), std::vector<std::string>{})
            << "start-up asks before the game's defaults exist";
        settingsAnswer.reset();  // offline: the switch of the next run is the one kept
        start();
        EXPECT_EQ(told({"sponsorpay"}), std::vector<std::string>{});
        // The fallback is false, so a true here can only come from the kept settings.
        ASSERT_TRUE(app->settings->getBool("enable_sponsorpay", false));

        // The explicit call is what starts the service: the log has no entry for it before this
        // and exactly one after.
        EXPECT_TRUE(app->sponsorpayUtils->start());
        ASSERT_EQ(told({"sponsorpay"}), std::vector<std::string>{"sponsorpay start"});
        const Json& fields = engine().analyticsLog().entries().back().fields;
        using namespace game::build_keys;
        EXPECT_EQ(fields["appId"], c.android ? SPONSORPAY_APP_ID_ANDROID : SPONSORPAY_APP_ID_IOS);
        ASSERT_TRUE(app->advertisingId);
        // The user is the device's uuid on android and the advertising identifier on ios, which is
        // why the identifier is asserted before it is read.
        EXPECT_EQ(fields["userId"], c.android ? app->config.device.uuid : app->advertisingId->id);
        // Two empty strings would also compare equal above.
        EXPECT_FALSE(fields["userId"].get<std::string>().empty());
        EXPECT_EQ(fields["securityToken"], "<32 characters>");
        const std::string token =
            c.android ? SPONSORPAY_SECURITY_TOKEN_ANDROID : SPONSORPAY_SECURITY_TOKEN_IOS;
        std::ifstream in(dir.sub("documents") + "/" + eng::AnalyticsLog::kFile);
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        // Shows that the service's entry did reach the file; without this, an empty or unopened
        // file would pass the token check below.
        EXPECT_NE(file.find("\"sponsorpay\""), std::string::npos);
        EXPECT_EQ(file.find(token), std::string::npos) << "the security token stays out of the log";
    }
}

}  // namespace
