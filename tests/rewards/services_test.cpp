// The push, reward and attribution services' modules on recording doubles: what starts them,
// with which keys, and what each says when something is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/push_service.hpp"
#include "engine/recording_services.hpp"
#include "rewards/appsflyer_utils.hpp"
#include "rewards/gamethrive_utils.hpp"
#include "rewards/kiip_utils.hpp"
#include "rewards/sponsorpay_utils.hpp"
#include "setup/config.hpp"
#include "support/state_fixture.hpp"

namespace {

using eng::Json;

// The modules on recording doubles, over the settings and value tracking.
class ServiceModules : public testing_support::StateFixture {
  protected:
    // A line of the log overlay, which numbers its lines.
    bool logShows(const std::string& text) {
        // A line matches when it ends with the text and has ") " right before it, after the line's
        // number. The size test comes first because the subtraction below is unsigned and would
        // wrap for a shorter line.
        for (const eng::ObjectInfo& o : engine().stage().describeVisible())
            if (o.text.size() > text.size() &&
                o.text.compare(o.text.size() - text.size(), text.size(), text) == 0 &&
                o.text.find(") " + text) != std::string::npos)
                return true;
        return false;
    }
};

// Both platforms get their own keys in the table, so taking the wrong platform's key would show.
// The license key is shared, and with the switch off the service is not started at all.
TEST_F(ServiceModules, KiipTakesThePlatformsKeysWhenSwitchedOn) {
    game::Settings& table = settings();
    table.t["kiip_gremlin_license_key"] = "L";
    for (const char* os : {"android", "ios"}) {
        table.t[std::string("kiip_app_key_") + os] = std::string("key-") + os;
        table.t[std::string("kiip_app_secret_") + os] = std::string("secret-") + os;
    }
    struct Case {
        bool on, android;
        const char* key;  // null: not started
    } cases[] = {{false, true, nullptr}, {true, true, "key-android"}, {true, false, "key-ios"}};
    for (const Case& c : cases) {
        table.t["kiip_turned_on"] = c.on;
        game::Platform platform;
        platform.android = c.android;
        platform.ios = !c.android;
        eng::RecordingRewardService kiip;
        kiip.status = "invalid";  // a failed start is said on the console only
        game::KiipUtils(table, platform, kiip).init();
        // Has to stop the test on a mismatch, because the lines below read the first start.
        ASSERT_EQ(kiip.starts.size(), c.key ? 1u : 0u) << c.on << c.android;
        if (!c.key) continue;
        EXPECT_EQ(kiip.starts[0].appKey, c.key);
        EXPECT_EQ(kiip.starts[0].appSecret,
                  std::string("secret-") + (c.android ? "android" : "ios"));
        EXPECT_EQ(kiip.starts[0].licenseKey, "L");
        EXPECT_FALSE(kiip.starts[0].testMode);
    }
}

// A discount takes precedence when both fields are set, and one push raises one alert. A field
// that is false or null counts as not set, while the text "1" counts as set. The title comes from
// the data, the message from the push itself.
TEST_F(ServiceModules, APushShowsOneAlertByItsData) {
    // Built before the first delivery, since this is the module that answers the pushes.
    game::GamethriveUtils push(engine().pushService(), alert(), kit().log, m().bsi, m().ltv,
                               {"k", "100000000001"});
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
        // Inside the loop this name hides the module of the same name, which stays alive and
        // receives the message.
        eng::PushMessage push{"Half price today", *eng::parseJson(c.data), true};
        engine().pushSandbox().deliver(push);
        std::optional<eng::Alert::Info> shown = alert().current();
        if (!c.title) {
            EXPECT_FALSE(shown);
            continue;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title, c.title);
        EXPECT_EQ(shown->message, "Half price today");
        EXPECT_EQ(shown->buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(alert().waiting(), 0u) << "one alert a push";
        // Clears the alert for the next case; left open, it would be taken for an alert of the
        // cases that expect none.
        alert().press("OK");
    }
}

// With an empty key the module logs the error and neither starts the service nor sends tags. Both
// modules share one recorder, so the single start and the single tag set found later belong to the
// one with a key.
TEST_F(ServiceModules, PushWithoutAnAppKeySaysSoAndSendsNothing) {
    eng::RecordingPushService push;
    game::GamethriveUtils noKey(push, alert(), kit().log, m().bsi, m().ltv, {"", "100000000001"});
    noKey.doCommonTags();
    EXPECT_TRUE(logShows("ERROR: GAMETHRIVE_APP_KEY is nil"));
    EXPECT_TRUE(push.starts.empty());
    EXPECT_TRUE(push.tags.empty());

    game::GamethriveUtils keyed(push, alert(), kit().log, m().bsi, m().ltv, {"k", "100000000001"});
    keyed.tagPlayerMultiple({{"x", 1}});
    // The recorder keeps a start as the key and the project number with a space between.
    EXPECT_EQ(push.starts, std::vector<std::string>{"k 100000000001"});
    ASSERT_EQ(push.tags.size(), 1u);
    EXPECT_EQ(push.tags[0], (Json{{"x", 1}}));
}

// The missing app id is reported on construction, the unloadable service not until init() with the
// switch on. An event is still passed on without a start, and the recorder marks it as not coming
// after one.
TEST_F(ServiceModules, AppsFlyerSaysWhatItLacks) {
    game::Platform ios;
    ios.ios = true;
    eng::RecordingAttributionService appsFlyer;
    appsFlyer.loadable = false;
    game::AppsflyerUtils noId(settings(), ios, kit().log, appsFlyer, {"k", ""});
    EXPECT_TRUE(logShows("ERROR: appsflyer_utils: globals.APPLE_APP_ID is not specified"));

    settings().t["appsflyer_turned_on"] = true;
    noId.init();
    EXPECT_TRUE(logShows("ERROR: appsflyer_utils: appsFlyer could not be loaded"));
    EXPECT_TRUE(appsFlyer.starts.empty());
    noId.sendTrackingWithEvent("fblogin");
    ASSERT_EQ(appsFlyer.events.size(), 1u);
    EXPECT_FALSE(appsFlyer.events[0].afterStart);
    EXPECT_EQ(appsFlyer.events[0].value, "") << "no value is the empty text";
}

// Only a real true switches the offer wall on; the text "yes" is treated like a missing setting.
// Android takes the first key pair and the device id, iOS the second pair and the advertising id,
// and start() returns whether the service was started.
TEST_F(ServiceModules, TheOfferWallStartsOnlyWhenSwitchedOnWithThePlatformsKeysAndPlayer) {
    game::Settings& table = settings();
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
        // A null case removes the setting altogether, so that absence is tested and no null value
        // is left in the table. It also clears what an earlier case stored.
        if (c.on.is_null())
            table.t.erase("enable_sponsorpay");
        else
            table.t["enable_sponsorpay"] = c.on;
        game::Platform platform;
        platform.android = c.android;
        platform.ios = !c.android;
        eng::RecordingOfferWallService offerWall;
        EXPECT_EQ(game::SponsorpayUtils(table, platform, offerWall, keys, player).start(),
                  c.appId != nullptr);
        // The count is settled before the first start is read; for cases that must not start, it
        // is the whole check on the recorder.
        ASSERT_EQ(offerWall.starts.size(), c.appId ? 1u : 0u);
        if (!c.appId) continue;
        EXPECT_EQ(offerWall.starts[0].appId, c.appId);
        EXPECT_EQ(offerWall.starts[0].userId, c.userId);
        EXPECT_EQ(offerWall.starts[0].securityToken, c.token);
    }
}

}  // namespace
