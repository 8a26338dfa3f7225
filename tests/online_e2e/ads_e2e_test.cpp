// Adverts as a player on an Android phone meets them: the game binary with the sandbox's ad
// networks, against the reference server with the rotation switched on by its ads sample.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/session.hpp"
#include "engine/json.hpp"
#include "support/piped_child.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Json;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AdsE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    std::string log = dir.sub("requests.log");
    std::unique_ptr<testing_support::PipedChild> server;
    std::string address;

    void SetUp() override {
#ifndef GLIMMERLO_SERVER_BINARY
        GTEST_SKIP() << "glimmerlo-server is not built (cpp-httplib missing)";
#else
        const std::string settings = dir.sub("settings.json");
        std::ofstream(settings) << "{}";
        server = std::make_unique<testing_support::PipedChild>(std::vector<std::string>{
            GLIMMERLO_SERVER_BINARY, "--port", "0", "--settings", settings, "--log", log, "--files",
            std::string(GLIMMERLO_SOURCE_DIR) + "/server/site"});
        ASSERT_TRUE(server->started());
        const std::string port = server->readLine();
        ASSERT_FALSE(port.empty());
        address = "http://127.0.0.1:" + port;
        // The ads sample on this port, the start-up advert off and the interstitials held for
        // the first seconds, so that the title's own ask at start-up comes too early.
        std::optional<Json> sample = eng::parseJson(
            readAll(std::string(GLIMMERLO_SOURCE_DIR) + "/server/settings.ads.sample.json"));
        ASSERT_TRUE(sample);
        std::string text = eng::dumpJson(*sample);
        for (size_t at; (at = text.find("127.0.0.1:8080")) != std::string::npos;)
            text.replace(at, 14, "127.0.0.1:" + port);
        Json s = *eng::parseJson(text);
        s["ads_startup_chance"] = 0;
        s["allow_coin_earning_via_fb"] = false;  // no connect offer over the title
        s["ads_min_seconds_into_session_before_interstitial"] = 5;
        std::ofstream(settings) << eng::dumpJson(s);
#endif
    }

    // The value reports in the server's log, as "numAdsViewed=V&numAdsClicked=C".
    std::vector<std::string> adReports() {
        std::vector<std::string> found;
        std::istringstream in(readAll(log));
        for (std::string line; std::getline(in, line);) {
            std::optional<Json> j = eng::parseJson(line);
            if (!j) continue;
            const std::string body = j->value("body", "");
            if (body.find("Command=Games_ReportLTV") == std::string::npos) continue;
            const size_t at = body.find("numAdsViewed=");
            found.push_back(body.substr(at, body.find("&gamesPlayed") - at));
        }
        return found;
    }
};

void typeAnswer(Session& game) {
    for (char c : game.state()["thing"].get<std::string>()) {
        std::string name(1, char(std::tolower(static_cast<unsigned char>(c))));
        game.send({{"cmd", "key"}, {"name", name}, {"phase", "down"}});
        game.send({{"cmd", "key"}, {"name", name}, {"phase", "up"}});
        game.advance(300);
    }
    game.advance(3500);
}

TEST_F(AdsE2E, AnInterstitialAfterASolveNoneWithinTheSpacingAndTheExitAdvertBeforeTheDialog) {
    Session game({"--data-dir", dir.sub("data"), "--device", "android", "--seed", kSessionSeed,
                  "--server", address, "--site", address});
    ASSERT_TRUE(game.running());
    game.advance(4000);
    ASSERT_EQ(game.state()["scene"], "scene_title");
    Json ads = game.state()["ads"];
    EXPECT_EQ(ads["drawLists"]["interstitial"], Json::parse("[1,1,6]"));
    EXPECT_EQ(ads["drawLists"]["exit"], Json::parse("[6]"));
    EXPECT_EQ(ads["shown"], Json::array()) << "the title's ask came in the session's first seconds";

    ASSERT_TRUE(game.tap("Play!"));
    game.advance(1100);
    ASSERT_TRUE(game.tap("pack 1"));
    game.advance(300);
    for (const char* ok : {"Tell Me More", "Tell Me More", "Ok, let's play!"}) {
        ASSERT_TRUE(game.tap(ok)) << ok;
        game.advance(200);
    }
    typeAnswer(game);
    ASSERT_EQ(game.state()["solved"], true);
    ads = game.state()["ads"];
    ASSERT_EQ(ads["shown"].size(), 1u) << "an interstitial after the solve";
    EXPECT_EQ(ads["shown"][0]["occasion"], "interstitial");
    const std::string network = ads["shown"][0]["provider"] == 1 ? "AppLovin" : "Chartboost";
    EXPECT_TRUE(game.showsText(network));
    ASSERT_TRUE(game.tap("ad learn more"));
    ASSERT_TRUE(game.tap("ad close"));
    EXPECT_FALSE(game.find("ad card"));

    // The next puzzle, solved within the spacing: no advert, and none on the title either.
    ASSERT_TRUE(game.tap("Continue >"));
    game.advance(500);
    typeAnswer(game);
    ASSERT_EQ(game.state()["solved"], true);
    ASSERT_TRUE(game.tap("back button"));
    game.advance(1200);
    ASSERT_TRUE(game.tap("back button"));
    game.advance(1200);
    ASSERT_EQ(game.state()["scene"], "scene_title");
    EXPECT_EQ(game.state()["ads"]["shown"].size(), 1u);

    // The back key on the title: the exit advert, and the exit dialog over it.
    game.key("back");
    ads = game.state()["ads"];
    ASSERT_EQ(ads["shown"].size(), 2u);
    EXPECT_EQ(ads["shown"][1]["occasion"], "exit");
    EXPECT_TRUE(game.showsText("Chartboost"));
    Json alert = game.send({{"cmd", "alert"}})["alert"];
    ASSERT_TRUE(alert.is_object());
    EXPECT_EQ(alert["title"], "Exit Game");
    game.send({{"cmd", "alert"}, {"press", "No"}});
    game.advance(500);
    EXPECT_EQ(game.quit(), 0);

    // A report after each view and the click, with the counters as they stood.
    const std::vector<std::string> reports = adReports();
    for (const char* expected : {"numAdsViewed=1&numAdsClicked=0", "numAdsViewed=1&numAdsClicked=1",
                                 "numAdsViewed=2&numAdsClicked=1"})
        EXPECT_NE(std::find(reports.begin(), reports.end(), expected), reports.end()) << expected;
}

}  // namespace
