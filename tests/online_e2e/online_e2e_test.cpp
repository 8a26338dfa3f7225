// The game binary against the reference server over loopback, with real libcurl: what the game
// sends is read back from the server's request log.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/http.hpp"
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
        // Each command is one line out and one line back, so every answer has to be read before
        // the next command goes out; a skipped read would pair later answers with the wrong
        // commands.
        writeLine(cmd.dump());
        std::optional<Json> answer = eng::parseJson(readLine());
        // An answer that does not parse becomes a null Json, so the failure shows up in the
        // caller's own check of "ok" or "scene".
        return answer ? *answer : Json();
    }
};

// Reads the file afresh on each call, so it can be polled while the other process still writes. A
// line caught half written does not parse and is left out until a later call; a file that does not
// exist yet gives an empty list.
std::vector<Json> logLines(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto j = eng::parseJson(line)) lines.push_back(*j);
    return lines;
}

// Keeps order and duplicates, so comparing the result with a list checks the order of the fields
// too. A pair without "=" is taken whole: "a=1&b" gives "a", "b".
std::vector<std::string> names(const std::string& query) {
    std::vector<std::string> out;
    std::istringstream in(query);
    for (std::string pair; std::getline(in, pair, '&');)
        out.push_back(pair.substr(0, pair.find('=')));
    return out;
}

// The "&" put before both the query and the name makes a match start at a whole field name: in
// "ifate=1&ifa=2" the name "ifa" is found at 8, not inside "ifate", and gives "2". The value stays
// percent-encoded, as it was sent.
std::string field(const std::string& query, const std::string& name) {
    std::string key = "&" + name + "=";
    std::string text = "&" + query;
    size_t at = text.find(key);
    // Not an empty string, so a field that was left out differs from one sent with no value.
    if (at == std::string::npos) return "<absent>";
    size_t from = at + key.size();
    // For the last field the search gives npos; the length is then still larger than what remains,
    // and substr stops at the end.
    return text.substr(from, text.find('&', from) - from);
}

// Each test gets its own directory and its own server. Members are destroyed in reverse order, so
// the server object goes before the directory its log lies in.
class OnlineE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    std::string log = dir.sub("requests.log");
    std::unique_ptr<Child> server;
    std::string address;
    // Written to disk in SetUp, not here, so a derived fixture can replace it in its constructor.
    std::string settings =
        R"({"ads_startup_chance":50,"coins_earned_for_daily_gift":250,"useSSL":false})";

    void SetUp() override {
#ifndef GLIMMERLO_SERVER_BINARY
        // A skip in SetUp keeps the test body from running, so no test goes on with a null server.
        GTEST_SKIP() << "glimmerlo-server is not built (cpp-httplib missing)";
#else
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the server starts and reads it.
        std::ofstream(dir.sub("settings.json")) << settings;
        // Port 0 lets the system pick a free port, so runs side by side do not collide; the number
        // is read back from the server's first output line.
        server = std::make_unique<Child>(
            std::vector<std::string>{GLIMMERLO_SERVER_BINARY, "--port", "0", "--settings",
                                     dir.sub("settings.json"), "--log", log});
        ASSERT_TRUE(server->started());
        std::string port = server->readLine();
        ASSERT_FALSE(port.empty()) << "the server printed no port";
        address = "http://127.0.0.1:" + port;
#endif
    }

    // Every launch within a test uses the same data directory, so a second game starts from what
    // the first one saved.
    std::unique_ptr<Child> game(const std::string& serverAddress,
                                std::vector<std::string> more = {}) {
        std::vector<std::string> args = {GLIMMERLO_BINARY,
                                         "--automation",
                                         "--headless",
                                         "--data-dir",
                                         dir.sub("data"),
                                         "--device",
                                         "android,model=SM-G900F,version=4.4.2,locale=en_US",
                                         "--server",
                                         serverAddress,
                                         "--site",
                                         serverAddress};
        args.insert(args.end(), more.begin(), more.end());
        auto child = std::make_unique<Child>(args);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(child->started());
        return child;
    }

    // Frame by frame until the title is on screen or the limit of virtual time has passed. The
    // virtual time it took.
    static double untilTitle(Child& g, double limitMs) {
        // The result is a multiple of 17. With a limit of 3400 the loop makes at most 200 frames,
        // and the scene is still checked after the one that reaches 3400.
        double ms = 0;
        while (ms < limitMs) {
            g.command({{"cmd", "advance"}, {"ms", 17}});
            ms += 17;
            if (g.command({{"cmd", "state"}})["scene"] == "scene_title") return ms;
        }
        // Negative, so that callers can test for success with "greater than 0".
        return -1;
    }

    // The server's record of what it accepted.
    Json serverState() {
        std::unique_ptr<eng::Http> http = eng::createHttp();
        std::optional<Json> state;
        eng::HttpRequest request;
        request.url = address + "/_state";
        bool done = false;
        http->request(request, [&](const eng::HttpResponse& r) {
            state = eng::parseJson(r.body);
            done = true;
        });
        // The callback writes to locals captured by reference, so the function must not return
        // before it has run; done is set last, once the state is in place.
        while (!done) {
            http->waitForAnswer(100);
            http->poll();
        }
        // A body that is not JSON gives a null Json, which then fails the caller's checks.
        return state.value_or(Json());
    }

    // A GET carries its command in the query and a POST in the body; searching the two joined
    // finds both kinds. The log is read again on each call, so the count grows as the game runs.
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
    // The limit lies below the 3500 ms time-out, so a title reached here was opened by the answer
    // and not by giving up on it.
    double title = untilTitle(*g, 3400);
    ASSERT_GT(title, 0) << "the answer should beat the 3500 ms time-out on loopback";

    auto settingsCalls = requests("Games_GetSettings2");
    // Fatal, since the next line indexes the first entry.
    ASSERT_EQ(settingsCalls.size(), 1u);
    const Json& call = settingsCalls[0];
    EXPECT_EQ(call["method"], "GET");
    EXPECT_EQ(call["path"], "/es/s/Ctrl");
    const std::string query = call["query"];
    // Compares the full list, so a field added, dropped or moved fails here, whatever its value.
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
    // The game encodes "-" and "." as well: "SM-G900F" goes out as "SM%2DG900F" and "4.4.2" as
    // "4%2E4%2E2".
    EXPECT_EQ(field(query, "model"), "SM%2DG900F");
    EXPECT_EQ(field(query, "platformVersion"), "4%2E4%2E2");
    EXPECT_EQ(field(query, "nsc"), "1");
    EXPECT_EQ(field(query, "ltsd"), "0");
    EXPECT_EQ(field(query, "tslu"), field(query, "ftu")) << "first launch: since the epoch";
    EXPECT_EQ(call["headers"].value("Accept-Language", ""), "en-US");
    // The install's own advertising identifier; this phone does not allow tracking.
    const std::string adId = field(query, "Ad_Id");
    // An identifier of 36 characters has 4 dashes, and each grows from one character to the three
    // of "%2D": 36 + 8 = 44.
    EXPECT_EQ(adId.size(), 36u + 4 * 2) << adId << ": 8-4-4-4-12 with its dashes encoded";
    EXPECT_EQ(field(query, "Ad_Tracking_Enabled"), "false");

    // The value report goes out 2 s after load, the settings answer being in by then.
    EXPECT_TRUE(requests("Games_ReportLTV").empty());
    // Brings the clock to 2100 ms since launch, just past the 2 s mark: a title at 510 leaves 1590
    // to go.
    g->command({{"cmd", "advance"}, {"ms", 2100 - title}});
    // Up to 200 more frames, 3400 ms of virtual time, for the report to reach the log; stops at
    // the first one seen.
    for (int i = 0; i < 200 && requests("Games_ReportLTV").empty(); ++i)
        g->command({{"cmd", "advance"}, {"ms", 17}});
    auto reports = requests("Games_ReportLTV");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["method"], "POST");
    EXPECT_EQ(reports[0]["path"], "/es/s/CP");
    const std::string body = reports[0]["body"];
    // rfind from position 0 is a prefix test: it gives 0 only when the body starts with this text.
    // Fields after the platform are left open.
    EXPECT_EQ(body.rfind("Command=Games_ReportLTV&game=vek&numSessions=1&numAdsViewed=0"
                         "&numAdsClicked=0&gamesPlayed=0&faid=100000000000777&av=126"
                         "&platform=android&",
                         0),
              0u)
        << body;
    // The server took it: the application id is what it refuses a report without.
    Json state = serverState();
    // The log shows what was sent; this state shows what the server accepted.
    ASSERT_EQ(state["ltv"].size(), 1u) << state.dump();
    EXPECT_EQ(state["ltv"][0]["faid"], "100000000000777");
    EXPECT_EQ(reports[0]["headers"].value("Content-Type", ""), "application/x-www-form-urlencoded");
    g->command({{"cmd", "quit"}});
    // The saved settings are read only after the process has ended, so the file is final.
    EXPECT_EQ(g->wait(), 0);

    // The answer was applied and saved: the next launch starts from it, and counts on.
    std::ifstream saved(dir.sub("data/settings.txt"));
    std::optional<Json> doc = eng::parseJson(
        std::string(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["t"]["ads_startup_chance"], 50);
    EXPECT_EQ((*doc)["t"]["coins_earned_for_daily_gift"], 250);
    EXPECT_EQ((*doc)["numServerResponses"], 1);

    // A new process on the same data directory: the counters must go on from the saved ones, while
    // the advertising identifier must stay the same.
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
    // One command covers the report at 2 s and the time-out at 3500 ms, so the game has to serve
    // the network inside the advance, not just between commands.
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
    // Again below the 3500 ms time-out, so waiting it out would return -1.
    double title = untilTitle(*g, 3400);
    EXPECT_GT(title, 0) << "a refused connection does not wait for the time-out";
    g->command({{"cmd", "quit"}});
    EXPECT_EQ(g->wait(), 0);
}

// A visit with the outside services switched on, and a push delivered by the script.
class ServicesE2E : public OnlineE2E {
  protected:
    // The constructor runs before SetUp, so the server is started with these settings in place of
    // the base ones.
    ServicesE2E() {
        settings = R"({"flurry_key_android":"F","kiip_turned_on":true,"appsflyer_turned_on":true})";
    }
    // Set anew by each postedEvents call, so it describes the latest one.
    size_t batches_ = 0;

    // "service event" of each event the server's log holds, as posted; counts the batches.
    std::vector<std::string> postedEvents() {
        std::vector<std::string> posted;
        batches_ = 0;
        for (const Json& request : logLines(log)) {
            // The game's other requests land in the same log and are passed over.
            if (request["path"] != "/analytics") continue;
            EXPECT_EQ(request["method"], "POST");
            ++batches_;
            // One request is one batch; its body holds one JSON event per line.
            std::istringstream body(request["body"].get<std::string>());
            for (std::string line; std::getline(body, line);) {
                std::optional<Json> entry = eng::parseJson(line);
                EXPECT_TRUE(entry) << line;
                if (entry)
                    posted.push_back((*entry)["service"].get<std::string>() + " " +
                                     (*entry)["event"].get<std::string>());
            }
        }
        return posted;
    }
    // Taps the object of that name where the tree shows it.
    static bool tap(Child& g, const std::string& name) {
        // Reads the tree at the moment of the tap, so the position is the current one. The first
        // object of that name is used.
        const Json tree = g.command({{"cmd", "tree"}});
        for (const Json& o : tree["objects"]) {
            if (o["name"] != name) continue;
            // Aims at the middle: x 100 with width 40 gives 120.
            double x = o["x"].get<double>() + o["width"].get<double>() / 2;
            double y = o["y"].get<double>() + o["height"].get<double>() / 2;
            for (const char* phase : {"began", "ended"}) {
                g.command({{"cmd", "touch"}, {"phase", phase}, {"x", x}, {"y", y}});
                // Time passes after each phase, so the game sees the press and the release at
                // different moments.
                g.command({{"cmd", "advance"}, {"ms", 100}});
            }
            return true;
        }
        return false;
    }
};

TEST_F(ServicesE2E, AVisitsEventsReachTheLogAndTheServer) {
    // Analytics go to the same server, so the events end up in the log that postedEvents reads.
    auto g = game(address, {"--analytics", address + "/analytics"});
    ASSERT_GT(untilTitle(*g, 3400), 0);
    Json pushed = g->command({{"cmd", "push"},
                              {"message", "Coins at half price"},
                              {"data", {{"discount", true}, {"bonusCredits", true}}},
                              {"active", true}});
    ASSERT_EQ(pushed["ok"], true) << pushed;
    Json alert = g->command({{"cmd", "alert"}})["alert"];
    // The command carries the message but not this title, which the game supplies itself.
    EXPECT_EQ(alert["title"], "Discount!");
    EXPECT_EQ(alert["message"], "Coins at half price");
    ASSERT_EQ(g->command({{"cmd", "alert"}, {"press", "OK"}})["ok"], true);
    g->command({{"cmd", "advance"}, {"ms", 1500}});  // the title comes in
    ASSERT_TRUE(tap(*g, "Play!"));
    g->command({{"cmd", "advance"}, {"ms", 1500}});
    ASSERT_TRUE(tap(*g, "pack 1"));
    g->command({{"cmd", "advance"}, {"ms", 1000}});
    // Frames until the server has every started event (each frame waits for the network).
    std::vector<std::string> logged, started;
    // Refills both lists from the start: logged takes every event, started just those marked as
    // started, which are the ones the server should receive.
    auto readGameLog = [&] {
        logged.clear();
        started.clear();
        for (const Json& line : logLines(dir.sub("data/analytics.log"))) {
            std::string text =
                line["service"].get<std::string>() + " " + line["event"].get<std::string>();
            logged.push_back(text);
            if (line["started"] == true) started.push_back(text);
        }
    };
    // The comma runs readGameLog first on every round, so the posted count is held against a fresh
    // started list. Ends when the server has caught up, or after 1000 frames, 17 s of virtual
    // time.
    for (int i = 0; i < 1000 && (readGameLog(), postedEvents().size() < started.size()); ++i)
        g->command({{"cmd", "advance"}, {"ms", 17}});
    g->command({{"cmd", "quit"}});
    EXPECT_EQ(g->wait(), 0);

    // The game's own log: every service of the visit, in order, each started when it was told.
    readGameLog();
    const std::vector<std::string> visit = {
        "gamethrive start",     "flurry start",    "flurry Startup",
        "kiip start",           "kiip answer",     "appsflyer start",
        "appsflyer install",    "gamethrive push", "flurry scene_choose_level",
        "flurry scene_question"};
    // Each search begins where the previous step was found, so the steps must appear in this
    // order, though other events may lie between them. A repeated step would match the same event
    // twice; the names in the list are all different.
    auto at = started.begin();
    for (const std::string& step : visit) {
        at = std::find(at, started.end(), step);
        ASSERT_NE(at, started.end()) << step << " missing or out of order in\n"
                                     << testing::PrintToString(logged);
    }

    // The server got exactly the started events, in the same order, in batches of JSON lines.
    std::vector<std::string> posted = postedEvents();
    EXPECT_GT(batches_, 1u);
    // Whole lists are compared, so an event lost, doubled or moved between batches fails.
    EXPECT_EQ(posted, started);
}

}  // namespace
