// The push, reward and attribution services as the game uses them: started when the Parts say,
// what each is told (read back from the analytics log the desktop sandboxes write) and the alerts
// the pushes bring.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/recording_services.hpp"
#include "rewards/appsflyer_utils.hpp"
#include "rewards/gamethrive_utils.hpp"
#include "rewards/kiip_utils.hpp"
#include "rewards/sponsorpay_utils.hpp"
#include "setup/config.hpp"
#include "setup/globals.hpp"
#include "state/bsi.hpp"
#include "state/ltv.hpp"
#include "state/settings.hpp"
#include "support/menu_fixture.hpp"
#include "toolkit/log.hpp"

namespace {

using eng::Json;

class ServicesTest : public MenuFixture {
  protected:
    // The game started on its entry sequence with a settings answer that comes after delayMs.
    void startAnswered(const std::string& answer, double delayMs = 0) {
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
    // A line of the log overlay, which numbers its lines.
    bool logShows(const std::string& text) {
        for (const eng::ObjectInfo& o : engine().stage().describeVisible())
            if (o.text.size() > text.size() &&
                o.text.compare(o.text.size() - text.size(), text.size(), text) == 0 &&
                o.text.find(") " + text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<Json> tagsSent() {
        std::vector<Json> tags;
        for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries())
            if (e.service == "gamethrive" && e.event == "sendTags")
                tags.push_back(e.fields["tags"]);
        return tags;
    }
};

TEST_F(ServicesTest, WithTheDefaultSettingsNeitherKiipNorAppsFlyerStarts) {
    startAnswered("{}");
    advance(500);
    app->ltv->recordAdView();
    app->ltv->recordAdClick();
    EXPECT_EQ(told({"kiip", "appsflyer"}),
              (std::vector<std::string>{"appsflyer AdView dropped", "appsflyer AdClick dropped"}));
}

TEST_F(ServicesTest, AnAnswerThatTurnsAppsFlyerOnStartsItInThatRunAfterTheAnswer) {
    startAnswered(R"({"appsflyer_turned_on":true,"kiip_turned_on":true})", 1000);
    advance(500);
    app->ltv->recordAdView();
    advance(600);
    app->ltv->recordAdClick();
    EXPECT_EQ(
        told({"kiip", "appsflyer"}),
        (std::vector<std::string>{"appsflyer AdView dropped", "kiip start", "kiip answer",
                                  "appsflyer start", "appsflyer install", "appsflyer AdClick"}));
    const eng::AnalyticsEntry& click = engine().analyticsLog().entries().back();
    EXPECT_EQ(click.fields["value"], "0.021");
    for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries()) {
        if (e.service != "appsflyer" || e.event != "start") continue;
        EXPECT_EQ(e.fields["devKey"], "<22 characters>")
            << "the developer key stays out of the log";
        EXPECT_EQ(e.fields["currencyCode"], "USD");
    }
}

TEST_F(ServicesTest, APushShowsOneAlertByItsData) {
    startAnswered("{}");
    advance(500);
    struct Case {
        const char* data;
        const char* title;  // null: no alert
    } cases[] = {
        {R"({"discount":true,"bonusCredits":true})", "Discount!"},
        {R"({"bonusCredits":true})", "Bonus Credits!"},
        {R"({"discount":false,"bonusCredits":"1"})", "Bonus Credits!"},
        {R"({"discount":null})", nullptr},
        {R"({})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        eng::PushMessage push{"Half price today", *eng::parseJson(c.data), true};
        engine().pushSandbox().deliver(push);
        std::optional<eng::Alert::Info> alert = app->alert().current();
        if (!c.title) {
            EXPECT_FALSE(alert);
            continue;
        }
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, c.title);
        EXPECT_EQ(alert->message, "Half price today");
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(app->alert().waiting(), 0u) << "one alert a push";
        app->alert().press("OK");
    }
}

TEST_F(ServicesTest, TheTagsAfterAValueReportCarryTheCountersAsTheyStand) {
    startAnswered("{}");
    advance(2100);  // the start-up report
    app->ltv->setNumGamesPlayed(7);
    app->ltv->recordAdView();
    app->ltv->recordAdClick();
    std::vector<Json> tags = tagsSent();
    ASSERT_EQ(tags.size(), 3u);
    const int64_t ftu = app->bsi->getFirstTimeUse();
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
    double lastMs = -1;
    std::ifstream in(dir.sub("documents") + "/" + eng::AnalyticsLog::kFile);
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
    auto at = fileEvents.begin();
    for (const std::string& step : visit) {
        at = std::find(at, fileEvents.end(), step);
        ASSERT_NE(at, fileEvents.end()) << step << " missing or out of order";
    }
}

// The modules on recording doubles.
class ServiceModules : public ServicesTest {
  protected:
    void SetUp() override { startAnswered("{}"); }
};

TEST_F(ServiceModules, KiipTakesThePlatformsKeysWhenSwitchedOn) {
    game::Settings& settings = *app->settings;
    settings.t["kiip_gremlin_license_key"] = "L";
    for (const char* os : {"android", "ios"}) {
        settings.t[std::string("kiip_app_key_") + os] = std::string("key-") + os;
        settings.t[std::string("kiip_app_secret_") + os] = std::string("secret-") + os;
    }
    struct Case {
        bool on, android;
        const char* key;  // null: not started
    } cases[] = {{false, true, nullptr}, {true, true, "key-android"}, {true, false, "key-ios"}};
    for (const Case& c : cases) {
        settings.t["kiip_turned_on"] = c.on;
        game::Platform platform;
        platform.android = c.android;
        platform.ios = !c.android;
        eng::RecordingRewardService kiip;
        kiip.status = "invalid";  // a failed start is said on the console only
        game::KiipUtils(settings, platform, kiip).init();
        ASSERT_EQ(kiip.starts.size(), c.key ? 1u : 0u) << c.on << c.android;
        if (!c.key) continue;
        EXPECT_EQ(kiip.starts[0].appKey, c.key);
        EXPECT_EQ(kiip.starts[0].appSecret,
                  std::string("secret-") + (c.android ? "android" : "ios"));
        EXPECT_EQ(kiip.starts[0].licenseKey, "L");
        EXPECT_FALSE(kiip.starts[0].testMode);
    }
}

TEST_F(ServiceModules, PushWithoutAnAppKeySaysSoAndSendsNothing) {
    eng::RecordingPushService push;
    game::GamethriveUtils noKey(push, app->alert(), *app->log, *app->bsi, *app->ltv,
                                {"", "100000000001"});
    noKey.doCommonTags();
    EXPECT_TRUE(logShows("ERROR: GAMETHRIVE_APP_KEY is nil"));
    EXPECT_TRUE(push.starts.empty());
    EXPECT_TRUE(push.tags.empty());

    game::GamethriveUtils keyed(push, app->alert(), *app->log, *app->bsi, *app->ltv,
                                {"k", "100000000001"});
    keyed.tagPlayerMultiple({{"x", 1}});
    EXPECT_EQ(push.starts, std::vector<std::string>{"k 100000000001"});
    ASSERT_EQ(push.tags.size(), 1u);
    EXPECT_EQ(push.tags[0], (Json{{"x", 1}}));
}

TEST_F(ServiceModules, AppsFlyerSaysWhatItLacks) {
    game::Platform ios;
    ios.ios = true;
    eng::RecordingAttributionService appsFlyer;
    appsFlyer.loadable = false;
    game::AppsflyerUtils noId(*app->settings, ios, *app->log, appsFlyer, {"k", ""});
    EXPECT_TRUE(logShows("ERROR: appsflyer_utils: globals.APPLE_APP_ID is not specified"));

    app->settings->t["appsflyer_turned_on"] = true;
    noId.init();
    EXPECT_TRUE(logShows("ERROR: appsflyer_utils: appsFlyer could not be loaded"));
    EXPECT_TRUE(appsFlyer.starts.empty());
    noId.sendTrackingWithEvent("fblogin");
    ASSERT_EQ(appsFlyer.events.size(), 1u);
    EXPECT_FALSE(appsFlyer.events[0].afterStart);
    EXPECT_EQ(appsFlyer.events[0].value, "") << "no value is the empty text";
}

TEST_F(ServiceModules, TheOfferWallStartsOnlyWhenSwitchedOnWithThePlatformsKeysAndPlayer) {
    game::Settings& settings = *app->settings;
    const game::SponsorpayKeys keys{{"10001", "android-token"}, {"10002", "ios-token"}};
    const game::OfferWallPlayer player{"device-id", "advertising-id"};
    struct Case {
        Json on;  // the switch; null: absent
        bool android;
        const char* appId;  // null: not started
        const char *userId, *token;
    } cases[] = {
        {nullptr, true, nullptr, nullptr, nullptr},
        {false, false, nullptr, nullptr, nullptr},
        {"yes", true, nullptr, nullptr, nullptr},  // not a switch: counts as absent
        {true, true, "10001", "device-id", "android-token"},
        {true, false, "10002", "advertising-id", "ios-token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on.dump() + (c.android ? " android" : " ios"));
        if (c.on.is_null())
            settings.t.erase("enable_sponsorpay");
        else
            settings.t["enable_sponsorpay"] = c.on;
        game::Platform platform;
        platform.android = c.android;
        platform.ios = !c.android;
        eng::RecordingOfferWallService offerWall;
        EXPECT_EQ(game::SponsorpayUtils(settings, platform, offerWall, keys, player).start(),
                  c.appId != nullptr);
        ASSERT_EQ(offerWall.starts.size(), c.appId ? 1u : 0u);
        if (!c.appId) continue;
        EXPECT_EQ(offerWall.starts[0].appId, c.appId);
        EXPECT_EQ(offerWall.starts[0].userId, c.userId);
        EXPECT_EQ(offerWall.starts[0].securityToken, c.token);
    }
}

// The game as built: the build's keys, the device's identifiers, the desktop sandbox's log.
TEST_F(ServicesTest, TheOfferWallStartsNothingAtStartUpAndNeverLogsItsToken) {
    struct Case {
        const char* device;
        bool android;
    } cases[] = {{"android", true}, {"ios", false}};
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
        ASSERT_TRUE(app->settings->getBool("enable_sponsorpay", false));

        EXPECT_TRUE(app->sponsorpayUtils->start());
        ASSERT_EQ(told({"sponsorpay"}), std::vector<std::string>{"sponsorpay start"});
        const Json& fields = engine().analyticsLog().entries().back().fields;
        using namespace game::build_keys;
        EXPECT_EQ(fields["appId"], c.android ? SPONSORPAY_APP_ID_ANDROID : SPONSORPAY_APP_ID_IOS);
        ASSERT_TRUE(app->advertisingId);
        EXPECT_EQ(fields["userId"], c.android ? app->config.device.UUID : app->advertisingId->id);
        EXPECT_FALSE(fields["userId"].get<std::string>().empty());
        EXPECT_EQ(fields["securityToken"], "<32 characters>");
        const std::string token =
            c.android ? SPONSORPAY_SECURITY_TOKEN_ANDROID : SPONSORPAY_SECURITY_TOKEN_IOS;
        std::ifstream in(dir.sub("documents") + "/" + eng::AnalyticsLog::kFile);
        const std::string file((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(file.find("\"sponsorpay\""), std::string::npos);
        EXPECT_EQ(file.find(token), std::string::npos) << "the security token stays out of the log";
    }
}

}  // namespace
