// The social flow as a player meets it, headless: the game binary against the reference server's
// social sandbox. The script stands in for the browser: it reads the address the game opened,
// fetches the dialog page and its answer without following the redirect, and delivers the
// redirect to the game's loopback port from a thread of its own while the game's clock runs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "e2e/session.hpp"
#include "engine/json.hpp"
#include "support/piped_child.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::Json;

constexpr double kStepMs = 20;
// Shorter than the game's wait for the browser (three minutes).
constexpr double kDeliveryLimitMs = 150000;
constexpr double kNetworkLimitMs = 20000;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "http://host:port/rest" split into its host, port and target.
struct Address {
    std::string host;
    int port = 0;
    std::string target;
};

Address split(const std::string& url) {
    Address a;
    const size_t start = url.find("://") + 3;
    const size_t colon = url.find(':', start);
    const size_t slash = url.find('/', start);
    a.host = url.substr(start, colon - start);
    a.port = std::stoi(url.substr(colon + 1, slash - colon - 1));
    a.target = slash == std::string::npos ? "/" : url.substr(slash);
    return a;
}

// The value of `attribute` in the first tag that has `mark` on a page, "" when there is none.
std::string attributeAfter(const std::string& page, const std::string& mark,
                           const std::string& attribute) {
    const size_t at = page.find(mark);
    if (at == std::string::npos) return "";
    const size_t from = page.find(attribute + "=\"", at);
    if (from == std::string::npos) return "";
    const size_t value = from + attribute.size() + 2;
    return page.substr(value, page.find('"', value) - value);
}

class SocialE2E : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    std::string log = dir.sub("requests.log");
    std::string data = dir.sub("data");
    std::string gameErrors = dir.sub("game.err");
    std::string gameOutput = dir.sub("game.out");
    std::string serverErrors = dir.sub("server.err");
    std::unique_ptr<testing_support::PipedChild> server;
    std::unique_ptr<httplib::Client> site;
    std::string address;

    void SetUp() override {
#ifndef GLIMMERLO_SERVER_BINARY
        GTEST_SKIP() << "glimmerlo-server is not built (cpp-httplib missing)";
#else
        const std::string source = GLIMMERLO_SOURCE_DIR;
        // Its console goes to a file too, to be searched for the token.
        server = std::make_unique<testing_support::PipedChild>(std::vector<std::string>{
            "/bin/sh", "-c", "exec \"$0\" \"$@\" 2>'" + serverErrors + "'", GLIMMERLO_SERVER_BINARY,
            "--port", "0", "--settings", source + "/server/settings.social.sample.json", "--social",
            source + "/server/social.sample.json", "--files", source + "/server/site", "--log",
            log});
        ASSERT_TRUE(server->started());
        const std::string port = server->readLine();
        ASSERT_FALSE(port.empty()) << "the server printed no port";
        address = "http://127.0.0.1:" + port;
        site = std::make_unique<httplib::Client>("127.0.0.1", std::stoi(port));
        site->set_url_encode(false);  // the game's addresses come encoded
#endif
    }

    // The game with its console and its automation output kept in files as well.
    std::unique_ptr<Session> game() {
        return std::make_unique<Session>(
            std::vector<std::string>{"--data-dir", data, "--server", address, "--site", address,
                                     "--seed", kSessionSeed},
            std::vector<std::string>{
                "/bin/sh", "-c",
                "\"$0\" \"$@\" 2>'" + gameErrors + "' | tee '" + gameOutput + "'"});
    }

    Json serverState() {
        auto res = site->Get("/_state");
        if (!res) return Json();
        return eng::parseJson(res->body).value_or(Json());
    }

    // The commands the server's log holds, by name, in order.
    std::vector<std::string> loggedCommands() {
        std::vector<std::string> names;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) {
            std::optional<Json> entry = eng::parseJson(line);
            if (!entry) continue;
            const std::string text = entry->value("query", "") + entry->value("body", "");
            const size_t at = text.find("Command=");
            if (at != std::string::npos)
                names.push_back(text.substr(at + 8, text.find('&', at) - at - 8));
            if (entry->value("body", "").find("method=DELETE") != std::string::npos)
                names.push_back("DELETE " + entry->value("path", ""));
        }
        return names;
    }

    // The last address the game opened in the browser, when it opened one more than `before`.
    static std::string newlyOpened(Session& g, size_t before) {
        const Json opened = g.state()["opened"];
        if (!opened.is_array() || opened.size() != before + 1) return "";
        return opened.back();
    }

    // The dialog's answer as the browser gets it: the redirect, not followed.
    std::string redirectOf(const std::string& target) {
        auto res = site->Get(target);
        if (!res || res->status != 302) return "";
        return res->get_header_value("Location");
    }

    // The requests dialog's page at an address the game opened; empty unless it answers 200.
    std::string pickerPage(const std::string& url) {
        auto page = site->Get(split(url).target);
        return page && page->status == 200 ? page->body : "";
    }

    // Friends picked on the dialog's page and sent: the redirect back to the game.
    std::string sendTo(const std::string& page, const std::vector<std::string>& friends) {
        std::string target = "/fb/dialog/apprequests/send?dialog=" +
                             attributeAfter(page, "name=\"dialog\"", "value");
        for (const std::string& id : friends) target += "&to=" + id;
        return redirectOf(target);
    }

    // Requests the loopback address from a thread of its own while the game runs near real time,
    // a frame's worth of waiting for each step of its clock. The game's answer page.
    static std::string deliver(Session& g, const std::string& location) {
        const Address to = split(location);
        auto page = std::async(std::launch::async, [to] {
            httplib::Client browser(to.host, to.port);
            browser.set_url_encode(false);
            browser.set_read_timeout(std::chrono::seconds(200));
            auto res = browser.Get(to.target);
            return res ? res->body : std::string();
        });
        for (double ms = 0; ms < kDeliveryLimitMs; ms += kStepMs) {
            if (page.wait_for(std::chrono::milliseconds(int(kStepMs))) == std::future_status::ready)
                break;
            g.advance(kStepMs);
        }
        return page.get();
    }

    // Steps of the clock until `done` holds or the limit of virtual time has passed.
    template <class Done>
    static bool runUntil(Session& g, Done done, double limitMs = kNetworkLimitMs) {
        for (double ms = 0; ms < limitMs; ms += kStepMs) {
            if (done()) return true;
            g.advance(kStepMs);
        }
        return done();
    }
};

void typeAnswer(Session& g, const std::string& answer) {
    for (char c : answer) {
        const std::string name(1, char(std::tolower(static_cast<unsigned char>(c))));
        g.send({{"cmd", "key"}, {"name", name}, {"phase", "down"}});
        g.send({{"cmd", "key"}, {"name", name}, {"phase", "up"}});
        g.advance(300);
    }
}

TEST_F(SocialE2E, LogInAskFriendsSolveAndAcceptAFriendsGiftWithTheTokenKeptSafe) {
    auto g = game();
    ASSERT_TRUE(g->running());
    ASSERT_TRUE(runUntil(*g, [&] { return g->state()["scene"] == "scene_title"; }));
    // The server's settings switch the Facebook offers on: the title's own offer comes first.
    ASSERT_TRUE(runUntil(
        *g, [&] { return g->find("I don't want coins.").has_value(); }, 3000));
    g->advance(600);  // it grows in
    ASSERT_TRUE(g->tap("I don't want coins."));
    g->advance(600);
    ASSERT_FALSE(g->find("fb connect offer"));
    ASSERT_TRUE(g->tap("Play!"));
    g->advance(1100);
    ASSERT_TRUE(g->tap("pack 1"));
    g->advance(300);
    for (const char* ok : {"Tell Me More", "Tell Me More", "Ok, let's play!"}) {
        ASSERT_TRUE(g->tap(ok)) << ok;
        g->advance(200);
    }
    ASSERT_TRUE(g->tap("coin icon"));
    g->advance(400);
    ASSERT_TRUE(g->tap("Free Coins"));
    g->advance(400);
    const int64_t coinsBefore = g->state()["coins"];

    // Log-in: the dialog opened, Allow, the redirect handed to the game.
    ASSERT_TRUE(g->tap("fb login button"));
    const std::string dialog = newlyOpened(*g, 0);
    ASSERT_EQ(dialog.rfind(address + "/fb/dialog/oauth?", 0), 0u) << dialog;
    auto page = site->Get(split(dialog).target);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200) << page->body;
    const std::string allow = attributeAfter(page->body, "id=\"allow\"", "href");
    const std::string back = redirectOf(allow);
    ASSERT_EQ(back.rfind("http://127.0.0.1:", 0), 0u) << back;
    EXPECT_NE(deliver(*g, back), "") << "the game answers the browser";
    ASSERT_TRUE(runUntil(*g, [&] { return g->state()["coins"] == coinsBefore + 150; }))
        << g->state().dump();
    Json fb = g->state()["fb"];
    EXPECT_EQ(fb["loggedIn"], true);
    EXPECT_EQ(fb["userId"], "100009871234567");

    // Once only: the row is spent, and a second press opens nothing and pays nothing.
    ASSERT_TRUE(g->tap("coin icon"));
    g->advance(400);
    ASSERT_TRUE(g->tap("Free Coins"));
    g->advance(400);
    ASSERT_TRUE(g->tap("fb login button"));
    g->advance(1000);
    EXPECT_EQ(g->state()["opened"].size(), 1u);
    EXPECT_EQ(g->state()["coins"], coinsBefore + 150);

    // Ask friends: the requests dialog, two friends picked.
    ASSERT_TRUE(g->tap("coin icon"));
    g->advance(400);
    ASSERT_TRUE(g->tap("Free Coins"));
    g->advance(400);
    ASSERT_TRUE(g->tap("ask friends button"));
    std::string requests;
    ASSERT_TRUE(runUntil(*g, [&] { return !(requests = newlyOpened(*g, 1)).empty(); }));
    ASSERT_EQ(requests.rfind(address + "/fb/dialog/apprequests?", 0), 0u) << requests;
    const std::string picker = pickerPage(requests);
    ASSERT_FALSE(picker.empty()) << requests;
    EXPECT_NE(picker.find("Can you please send me 50 free coins?"), std::string::npos);
    const std::string sent = sendTo(picker, {"100004217735521", "100003385120947"});
    ASSERT_NE(sent.find("&request="), std::string::npos) << sent;
    EXPECT_NE(deliver(*g, sent), "");
    ASSERT_TRUE(runUntil(*g, [&] { return g->state()["fb"]["numRequestsSent"] == 2; }))
        << g->state().dump();
    EXPECT_EQ(g->state()["fb"]["pendingCommand"], 0);
    for (int popup = 0; popup < 2; ++popup) {  // the free coins popup, then the coin shop
        ASSERT_TRUE(g->tap("close button"));
        g->advance(600);
    }
    ASSERT_TRUE(g->state()["popup"].is_null());

    // A solve while logged in is reported with the player's identity.
    ASSERT_EQ(g->state()["inPlay"], true);
    typeAnswer(*g, g->state()["thing"]);
    ASSERT_TRUE(runUntil(*g, [&] { return serverState()["scores"].size() == 1; }))
        << g->state().dump() << "\n"
        << testing::PrintToString(loggedCommands());
    EXPECT_EQ(g->state()["solved"], true);

    // Back on the title, the friends' requests are fetched and shown; the gift is accepted.
    for (const char* screen : {"scene_choose_level", "scene_title"}) {
        g->advance(1500);
        ASSERT_TRUE(g->tap("back button")) << screen;
        ASSERT_TRUE(runUntil(
            *g, [&] { return g->state()["scene"] == screen; }, 3000))
            << screen;
    }
    ASSERT_TRUE(runUntil(*g, [&] { return g->find("apprequests popup").has_value(); }))
        << g->state().dump();
    const Json rows = g->state()["appRequests"];
    // The row of a request the friend really sent (not one made up), from 1; "0" when none.
    auto rowOf = [&](const char* kind, const char* from) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]["kind"] == kind && rows[i]["from"] == from && rows[i]["madeUp"] == false)
                return std::to_string(i + 1);
        return std::string("0");
    };
    auto deletedOnServer = [&](const std::string& id) {
        return runUntil(*g, [&] {
            const Json deleted = serverState()["deletedRequests"];
            return std::find(deleted.begin(), deleted.end(), id) != deleted.end();
        });
    };
    const std::string gift = rowOf("gift", "Tomasz Wrobel"), ask = rowOf("ask", "Mara Lindqvist");
    ASSERT_NE(gift, "0") << rows.dump();
    ASSERT_NE(ask, "0") << rows.dump();
    EXPECT_EQ(rows[std::stoi(gift) - 1]["lines"], Json::array({"just sent you", "free coins!"}));
    const int64_t coinsBeforeGift = g->state()["coins"];
    g->advance(600);  // the popup settles
    ASSERT_TRUE(g->tap("accept button " + gift));
    EXPECT_EQ(g->state()["coins"], coinsBeforeGift + 50) << "coins_from_friends of the settings";
    const std::string giftId = "418835921047286_100009871234567";
    ASSERT_TRUE(deletedOnServer(giftId)) << serverState().dump();

    // The friend's ask is answered through the requests dialog, addressed to that friend.
    ASSERT_TRUE(g->tap("send button " + ask));
    const std::string askId = "418835921047285_100009871234567";
    ASSERT_TRUE(deletedOnServer(askId)) << serverState().dump();
    std::string giftDialog;
    ASSERT_TRUE(runUntil(*g, [&] { return !(giftDialog = newlyOpened(*g, 2)).empty(); }));
    EXPECT_NE(giftDialog.find("data=send.coins"), std::string::npos) << giftDialog;
    const std::string giftPicker = pickerPage(giftDialog);
    ASSERT_FALSE(giftPicker.empty()) << giftDialog;
    EXPECT_NE(deliver(*g, sendTo(giftPicker, {"100004217735521"})), "");
    ASSERT_TRUE(runUntil(*g, [&] { return g->state()["fb"]["numRequestsSent"] == 3; }))
        << g->state().dump();
    EXPECT_EQ(g->state()["coins"], coinsBeforeGift + 50) << "sending costs nothing";
    EXPECT_EQ(g->quit(), 0);

    // What the server accepted.
    const Json state = serverState();
    ASSERT_EQ(state["tokens"].size(), 1u) << state.dump();
    const std::string token = state["tokens"][0];
    const Json& user = state["users"]["100009871234567"];
    EXPECT_EQ(user["app_id"], "100000000000777");
    EXPECT_EQ(user["name"], "Ann Lee");
    EXPECT_EQ(user["token_issued_here"], true) << "the identity report carried the token";
    EXPECT_EQ(state["scores"][0]["fid"], "100009871234567");
    EXPECT_EQ(state["scores"][0]["faid"], "100000000000777");
    ASSERT_GE(state["ltv"].size(), 1u);
    for (const Json& report : state["ltv"]) EXPECT_EQ(report["faid"], "100000000000777");
    ASSERT_EQ(state["sentRequests"].size(), 2u);
    EXPECT_EQ(state["sentRequests"][0]["to"], Json::array({"100004217735521", "100003385120947"}));
    EXPECT_EQ(state["sentRequests"][1]["to"], Json::array({"100004217735521"}));
    const std::vector<std::string> commands = loggedCommands();
    for (const std::string& command :
         {std::string("Games_NewUser"), std::string("Games_GetAppRequests"), "DELETE /fb/" + giftId,
          "DELETE /fb/" + askId})
        EXPECT_NE(std::find(commands.begin(), commands.end(), command), commands.end())
            << command << " in " << testing::PrintToString(commands);
    EXPECT_EQ(state["deletedRequests"], Json::array({askId, giftId}))
        << "the two handled requests are gone, the made-up asks were never there";

    // The token is in protected storage, and nowhere else: not in the data folder, the server's
    // log, either console or the automation output.
    ASSERT_GE(token.size(), 20u);
    std::vector<std::string> where = {log, gameErrors, gameOutput, serverErrors};
    bool stored = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string();
        if (path.find("/credentials/") != std::string::npos) {
            stored = stored || readAll(path).find(token) != std::string::npos;
        } else {
            where.push_back(path);
        }
    }
    EXPECT_TRUE(stored) << "the token is kept in credentials/";
    EXPECT_GT(readAll(gameOutput).size(), 0u);
    for (const std::string& path : where)
        EXPECT_EQ(readAll(path).find(token), std::string::npos) << path;
}

}  // namespace
