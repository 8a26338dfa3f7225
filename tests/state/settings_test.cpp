/*
 * Drives the settings state through launches with queued HTTP answers and a stepped clock, then
 * checks the table, the typed readers, settings.txt and whatever an answer sets going: ads,
 * services, analytics, a dialog. A launch puts the generic defaults in place, the first frame adds
 * the game's own defaults and the saved server values, and a server answer is applied on top when
 * it comes. settings.txt outlives a launch within a test, so a later launch sees what an earlier
 * answer saved. Coin values are range-checked as they arrive, as they are loaded and as they are
 * read; the later tables of keys and values exercise those three points.
 */
#include "state/settings.hpp"

#include <gtest/gtest.h>

#include "phone_fixture.hpp"
#include "state/server_requests.hpp"
#include "toolkit/toast.hpp"

using eng::Json;

namespace {

// Part of the request URL, used both to queue an answer for the settings call and to find that
// call among the requests sent.
const char* kSettingsCall = "Command=Games_GetSettings2";

class SettingsTest : public PhoneStateFixture {
  protected:
    // Launches with the settings answer (if any) queued.
    void launchWith(std::optional<eng::FakeHttp::Answer> answer, double wall = kStartWall) {
        launch(wall, [&](eng::FakeHttp& h) {
            // With nullopt nothing is queued and the call runs into its 3500 ms time-out. An
            // Answer with an empty body still counts as an answer.
            if (answer) h.answer(kSettingsCall, *answer);
        });
    }
    // When an outside service was started this run, by the clock, if it was.
    std::optional<double> startedAt(const std::string& service) {
        // The first matching entry wins, so a service started twice reports its earlier time.
        for (const eng::AnalyticsEntry& entry : engine().analyticsLog().entries())
            if (entry.service == service && entry.event == "start") return entry.runMs;
        return std::nullopt;
    }
    // Reads the text from the stage, not from the toast itself, so it checks what is really drawn.
    // It gives the first visible non-empty text, which is the toast's as long as nothing before it
    // in the list shows text.
    std::string toastText() {
        auto toast = modules->kit.toast.current();
        if (!toast) return "";
        for (auto& info : engine().stage().describeVisible())
            if (info.kind == "text" && !info.text.empty()) return info.text;
        return "";
    }
};

TEST_F(SettingsTest, WithoutAnyAnswerTheCallEndsAtTheTimeOut) {
    launchWith(std::nullopt);
    EXPECT_EQ(toastText(), "Initializing...");
    double done = advanceUntil([&] { return settingsDoneAt.has_value(); }, 5000);
    // The time-out is noticed on a frame, so the end may come up to two frames late; the half
    // frame below 3500 allows for rounding.
    EXPECT_GT(done, 3500 - kFrameMs / 2) << "not a frame before the time-out";
    EXPECT_LT(done, 3500 + 2 * kFrameMs);
    EXPECT_EQ(modules->settings.getInternetLatency(), game::Settings::kNoLatency);
    EXPECT_TRUE(advertCalls.empty()) << "no answer: no ad networks";
    EXPECT_TRUE(modules->servicesStartedAt.empty()) << "no answer: no reward or attribution";
    EXPECT_FALSE(startedAt("flurry")) << "no answer: no analytics";
    EXPECT_FALSE(loadDocument("settings.txt")) << "nothing is saved without an answer";
}

TEST_F(SettingsTest, ARefusedConnectionEndsTheCallAtOnce) {
    // The fields are delay in ms, status, body and whether the connection fails. Ending under 100
    // ms shows that the failure itself ends the call, not the 3500 ms time-out.
    launchWith(eng::FakeHttp::Answer{0, 0, "", true});
    double done = advanceUntil([&] { return settingsDoneAt.has_value(); }, 5000);
    EXPECT_GE(done, 0);
    EXPECT_LT(done, 100);
    EXPECT_EQ(modules->settings.getInternetLatency(), game::Settings::kNoLatency);
    EXPECT_FALSE(loadDocument("settings.txt"));
}

TEST_F(SettingsTest, AnAnswerAfterTheTimeOutIsStillAppliedInFull) {
    // 5000 ms is 1500 ms past the time-out, so the waiting has already ended when this answer
    // arrives.
    launchWith(eng::FakeHttp::Answer{5000, 200,
                                     R"({"ads_startup_chance":50,"no_such_key":1,)"
                                     R"("kiip_turned_on":true,"appsflyer_turned_on":true})"});
    double done = advanceUntil([&] { return settingsDoneAt.has_value(); }, 5000);
    EXPECT_NEAR(done, 3500, 2 * kFrameMs);
    // The 0 is the table's default; the caller's -1 would mean the key had no entry, and 50 that
    // the answer was in early.
    EXPECT_EQ(modules->settings.getInt("ads_startup_chance", -1), 0) << "not applied yet";

    // The time returned counts from the launch, while the 3000 ms limit counts from this call:
    // from about 3500 it reaches to about 6500, enough to meet the answer at 5000.
    double applied = advanceUntil([&] { return advertsCalled("initAdProviders"); }, 3000);
    EXPECT_NEAR(applied, 5000, 2 * kFrameMs);
    EXPECT_EQ(settingsDoneAt, done) << "done runs once";
    EXPECT_EQ(modules->settings.getInt("ads_startup_chance", -1), 50);
    EXPECT_FALSE(modules->settings.t.contains("no_such_key"));
    // The latency is the real wait for the answer and is not cut off at the time-out.
    EXPECT_NEAR(modules->settings.getInternetLatency(), 5000, 2 * kFrameMs);
    EXPECT_TRUE(advertsCalled("possiblyShowStartupAd"));
    // Exact equality holds because the services start on the same frame as the ad networks.
    EXPECT_EQ(modules->servicesStartedAt, std::vector<double>{applied})
        << "the reward and attribution services start with the answer";

    std::optional<Json> saved = loadDocument("settings.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["t"]["ads_startup_chance"], 50);
    EXPECT_FALSE((*saved)["t"].contains("no_such_key"));
    EXPECT_EQ((*saved)["numServerCalls"], 1);
    EXPECT_EQ((*saved)["numServerResponses"], 1);
    // Wall time is in seconds and run time in milliseconds, so an answer after 5000 ms is stamped
    // five seconds after the start.
    EXPECT_EQ((*saved)["lastTimeOfGoodResponse"], int64_t(kStartWall) + 5);
    // An answer without a dialog adds one to the streak, even when it comes late.
    EXPECT_EQ((*saved)["noDialogStreak"], 1);
}

TEST_F(SettingsTest, DefaultsThenTheGameOwnThenTheSavedServerValues) {
    // One key the game knows and one it does not. The known one must win over the game's own 100,
    // the unknown one must stay out of the table.
    Json saved = {{"numServerCalls", 3},
                  {"t", {{"coins_earned_for_daily_gift", 250}, {"gone_key", "kept"}}}};
    saveDocument("settings.txt", saved);
    launchWith(std::nullopt);
    // Until the first frame only the generic defaults exist.
    game::Settings& s = modules->settings;
    // The fallback is the opposite of the expected value, so a pass proves that the table
    // answered. The generic default is true and the game's own, added on the first frame, is
    // false.
    EXPECT_TRUE(s.getBool("allow_rating_optout", false));
    EXPECT_FALSE(s.t.contains("coins_earned_for_daily_gift"));
    EXPECT_EQ(s.getInt("ads_min_seconds_between_interstitials", 0), 180);

    engine().step();  // the first frame passes the 1 ms timer
    EXPECT_FALSE(s.getBool("allow_rating_optout", true));
    // 250 is the saved server value; the two keys below were not saved and show the game's own
    // defaults.
    EXPECT_EQ(s.getInt("coins_earned_for_daily_gift", 0), 250);
    EXPECT_EQ(s.getInt("cost_for_remove_letters", 0), 75);
    EXPECT_EQ(s.getInt("iap_coin_pack_5_coins", 0), 350);
    EXPECT_FALSE(s.t.contains("gone_key"));
    EXPECT_EQ(s.savedData["t"]["gone_key"], "kept") << "unknown saved keys stay in the file";
}

TEST_F(SettingsTest, TheFirstRequestCarriesEveryCommonParameterInOrder) {
    // The space and the ß test the escaping: a space becomes a plus, ß becomes its two UTF-8 bytes
    // C3 9F, and even hyphens and dots are escaped.
    profile.model = "SM-G900F ß";
    // Modules are started and the call is made in separate steps, because the identifier has to be
    // set before the request is built.
    startModules();
    // The identifier the ad rotation makes on a phone.
    modules->advertisingId = game::AdvertisingId{"38400000-8cf0-11bd", false};
    callSettings();
    auto sent = sentTo(kSettingsCall);
    ASSERT_EQ(sent.size(), 1u);
    const eng::HttpRequest& r = sent[0].request;
    EXPECT_EQ(r.method, "GET");
    const std::string now = std::to_string(int64_t(kStartWall));
    // On a first run ftu and tslu both carry the start time. nsc is already 1, as the count
    // includes the call being sent.
    EXPECT_EQ(r.url,
              "http://games.glimmerlo.example/es/s/Ctrl?Command=Games_GetSettings2&game=vek"
              "&av=126&platform=android&model=SM%2DG900F+%C3%9F&platformVersion=4%2E4%2E2"
              "&ctry=US&lang=en&ftu=" +
                  now + "&avwi=126&tslu=" + now +
                  "&nsc=1&ltsd=0&nds=0&kindle=false&nook=false&ifa=&ifate=&ifv="
                  "&Ad_Id=38400000%2D8cf0%2D11bd&Ad_Tracking_Enabled=false&fps=60"
                  "&did=0f8e3c2a%2D1b2d%2D4c5e%2D9f60%2D7a8b9c0d1e2f"
                  "&realAppLovinPlugin=true&realChartboostPlugin=true"
                  "&numSessions=1&numAdsViewed=0&numAdsClicked=0&gamesPlayed=0");
    ASSERT_EQ(r.headers.size(), 1u);
    EXPECT_EQ(r.headers[0], std::make_pair(std::string("Accept-Language"), std::string("en-US")));
}

TEST_F(SettingsTest, TheAdvertisingIdentifierRidesAlongWhenThereIsOne) {
    launchWith(std::nullopt);
    std::string params = modules->server.getParametersForServer();
    // Without an identifier both Ad_ parameters are left out altogether, not sent empty, so fps
    // follows ifv directly.
    EXPECT_NE(params.find("&ifv=&fps=60&"), std::string::npos) << "none yet: " << params;
    modules->advertisingId = game::AdvertisingId{"ab-12", true};
    params = modules->server.getParametersForServer();
    EXPECT_NE(params.find("&ifv=&Ad_Id=ab%2D12&Ad_Tracking_Enabled=true&fps=60&"),
              std::string::npos)
        << params;
}

TEST_F(SettingsTest, TheServerDialogIsShownAndHoldsTheStartupAdBack) {
    launchWith(eng::FakeHttp::Answer{
        300, 200,
        R"({"dialog":true,"title":"News","description":"A new pack","positiveButton":"Show me",)"
        R"("negativeButton":"Later","positiveURL":"http://www.glimmerlo.example/news",)"
        R"("negativeURL":"file:///etc/passwd"})"});
    advance(500);
    ASSERT_TRUE(modules->alert.current());
    EXPECT_EQ(modules->alert.current()->title, "News");
    EXPECT_EQ(modules->alert.current()->message, "A new pack");
    EXPECT_EQ(modules->alert.current()->buttons, (std::vector<std::string>{"Show me", "Later"}));
    // A dialog holds back the startup ad alone; the ad networks are still set up.
    EXPECT_TRUE(advertsCalled("initAdProviders"));
    EXPECT_FALSE(advertsCalled("possiblyShowStartupAd"));
    // The answer comes 300 ms after the start, so the stamp in whole seconds is still that of the
    // launch.
    EXPECT_EQ(modules->settings.savedData["lastTimeShowedDialog"], int64_t(kStartWall));
    EXPECT_EQ(modules->settings.noDialogStreak(), 0);
    EXPECT_TRUE(modules->alert.press("Show me"));
    EXPECT_EQ(engine().services().openedUrls(),
              std::vector<std::string>{"http://www.glimmerlo.example/news"});

    // Only web pages open; the next launch says when the dialog was shown.
    launchWith(eng::FakeHttp::Answer{300, 200, R"({"dialog":1,"negativeURL":"file:///x"})"},
               kStartWall + 60);
    // Both numbers come from settings.txt as the first launch left it: one earlier call makes this
    // the second, and ltsd is the time its dialog was shown.
    EXPECT_NE(sentTo(kSettingsCall)[0].request.url.find(
                  "&nsc=2&ltsd=" + std::to_string(int64_t(kStartWall)) + "&nds=0&"),
              std::string::npos);
    advance(500);
    ASSERT_TRUE(modules->alert.current());
    // The dialog flag accepts 1 as well as true, unlike getBool, which refuses a number. Without
    // labels in the answer the buttons are OK and Cancel.
    EXPECT_EQ(modules->alert.current()->buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_TRUE(modules->alert.press("Cancel"));
    // An empty list also shows that the page opened in the first launch is not carried over into
    // this one.
    EXPECT_TRUE(engine().services().openedUrls().empty());
}

TEST_F(SettingsTest, AnErrorPageCountsAsACallButChangesNoSetting) {
    launchWith(eng::FakeHttp::Answer{200, 500, "<html><body>Internal error</body></html>"});
    double done = advanceUntil([&] { return settingsDoneAt.has_value(); }, 1000);
    EXPECT_NEAR(done, 200, 2 * kFrameMs);
    // An error page is still a reply, so the latency is measured and the ads are set up, in
    // contrast to a refused connection.
    EXPECT_NEAR(modules->settings.getInternetLatency(), 200, 2 * kFrameMs);
    EXPECT_TRUE(advertsCalled("initAdProviders"));
    std::optional<Json> saved = loadDocument("settings.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["numServerCalls"], 1);
    EXPECT_EQ((*saved)["numServerResponses"], 0);
    // The saved table is an empty object: a call without usable settings still writes the file,
    // but adds no values to it.
    EXPECT_EQ((*saved)["t"], Json::object());
}

// Whatever the server sends, the game keeps going, its readers give safe values, and the hosts it
// talks to stay its own.
TEST_F(SettingsTest, HostileAnswersNeitherCrashNorRedirect) {
    launchWith(eng::FakeHttp::Answer{
        100, 200,
        R"({"useSSL":"yes","ads_startup_chance":"50","cost_for_reveal_letter":1e300,)"
        R"("coins_from_friends":-7.5,"offers":{"a":1},"flurry_key_android":12})"});
    advance(300);
    game::Settings& s = modules->settings;
    EXPECT_EQ(s.t["ads_startup_chance"], "50") << "stored as sent";
    // The readers give the table's default and not the caller's fallback: 0 in place of -1 here,
    // and below an empty string in place of "none" and false in place of true. The two coin keys
    // fall back to 50, one for being too large, one for being negative and not whole.
    EXPECT_EQ(s.getInt("ads_startup_chance", -1), 0);
    EXPECT_EQ(s.getInt("cost_for_reveal_letter", -1), 50);
    EXPECT_EQ(s.getInt("coins_from_friends", -1), 50);
    EXPECT_EQ(s.getString("flurry_key_android", "none"), "");
    EXPECT_FALSE(s.getBool("useSSL", true));

    // In order: 100000 nested arrays that never close, a string of 3 MiB, bytes that are not valid
    // UTF-8 next to a description of the wrong type, host names under likely keys, an array where
    // an object belongs, and nothing at all.
    const std::string bodies[] = {
        std::string(100000, '['),
        R"({"offers":")" + std::string(3 << 20, 'x') + R"("})",
        "{\"title\":\"\xff\xfe\",\"dialog\":true,\"description\":[1,2]}",
        R"({"gameServer":"evil.example","site":"evil.example","host":"evil.example"})",
        "[1,2,3]",
        "",
    };
    for (const std::string& body : bodies) {
        launchWith(eng::FakeHttp::Answer{100, 200, body});
        advance(300);
        // Whatever the body, the call has to end with the answer at 100 ms and not wait for the
        // time-out.
        ASSERT_TRUE(settingsDoneAt);
        EXPECT_EQ(modules->server.getURL("POST"), "http://games.glimmerlo.example/es/s/CP");
        EXPECT_EQ(modules->server.siteURL("vek/language.jsp"),
                  "http://www.glimmerlo.example/vek/language.jsp");
        // A body that asks for a dialog may leave one open, so it is closed before the next
        // launch.
        if (modules->alert.current()) modules->alert.dismiss();
    }
}

TEST_F(SettingsTest, UseSslSwitchesTheGameServerToHttps) {
    launchWith(eng::FakeHttp::Answer{100, 200, R"({"useSSL":true})"});
    advance(300);
    EXPECT_EQ(modules->server.getURL("GET"), "https://games.glimmerlo.example/es/s/Ctrl");
    EXPECT_EQ(modules->server.siteURL("vek_more_apps.jsp"),
              "http://www.glimmerlo.example/vek_more_apps.jsp");
    // GET leads to Ctrl and POST to CP; another method gets the bare path. The switch to https
    // holds for that path too, but not for siteURL.
    EXPECT_EQ(modules->server.getURL("DELETE"), "https://games.glimmerlo.example/es/s/");
}

TEST_F(SettingsTest, AnalyticsStartOnlyWithTheirKeys) {
    // What the analytics clients were told, but the game's own events.
    auto told = [&] {
        std::vector<std::string> seen;
        for (const eng::AnalyticsEntry& e : engine().analyticsLog().entries()) {
            if (e.service != "flurry" && e.service != "gameanalytics") continue;
            // The game's own events go to flurry as well and would make the list depend on play;
            // for gameanalytics every entry is kept.
            if (e.service == "flurry" && e.event != "start" && e.event != "Startup") continue;
            std::string line = e.service + " " + e.event + (e.started ? "" : " (not started)");
            // The fixed field order makes the lines comparable. The check for presence is needed
            // because e is const, and reading a missing key of a const JSON object is undefined.
            for (const char* field : {"key", "gameKey", "secretKey", "build", "sendAverageFps"})
                if (e.fields.contains(field)) line += " " + e.fields[field].dump();
            seen.push_back(line);
        }
        return seen;
    };
    launchWith(eng::FakeHttp::Answer{100, 200, R"({"flurry_key_ios":"I"})"});
    advance(300);
    EXPECT_TRUE(told().empty()) << "an Android phone reads only the Android key";

    // The expected list fixes the order too: gameanalytics is configured while still not started,
    // and its start follows. The logged keys show just their length, one character for F, G and S.
    launchWith(eng::FakeHttp::Answer{100, 200,
                                     R"({"flurry_key_android":"F","gameanalytics_gamekey":"G",)"
                                     R"("gameanalytics_secretkey":"S"})"});
    advance(300);
    // The keys themselves never reach the log.
    EXPECT_EQ(told(), (std::vector<std::string>{
                          R"(flurry start "<1 characters>")", "flurry Startup",
                          "gameanalytics configure (not started) false",
                          R"(gameanalytics start "<1 characters>" "<1 characters>" "1.26")"}));
}

TEST_F(SettingsTest, TheAppTrailersNoticeGoesOutWhenSwitchedOn) {
    const char* answer =
        R"({"enableAppTrailersS2S":true,"appTrailersAppId":"77","appTrailersSSK":"k3y"})";
    // The platform decides both the page and the name of the identifier's parameter: uuid on
    // Android, mac_addr on iPhone. The identifier is the same.
    struct Case {
        const char* platform;
        std::string url;
    } cases[] = {
        {"Android",
         "http://trailers.glimmerlo.example/redeem_android.php?uuid=0f8e3c2a-1b2d-4c5e-9f60-"
         "7a8b9c0d1e2f&appid=77&ssk=k3y"},
        {"iPhone OS",
         "http://trailers.glimmerlo.example/redeem.php?mac_addr=0f8e3c2a-1b2d-4c5e-9f60-"
         "7a8b9c0d1e2f&appid=77&ssk=k3y"},
    };
    for (const Case& c : cases) {
        // Set before the launch, so that the run starts on this platform.
        profile.platformName = c.platform;
        launchWith(eng::FakeHttp::Answer{100, 200, answer});
        EXPECT_TRUE(sentTo("redeem").empty());
        advance(200);
        auto sent = sentTo("redeem");
        ASSERT_EQ(sent.size(), 1u) << c.platform;
        EXPECT_EQ(sent[0].request.url, c.url);
        EXPECT_EQ(sent[0].request.headers.at(0).second, "en-US");
    }
    // Switched off again by the server: the saved value holds until the next answer.
    launchWith(eng::FakeHttp::Answer{100, 200, R"({"enableAppTrailersS2S":false})"});
    // The saved true is loaded on the first frame, well before the false arrives at 100 ms, and
    // must not send a notice by itself.
    advance(200);
    EXPECT_TRUE(sentTo("redeem").empty());
}

namespace {

enum class Reader { kInt, kInt64, kNumber, kBool, kString };

// A key, the reader it is read with, and the table's default: built-in, the game's own, or the
// game's own over a built-in one (allow_rating_optout). Coin keys are refused as they arrive, the
// others are stored as sent and refused by the reader.
struct TypedKey {
    const char* key;
    Reader reader;
    // Must be of the reader's kind: readAs takes a bool out of it for kBool, and that throws for
    // another type.
    Json tableDefault;
};
const TypedKey kTypedKeys[] = {
    {"ads_min_seconds_between_interstitials", Reader::kInt, 180},
    {"ads_startup_chance", Reader::kInt64, 0},
    {"ads_min_seconds_into_session_before_interstitial", Reader::kNumber, 90},
    {"coins_from_friends", Reader::kInt, 50},
    {"iap_coin_pack_3_coins", Reader::kInt64, 2000},
    {"cost_for_remove_letters", Reader::kNumber, 75},
    {"showMoreApps", Reader::kBool, true},
    {"allow_rating_optout", Reader::kBool, false},
    {"useSSL", Reader::kBool, false},
    {"flurry_key_android", Reader::kString, ""},
};
// A value of each kind; each reader is given those not of its own kind.
const Json kWrongTyped[] = {"250", true, Json::array({250}), nullptr, Json{{"n", 250}}, 250};

// The three number readers count as one kind, so 250 is wrong for the bool and string keys alone,
// while true is wrong for the number and string keys.
bool ofItsKind(Reader reader, const Json& value) {
    switch (reader) {
        case Reader::kBool:
            return value.is_boolean();
        case Reader::kString:
            return value.is_string();
        default:
            return value.is_number();
    }
}

// The reader's answer, given a fallback that differs from the table's default.
Json readAs(const game::Settings& s, const TypedKey& k) {
    // -7 is no default in kTypedKeys, so an answer equal to the default can only have come from
    // the table.
    switch (k.reader) {
        case Reader::kInt:
            return s.getInt(k.key, -7);
        case Reader::kInt64:
            return s.getInt64(k.key, -7);
        case Reader::kNumber:
            return s.getNumber(k.key, -7);
        case Reader::kBool:
            // The fallback is the default turned round, since a bool has no third value to stand
            // out.
            return s.getBool(k.key, !k.tableDefault.get<bool>());
        case Reader::kString:
            return s.getString(k.key, "caller's own");
    }
    return nullptr;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search moves on by one character, so overlapping finds count too: "aa" is found twice in
    // "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(SettingsTest, AWrongTypedValueGivesTheTableDefaultWithOneConsoleLine) {
    for (const Json& value : kWrongTyped) {
        SCOPED_TRACE(value.dump());
        Json answer = Json::object();
        // The answer holds just the keys for which the value is wrong: "250" goes to nine of the
        // ten keys, 250 to the three bool keys and the string key.
        for (const TypedKey& k : kTypedKeys)
            if (!ofItsKind(k.reader, value)) answer[k.key] = value;
        // Capturing starts before the launch because coin keys are reported when the answer
        // arrives, the others at their first read. googletest allows one stderr capture at a time,
        // so nothing may leave the round before it is fetched.
        testing::internal::CaptureStderr();
        launchWith(eng::FakeHttp::Answer{100, 200, answer.dump()});
        advanceUntil([&] { return advertsCalled("initAdProviders"); }, 1000);
        const game::Settings& s = modules->settings;
        for (const TypedKey& k : kTypedKeys) {
            if (ofItsKind(k.reader, value)) continue;
            for (int read = 0; read < 3; ++read) EXPECT_EQ(readAs(s, k), k.tableDefault) << k.key;
        }
        const std::string console = testing::internal::GetCapturedStderr();
        for (const TypedKey& k : kTypedKeys) {
            if (ofItsKind(k.reader, value)) continue;
            // Three reads must give one line: a bad value is reported once per key, not once per
            // read.
            EXPECT_EQ(count(console, std::string("_settings: ignored ") + k.key + ": it takes "),
                      1u)
                << k.key << " in " << console;
        }
    }
}

TEST_F(SettingsTest, ABadValueWrittenStraightIntoTheTableGivesTheDefaultWithOneConsoleLine) {
    launchWith(std::nullopt);
    // The frame comes first because it adds the game's own defaults, which the reads below fall
    // back on.
    engine().step();
    game::Settings& s = modules->settings;
    s.t["ask_for_rating_freq_mod"] = "12";
    s.t["coins_earned_for_fb_login"] = 0.5;
    s.t["iap_coin_pack_1_coins"] = 0;
    testing::internal::CaptureStderr();
    for (int read = 0; read < 3; ++read) {
        // The default is 12 as well, so the number alone does not show whether "12" was converted;
        // the console line proves that it was ignored.
        EXPECT_EQ(s.getInt("ask_for_rating_freq_mod", -7), 12);
        EXPECT_EQ(s.getInt64("coins_earned_for_fb_login", -7), 150);
        EXPECT_EQ(s.getNumber("iap_coin_pack_1_coins", -7), 10000);
    }
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(console, "_settings: ignored ask_for_rating_freq_mod: it takes a whole number"),
              1u)
        << console;
    // Coin keys name their range in the message, with 1 as the lower end for a pack and 0 for the
    // rest; the key above is no coin key and names none.
    EXPECT_EQ(count(console,
                    "_settings: ignored coins_earned_for_fb_login: it takes a whole number "
                    "from 0 to 1000000"),
              1u)
        << console;
    EXPECT_EQ(count(console,
                    "_settings: ignored iap_coin_pack_1_coins: it takes a whole number "
                    "from 1 to 1000000"),
              1u)
        << console;
}

TEST_F(SettingsTest, TypedReadersFallBackOnWrongTypesAndRanges) {
    launchWith(std::nullopt);
    game::Settings& s = modules->settings;
    // Above the 32-bit limit of 2147483647, so getInt refuses it while getInt64 returns it.
    s.t["n"] = 5000000000LL;
    // A floating value without a fraction passes as a whole number; 12.5 does not and is left to
    // getNumber.
    s.t["f"] = 12.0;
    s.t["g"] = 12.5;
    s.t["s"] = "12";
    s.t["b"] = 1;
    EXPECT_EQ(s.getInt("n", -1), -1);
    EXPECT_EQ(s.getInt64("n", -1), 5000000000LL);
    EXPECT_EQ(s.getInt("f", -1), 12);
    EXPECT_EQ(s.getInt("g", -1), -1);
    EXPECT_EQ(s.getNumber("g", -1), 12.5);
    EXPECT_EQ(s.getInt("s", -1), -1);
    EXPECT_EQ(s.getString("s"), "12");
    // The number 1 is not a bool, so the caller's fallback comes back both times; one call alone
    // could not tell this from a conversion.
    EXPECT_TRUE(s.getBool("b", true));
    EXPECT_FALSE(s.getBool("b", false));
    EXPECT_TRUE(s.get("missing").is_null());
    // Before the game's own defaults are added the table has none for its keys.
    EXPECT_FALSE(s.t.contains("coins_from_friends"));
    EXPECT_EQ(s.getInt("coins_from_friends", 50), 50);
}

}  // namespace

namespace {

// Keys that move coins, with the value each takes when nothing good was sent.
struct CoinSetting {
    const char* key;
    // Has to match the game's own default for the key, since the tests expect it whenever a value
    // is refused.
    int64_t fallback;
};
const CoinSetting kCoinSettings[] = {
    {"coins_earned_for_daily_gift", 100}, {"coins_earned_for_fb_login", 150},
    {"coins_earned_for_rating", 0},       {"coins_from_friends", 50},
    {"coins_to_give_away_free", 0},       {"iap_coin_pack_1_coins", 10000},
    {"iap_coin_pack_5_coins", 350},       {"cost_for_reveal_letter", 50},
    {"cost_for_remove_letters", 75},
};
bool isPack(const std::string& key) {
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    return key.rfind("iap_coin_pack_", 0) == 0;
}
// Values no coin key takes, and those only a coin pack refuses.
const Json kBadForEveryKey[] = {-1000000, -1,  1e15,  1e9,     1000001, 4294967296LL,
                                1.5,      0.5, "100", nullptr, true,    Json::array()};
// Zero is a valid price or reward, but a pack must hold at least one coin.
const Json kBadForAPack[] = {0};

Json everyCoinKeySetTo(const Json& value) {
    Json t = Json::object();
    for (const CoinSetting& c : kCoinSettings) t[c.key] = value;
    return t;
}

}  // namespace

TEST_F(SettingsTest, AServerCoinValueOutOfRangeKeepsTheDefault) {
    std::vector<Json> bad(std::begin(kBadForEveryKey), std::end(kBadForEveryKey));
    // Zero has to stay last: keys that are not packs accept it and it is saved, so a later round
    // would load 0 where it expects a default such as 50. Among the others, 1000001 is one above
    // the limit, and 4294967296 would turn into an acceptable 0 if it were cut to 32 bits before
    // the check.
    bad.insert(bad.end(), std::begin(kBadForAPack), std::end(kBadForAPack));
    for (const Json& value : bad) {
        SCOPED_TRACE(value.dump());
        launchWith(eng::FakeHttp::Answer{100, 200, everyCoinKeySetTo(value).dump()});
        // The ad networks are set up once the answer is in, which makes this the sign that the
        // values can be checked.
        advanceUntil([&] { return advertsCalled("initAdProviders"); }, 1000);
        std::optional<Json> saved = loadDocument("settings.txt");
        ASSERT_TRUE(saved);
        for (const CoinSetting& c : kCoinSettings) {
            // Zero is refused by packs alone, every other value in the list by all keys. With 0,
            // coins_from_friends is skipped and iap_coin_pack_5_coins must still give 350.
            const bool refused = !(value == 0) || isPack(c.key);
            if (!refused) continue;
            EXPECT_EQ(modules->settings.get(c.key), c.fallback) << c.key;
            EXPECT_EQ(modules->settings.getInt64(c.key, -7), c.fallback) << c.key;
            EXPECT_FALSE((*saved)["t"].contains(c.key)) << c.key;
        }
    }
}

TEST_F(SettingsTest, AStoredCoinValueOutOfRangeIsDroppedOnLoad) {
    std::vector<Json> bad(std::begin(kBadForEveryKey), std::end(kBadForEveryKey));
    bad.insert(bad.end(), std::begin(kBadForAPack), std::end(kBadForAPack));
    for (const Json& value : bad) {
        SCOPED_TRACE(value.dump());
        saveDocument("settings.txt", {{"t", everyCoinKeySetTo(value)}});
        // Only the launch is captured: stored values are checked and reported while loading,
        // before the first frame. That frame then brings the defaults the checks below expect.
        testing::internal::CaptureStderr();
        launchWith(std::nullopt);
        std::string console = testing::internal::GetCapturedStderr();
        engine().step();
        game::Settings& s = modules->settings;
        for (const CoinSetting& c : kCoinSettings) {
            const bool refused = !(value == 0) || isPack(c.key);
            if (!refused) continue;
            EXPECT_EQ(s.get(c.key), c.fallback) << c.key;
            EXPECT_FALSE(s.savedData["t"].contains(c.key)) << c.key << " would be saved again";
            EXPECT_NE(console.find(std::string("ignored ") + c.key + ":"), std::string::npos)
                << c.key << " in " << console;
        }
    }
}

TEST_F(SettingsTest, CoinValuesAtTheEdgesOfTheirRangeAreTaken) {
    // Zero goes first, while no pack value has been saved yet, so a pack that refuses it shows its
    // default, 350 for iap_coin_pack_5_coins.
    for (int64_t edge : {int64_t{0}, int64_t{1}, int64_t{1000000}}) {
        SCOPED_TRACE(edge);
        // The server's answer for each key; settings.txt holds the same for the next start.
        launchWith(eng::FakeHttp::Answer{100, 200, everyCoinKeySetTo(edge).dump()});
        advanceUntil([&] { return advertsCalled("initAdProviders"); }, 1000);
        for (const CoinSetting& c : kCoinSettings) {
            const int64_t expected = edge == 0 && isPack(c.key) ? c.fallback : edge;
            EXPECT_EQ(modules->settings.getInt64(c.key, -7), expected) << c.key;
        }
        // No answer this time, so the values can only come from settings.txt, which the first
        // frame puts into the table.
        launchWith(std::nullopt);
        engine().step();
        for (const CoinSetting& c : kCoinSettings) {
            const int64_t expected = edge == 0 && isPack(c.key) ? c.fallback : edge;
            EXPECT_EQ(modules->settings.getInt(c.key, -7), expected) << c.key << " read back";
        }
    }
}

TEST_F(SettingsTest, TheReadersHoldTheCoinRangeForValuesWrittenStraightIntoTheTable) {
    launchWith(std::nullopt);
    engine().step();
    game::Settings& s = modules->settings;
    s.t["coins_earned_for_fb_like"] = 2000000;
    s.t["iap_coin_pack_2_coins"] = 0;
    s.t["cost_for_uncover_picture"] = -50;
    EXPECT_EQ(s.getInt("coins_earned_for_fb_like", 100), 100);
    EXPECT_EQ(s.getInt64("iap_coin_pack_2_coins", 4500), 4500);
    EXPECT_EQ(s.getNumber("cost_for_uncover_picture", 50), 50);
    // A good value is taken at once after a bad one: the refusal belongs to the value, not to the
    // key.
    s.t["cost_for_uncover_picture"] = 60;
    EXPECT_EQ(s.getNumber("cost_for_uncover_picture", 50), 60);
    s.t["ads_startup_chance"] = 2000000;
    EXPECT_EQ(s.getInt("ads_startup_chance", 0), 2000000) << "other keys keep their wide range";
}
