// The command answers: their shape, the state they keep and the requests they refuse.

#include "server/server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using nlohmann::json;
using srvtest::kCommonParams;
using srvtest::RunningServer;

namespace {

const std::string kFacebook =
    "&faid=418835921047285&fid=100009871234567&fn=Ann+Lee&floc=en%5FGB"
    "&fgen=female&ftok=EAAJ%2Bx";

json decoded(const httplib::Result& res) {
    if (!res) return json();
    return json::parse(res->body, nullptr, false);
}

void expectFriendRecords(const json& list) {
    ASSERT_TRUE(list.is_array());
    for (const json& f : list) {
        EXPECT_TRUE(f["id"].is_string()) << f;
        EXPECT_TRUE(f["name"].is_string()) << f;
        EXPECT_TRUE(f["installed"].is_boolean()) << f;
    }
}

}  // namespace

TEST(Commands, SettingsAnswerIsTheSettingsFileAsWritten) {
    RunningServer server;
    auto res = server.settings(std::string("Command=Games_GetSettings2&game=vek&") + kCommonParams +
                               "&numSessions=1&numAdsViewed=0&numAdsClicked=0&gamesPlayed=0");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, srvtest::readFile(server.settingsPath));
    EXPECT_TRUE(decoded(res).is_object());
}

TEST(Commands, EachCommandAnswersWhatTheGameReads) {
    RunningServer server;
    struct Case {
        std::string body;
        std::function<void(const json&)> check;
    };
    const std::string common = std::string("&") + kCommonParams;
    const Case cases[] = {
        {"Command=Games_ReportScore&" + std::string(kCommonParams) +
             "&faid=418835921047285&fid=100009871234567&name=APPLE&image=apple%2Ejpg&coins=4",
         [](const json&) {}},
        {"Command=Games_ReportLTV&game=vek&numSessions=3&numAdsViewed=1&numAdsClicked=0"
         "&gamesPlayed=7&custom1=450" +
             kFacebook + common,
         [](const json&) {}},
        {"Command=Games_NewUser" + kFacebook + common,
         // The sample has three friends who play.
         [](const json& a) { EXPECT_EQ(a["friends_with_app"], 3); }},
        {"Command=Games_GetFriends&game=vek" + kFacebook + "&getTopFriends=false&forceFBV2=true" +
             common,
         [](const json& a) {
             expectFriendRecords(a["friends"]);
             expectFriendRecords(a["invitable_friends"]);
             EXPECT_EQ(a["friends"].size(), 3u);
             EXPECT_EQ(a["invitable_friends"].size(), 2u);
         }},
        {"Command=Games_GetAppRequests&delete=false" + kFacebook + common,
         [](const json& a) {
             ASSERT_TRUE(a["apprequests"].is_array());
             ASSERT_EQ(a["apprequests"].size(), 2u);
             EXPECT_EQ(a["apprequests"][0]["data"], "request.coins.50");
             EXPECT_EQ(a["apprequests"][1]["data"], "send.coins");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, c.body.find('&')));
        auto res = server.command(c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        const json answer = decoded(res);
        ASSERT_TRUE(answer.is_object()) << res->body;
        EXPECT_EQ(answer["status"], 0);
        c.check(answer);
    }
}

TEST(Commands, AppRequestsCarrySendersAndPicturesAndMadeUpAsksOnlyWhenAsked) {
    RunningServer server;
    const std::string body = "Command=Games_GetAppRequests&delete=false&includeFakes=true" +
                             kFacebook + "&" + kCommonParams;
    const json answer = decoded(server.command(body));
    ASSERT_TRUE(answer["apprequests"].is_array());
    int madeUp = 0;
    for (const json& r : answer["apprequests"]) {
        SCOPED_TRACE(r.dump());
        ASSERT_TRUE(r["data"].is_string());
        EXPECT_TRUE(r["from"]["id"].is_string());
        EXPECT_TRUE(r["from"]["name"].is_string());
        const std::string data = r["data"];
        if (data.find("fake") != std::string::npos) {
            ++madeUp;
            // Nothing on Facebook stands behind a made-up ask, so there is nothing to delete.
            EXPECT_FALSE(r.contains("id"));
        } else {
            EXPECT_TRUE(r["id"].is_string());
        }
        // The sender's picture is on this server and is a real image.
        const std::string url = r["from"]["picture"]["data"]["url"];
        const std::string base = "http://127.0.0.1:" + std::to_string(server.process->port());
        ASSERT_EQ(url.rfind(base, 0), 0u) << url;
        auto picture = server.client->Get(url.substr(base.size()));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    }
    EXPECT_EQ(madeUp, 3);
}

TEST(Commands, StateRemembersUsersScoresAndReportsOfTheRun) {
    RunningServer server;
    const std::string common = std::string("&") + kCommonParams;
    server.command("Command=Games_NewUser" + kFacebook + common);
    server.command("Command=Games_NewUser&faid=418835921047285&fid=100009871234567" + common);
    server.command(
        "Command=Games_ReportScore&" + std::string(kCommonParams) +
        "&faid=418835921047285&fid=100009871234567&name=RIVER&image=river%2Ejpg&coins=5");
    server.command(
        "Command=Games_ReportLTV&game=vek&numSessions=2&numAdsViewed=0&numAdsClicked=0"
        "&gamesPlayed=1&faid=418835921047285" +
        common);

    const json state = decoded(server.client->Get("/_state"));
    ASSERT_TRUE(state.is_object());
    ASSERT_EQ(state["users"].size(), 1u);
    const json& user = state["users"]["100009871234567"];
    EXPECT_EQ(user["reports"], 2);
    EXPECT_EQ(user["has_token"], false);  // the second report came without a token
    ASSERT_EQ(state["scores"].size(), 1u);
    EXPECT_EQ(state["scores"][0]["name"], "RIVER");
    EXPECT_EQ(state["scores"][0]["image"], "river.jpg");
    EXPECT_EQ(state["scores"][0]["coins"], 5);
    ASSERT_EQ(state["ltv"].size(), 1u);
    EXPECT_EQ(state["ltv"][0]["numSessions"], 2);
    EXPECT_FALSE(state["ltv"][0].contains("custom1"));
    EXPECT_EQ(state["commands"]["Games_NewUser"], 2);
}

TEST(Commands, MalformedRequestsGetAReasonAndTheServerCarriesOn) {
    RunningServer server;
    struct Case {
        std::string method, path, contentType, body;
        int http;
        std::string reason;
    };
    const std::string form = "application/x-www-form-urlencoded";
    const Case cases[] = {
        {"GET", "/es/s/Ctrl?game=vek", "", "", 400, "missing Command"},
        {"GET", "/es/s/Ctrl?Command=Games_GetSettings2", "", "", 400, "missing game"},
        {"GET", "/es/s/Ctrl?Command=Games_GetSettings2&game=abc", "", "", 400, "game must be vek"},
        {"GET", "/es/s/Ctrl?Command=Games_GetSettings2&game=v%zk", "", "", 400, "%-escape"},
        {"GET", "/es/s/Ctrl?Command=Games_ReportScore", "", "", 405, "POST to /es/s/CP"},
        {"POST", "/es/s/CP", form, "Command=Games_GetSettings2&game=vek", 405, "GET to /es/s/Ctrl"},
        {"POST", "/es/s/Ctrl", form, "Command=Games_NewUser", 405, "POST to /es/s/CP"},
        {"POST", "/es/s/CP", form, "Command=Games_Nonsense", 404, "unknown command"},
        {"POST", "/es/s/CP", "text/plain", "Command=Games_NewUser&faid=1&fid=2", 415,
         "x-www-form-urlencoded"},
        {"POST", "/es/s/CP", form, "Command=Games_NewUser&faid=1", 400, "missing fid"},
        {"POST", "/es/s/CP", form, "Command=Games_NewUser&faid=1&fid=12ab", 400, "fid must be"},
        {"POST", "/es/s/CP", form,
         "Command=Games_ReportScore&faid=1&fid=2&name=A&image=a.jpg&coins=-3", 400,
         "coins must be"},
        {"POST", "/es/s/CP", form,
         "Command=Games_ReportScore&faid=1&fid=2&name=A&image=a.jpg&coins=99999999999999999999",
         400, "coins must be"},
        {"POST", "/es/s/CP", form,
         "Command=Games_ReportLTV&game=vek&numSessions=1&numAdsViewed=0&numAdsClicked=0", 400,
         "missing gamesPlayed"},
        {"POST", "/es/s/CP", form, "Command=Games_GetAppRequests&includeFakes=yes&faid=1&fid=2",
         400, "includeFakes must be true or false"},
        {"POST", "/es/s/CP", form, "", 400, "missing Command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.body);
        auto res = c.method == "GET" ? server.client->Get(c.path)
                                     : server.client->Post(c.path, c.body, c.contentType.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.http);
        const json answer = decoded(res);
        ASSERT_TRUE(answer.is_object()) << res->body;
        EXPECT_EQ(answer["status"], 1);
        EXPECT_NE(answer.value("error", "").find(c.reason), std::string::npos) << res->body;
    }
    auto still = server.command("Command=Games_NewUser&faid=1&fid=2");
    ASSERT_TRUE(still);
    EXPECT_EQ(decoded(still)["status"], 0);
}
