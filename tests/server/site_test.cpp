// The web site's pages and remote files, and the settings file read again on each request.

#include "server/server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <chrono>
#include <cstdio>

using nlohmann::json;
using srvtest::RunningServer;

// Runs on the site folder the server uses by default, since no --files argument is given.
TEST(Site, PagesAndRemoteFilesAreServed) {
    RunningServer server;
    for (const char* page : {"/vek_more_apps.jsp?av=126&lang=de", "/vek_rate_this.jsp?av=126",
                             "/vek_fb_fan_page.jsp"}) {
        SCOPED_TRACE(page);
        auto res = server.client->Get(page);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        // rfind with position 0 matches only at the start, so a charset after "text/html" is
        // accepted.
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u);
        EXPECT_NE(res->body.find("<html"), std::string::npos);
    }
    // The translation table: every entry maps language codes to texts and has English.
    auto res = server.client->Get("/vek/language.jsp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // With false as the third argument a syntax error gives a discarded value and no exception, so
    // bad JSON fails the is_object check below.
    const json table = json::parse(res->body, nullptr, false);
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(table["Play!"]["de"], "Spielen!");
    for (const auto& [text, translations] : table.items()) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(translations.is_object());
        // The key of an entry is the English text itself, so "Play!" must have "Play!" under "en".
        EXPECT_EQ(translations["en"], text);
        for (const auto& [code, translation] : translations.items()) {
            EXPECT_TRUE(translation.is_string()) << code;
        }
    }
}

// The paths cover a missing file, climbing out with "..", the same with the dots percent-encoded,
// a hidden file and bare folders. Each must look like a plain 404.
TEST(Site, OnlyFilesInsideTheSiteFolderAreServed) {
    RunningServer server;
    for (const char* path :
         {"/vek/nothing.jsp", "/vek/../CMakeLists.txt", "/vek/%2e%2e/settings.sample.json",
          "/../server/settings.sample.json", "/.hidden", "/vek/", "/vek", "/"}) {
        SCOPED_TRACE(path);
        // The request is written by hand so that the path reaches the server exactly as spelt
        // here. "Connection: close" lets rawExchange see the end of the answer without running
        // into its ten-second limit.
        const std::string answer = srvtest::rawExchange(
            server.process->port(),
            std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(answer.rfind("HTTP/1.1 404", 0), 0u) << answer.substr(0, 40);
    }
}

TEST(Site, AnotherFolderCanStandInForTheSite) {
    srvtest::TempDir dir;
    const std::string site = dir.sub("site");
    // mkdir makes one level at a time, so the site folder must exist before its vek folder.
    ASSERT_EQ(mkdir(site.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((site + "/vek").c_str(), 0755), 0);
    // This is no valid JSON on purpose: the expected 200 with the same body shows that site files
    // go out as they are, without being parsed.
    dir.write("site/vek/language.jsp", "{broken");
    auto args = srvtest::serverArgs(dir.write("settings.json", "{}"), dir.sub("log"));
    args.insert(args.end(), {"--files", site});
    srvtest::ServerProcess process(args);
    ASSERT_GT(process.port(), 0) << process.errorText();
    httplib::Client client("127.0.0.1", process.port());
    auto broken = client.Get("/vek/language.jsp");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, 200);
    EXPECT_EQ(broken->body, "{broken");
    // The default site has this page but the replacement folder does not, so a 404 shows that
    // --files replaces the default and is not merged with it.
    auto missing = client.Get("/vek_more_apps.jsp");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// The game's page on another origin reads the answers; a request from no page gets no such header.
TEST(Site, AnotherOriginMayCallTheGameServer) {
    RunningServer server;
    const httplib::Headers fromPage = {{"Origin", "http://127.0.0.1:9999"}};
    auto settings = server.client->Get("/es/s/Ctrl?Command=Games_GetSettings2&game=vek", fromPage);
    ASSERT_TRUE(settings);
    // The answer must name the caller's own origin, not a wildcard.
    EXPECT_EQ(settings->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:9999");
    auto plain = server.client->Get("/es/s/Ctrl?Command=Games_GetSettings2&game=vek");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->has_header("Access-Control-Allow-Origin"));

    // A browser asks with such an OPTIONS request before it sends a POST with a custom header. The
    // answer must allow the method and repeat the header name asked for.
    httplib::Headers ask = fromPage;
    ask.emplace("Access-Control-Request-Method", "POST");
    ask.emplace("Access-Control-Request-Headers", "x-session");
    auto preflight = server.client->Options("/es/s/CP", ask);
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:9999");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"),
              std::string::npos);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "x-session");
    // An OPTIONS that is no browser's question is still nothing here.
    auto bare = server.client->Options("/es/s/CP");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 404);
}

// One server stays up through all steps, so a changed answer can only come from reading the file
// again.
TEST(Settings, FileIsReadAgainForEveryRequest) {
    RunningServer server;
    const std::string query = "Command=Games_GetSettings2&game=vek";
    srvtest::TempDir scratch;
    struct Step {
        std::string text;
        int http;
    };
    // The order matters: a good file after two bad ones shows that the server recovers without a
    // restart. "[]" is valid JSON but no object, and must fail like the half-written text.
    const Step steps[] = {
        {"{\"ads_startup_chance\": 50, \"no_such_key\": 1}", 200},
        {"{\"ads_startup_chance\": 50,", 500},  // half written: an error page, not a crash
        {"[]", 500},
        {"{\"dialog\": true, \"title\": \"Hello\"}", 200},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        scratch.write("next", step.text);
        // rename swaps the whole file in one step, so the server cannot meet a partly written one.
        // It works only within one file system, so both temporary folders must lie on the same
        // one.
        ASSERT_EQ(rename(scratch.sub("next").c_str(), server.settingsPath.c_str()), 0);
        auto res = server.settings(query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, step.http);
        if (step.http == 200) {
            // The body must equal the file byte for byte, so the unknown key no_such_key has to
            // come through too.
            EXPECT_EQ(res->body, step.text);
        } else {
            // The error body must not parse as JSON, or a client could take it for settings.
            EXPECT_TRUE(json::parse(res->body, nullptr, false).is_discarded()) << res->body;
        }
    }
}

// The test sends five requests and expects five log lines at the end, so the two that fail and the
// one for a site file must be logged as well. A request added here changes that count.
TEST(Knobs, FailuresStatusesAndDelaysAreAppliedByName) {
    // --fail may be repeated and takes either a command name or a path, while --status takes
    // name=number.
    RunningServer server({"--fail", "Games_ReportLTV", "--fail", "/vek/language.jsp", "--status",
                          "Games_NewUser=7", "--delay-ms", "300"});
    auto ltv = server.command("Command=Games_ReportLTV&game=vek");
    ASSERT_TRUE(ltv);
    EXPECT_EQ(ltv->status, 500);
    EXPECT_TRUE(json::parse(ltv->body, nullptr, false).is_discarded());

    auto file = server.client->Get("/vek/language.jsp");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 500);

    auto user = server.command("Command=Games_NewUser&faid=1&fid=2");
    ASSERT_TRUE(user);
    // --status changes the number inside the JSON answer, not the HTTP status: the reply is still
    // a 200, and its body is exactly {"status": 7}.
    EXPECT_EQ(user->status, 200);
    EXPECT_EQ(json::parse(user->body, nullptr, false), json({{"status", 7}}));

    // Other commands are untouched.
    auto friends = server.command("Command=Games_GetFriends&game=vek&faid=1&fid=2");
    ASSERT_TRUE(friends);
    EXPECT_EQ(json::parse(friends->body, nullptr, false)["status"], 0);

    // The settings answer waits at least the delay (a lower bound only: slow machines pass too).
    const auto start = std::chrono::steady_clock::now();
    auto settings = server.settings("Command=Games_GetSettings2&game=vek");
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->status, 200);
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    // The request is logged when it arrives, before the wait.
    EXPECT_EQ(srvtest::readLines(server.logPath).size(), 5u);
}
