// The game binary against the reference server over loopback, with real libcurl: what the game
// sends is read back from the server's request log.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "support/piped_child.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Json;

// The server or the game.
class Child : public testing_support::PipedChild {
  public:
    using PipedChild::PipedChild;

    // One automation command and its answer.
    Json command(const Json& cmd) {
        writeLine(cmd.dump());
        std::optional<Json> answer = eng::parseJson(readLine());
        return answer ? *answer : Json();
    }
};

std::vector<Json> logLines(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto j = eng::parseJson(line)) lines.push_back(*j);
    return lines;
}

std::vector<std::string> names(const std::string& query) {
    std::vector<std::string> out;
    std::istringstream in(query);
    for (std::string pair; std::getline(in, pair, '&');)
        out.push_back(pair.substr(0, pair.find('=')));
    return out;
}

std::string field(const std::string& query, const std::string& name) {
    std::string key = "&" + name + "=";
    std::string text = "&" + query;
    size_t at = text.find(key);
    if (at == std::string::npos) return "<absent>";
    size_t from = at + key.size();
    return text.substr(from, text.find('&', from) - from);
}

class OnlineE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    std::string log = dir.sub("requests.log");
    std::unique_ptr<Child> server;
    std::string address;

    void SetUp() override {
#ifndef GLIMMERLO_SERVER_BINARY
        GTEST_SKIP() << "glimmerlo-server is not built (cpp-httplib missing)";
#else
        std::ofstream(dir.sub("settings.json"))
            << R"({"ads_startup_chance":50,"coins_earned_for_daily_gift":250,"useSSL":false})";
        server = std::make_unique<Child>(
            std::vector<std::string>{GLIMMERLO_SERVER_BINARY, "--port", "0", "--settings",
                                     dir.sub("settings.json"), "--log", log});
        ASSERT_TRUE(server->started());
        std::string port = server->readLine();
        ASSERT_FALSE(port.empty()) << "the server printed no port";
        address = "http://127.0.0.1:" + port;
#endif
    }

    std::unique_ptr<Child> game(const std::string& serverAddress) {
        auto child = std::make_unique<Child>(std::vector<std::string>{
            GLIMMERLO_BINARY, "--automation", "--headless", "--data-dir", dir.sub("data"),
            "--device", "android,model=SM-G900F,version=4.4.2,locale=en_US", "--server",
            serverAddress, "--site", serverAddress});
        EXPECT_TRUE(child->started());
        return child;
    }

    // Frame by frame until the title is on screen or the limit of virtual time has passed. The
    // virtual time it took.
    static double untilTitle(Child& g, double limitMs) {
        double ms = 0;
        while (ms < limitMs) {
            g.command({{"cmd", "advance"}, {"ms", 17}});
            ms += 17;
            if (g.command({{"cmd", "state"}})["scene"] == "scene_title") return ms;
        }
        return -1;
    }

    std::vector<Json> requests(const std::string& command) {
        std::vector<Json> found;
        for (Json& line : logLines(log)) {
            std::string text = line.value("query", "") + line.value("body", "");
            if (text.find("Command=" + command) != std::string::npos) found.push_back(line);
        }
        return found;
    }
};

TEST_F(OnlineE2E, SettingsAnsweredAppliedAndLifetimeValueReported) {
    auto g = game(address);
    double title = untilTitle(*g, 3400);
    ASSERT_GT(title, 0) << "the answer should beat the 3500 ms time-out on loopback";

    auto settingsCalls = requests("Games_GetSettings2");
    ASSERT_EQ(settingsCalls.size(), 1u);
    const Json& call = settingsCalls[0];
    EXPECT_EQ(call["method"], "GET");
    EXPECT_EQ(call["path"], "/es/s/Ctrl");
    const std::string query = call["query"];
    EXPECT_EQ(names(query), (std::vector<std::string>{"Command",
                                                      "game",
                                                      "av",
                                                      "platform",
                                                      "model",
                                                      "platformVersion",
                                                      "ctry",
                                                      "lang",
                                                      "ftu",
                                                      "avwi",
                                                      "tslu",
                                                      "nsc",
                                                      "ltsd",
                                                      "nds",
                                                      "kindle",
                                                      "nook",
                                                      "ifa",
                                                      "ifate",
                                                      "ifv",
                                                      "Ad_Id",
                                                      "Ad_Tracking_Enabled",
                                                      "fps",
                                                      "did",
                                                      "realAppLovinPlugin",
                                                      "realChartboostPlugin",
                                                      "numSessions",
                                                      "numAdsViewed",
                                                      "numAdsClicked",
                                                      "gamesPlayed"}))
        << query;
    EXPECT_EQ(field(query, "platform"), "android");
    EXPECT_EQ(field(query, "model"), "SM%2DG900F");
    EXPECT_EQ(field(query, "platformVersion"), "4%2E4%2E2");
    EXPECT_EQ(field(query, "nsc"), "1");
    EXPECT_EQ(field(query, "ltsd"), "0");
    EXPECT_EQ(field(query, "tslu"), field(query, "ftu")) << "first launch: since the epoch";
    EXPECT_EQ(call["headers"].value("Accept-Language", ""), "en-US");
    // The install's own advertising identifier; this phone does not allow tracking.
    const std::string adId = field(query, "Ad_Id");
    EXPECT_EQ(adId.size(), 36u + 4 * 2) << adId << ": 8-4-4-4-12 with its dashes encoded";
    EXPECT_EQ(field(query, "Ad_Tracking_Enabled"), "false");

    // The value report goes out 2 s after load, the settings answer being in by then.
    EXPECT_TRUE(requests("Games_ReportLTV").empty());
    g->command({{"cmd", "advance"}, {"ms", 2100 - title}});
    for (int i = 0; i < 200 && requests("Games_ReportLTV").empty(); ++i)
        g->command({{"cmd", "advance"}, {"ms", 17}});
    auto reports = requests("Games_ReportLTV");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["method"], "POST");
    EXPECT_EQ(reports[0]["path"], "/es/s/CP");
    const std::string body = reports[0]["body"];
    EXPECT_EQ(body.rfind("Command=Games_ReportLTV&game=vek&numSessions=1&numAdsViewed=0"
                         "&numAdsClicked=0&gamesPlayed=0&av=126&platform=android&",
                         0),
              0u)
        << body;
    EXPECT_EQ(reports[0]["headers"].value("Content-Type", ""), "application/x-www-form-urlencoded");
    g->command({{"cmd", "quit"}});
    EXPECT_EQ(g->wait(), 0);

    // The answer was applied and saved: the next launch starts from it, and counts on.
    std::ifstream saved(dir.sub("data/settings.txt"));
    std::optional<Json> doc = eng::parseJson(
        std::string(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["t"]["ads_startup_chance"], 50);
    EXPECT_EQ((*doc)["t"]["coins_earned_for_daily_gift"], 250);
    EXPECT_EQ((*doc)["numServerResponses"], 1);

    auto again = game(address);
    ASSERT_GT(untilTitle(*again, 3400), 0);
    settingsCalls = requests("Games_GetSettings2");
    ASSERT_EQ(settingsCalls.size(), 2u);
    EXPECT_EQ(field(settingsCalls[1]["query"], "nsc"), "2");
    EXPECT_EQ(field(settingsCalls[1]["query"], "nds"), "1");
    EXPECT_EQ(field(settingsCalls[1]["query"], "numSessions"), "2");
    EXPECT_EQ(field(settingsCalls[1]["query"], "Ad_Id"), adId) << "kept for the install";
}

TEST_F(OnlineE2E, OneLongAdvanceSeesTheNetworkAsAPlayerDoes) {
    auto g = game(address);
    Json answer = g->command({{"cmd", "advance"}, {"ms", 4500}});
    ASSERT_EQ(answer["ok"], true);
    EXPECT_EQ(g->command({{"cmd", "state"}})["scene"], "scene_title");
    EXPECT_EQ(requests("Games_GetSettings2").size(), 1u);
    EXPECT_EQ(requests("Games_ReportLTV").size(), 1u)
        << "the settings answer came in time for the value report";
    g->command({{"cmd", "quit"}});
    EXPECT_EQ(g->wait(), 0);
}

TEST_F(OnlineE2E, ARefusedConnectionOpensTheTitleWithoutWaiting) {
    // A port nobody listens on: the server's own port, once it has gone.
    server.reset();
    auto g = game(address);
    double title = untilTitle(*g, 3400);
    EXPECT_GT(title, 0) << "a refused connection does not wait for the time-out";
    g->command({{"cmd", "quit"}});
    EXPECT_EQ(g->wait(), 0);
}

}  // namespace
