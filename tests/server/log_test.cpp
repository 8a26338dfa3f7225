// The request log: one JSON line per request, with exactly what the request carried.

#include "server/server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using srvtest::rawExchange;
using srvtest::RunningServer;

namespace {

std::string post(const std::string& path, const std::string& body) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Language: en-US\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nConnection: close\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

}  // namespace

TEST(RequestLog, EachRequestIsOneLineWithItsTextsAsSent) {
    RunningServer server;
    struct Case {
        std::string request, method, path, query, body;
    };
    // Escapes, '+', an empty value, UTF-8, a line break and a '?' in the body stay as they came.
    const std::string score =
        "Command=Games_ReportScore&av=126&model=Pixel+7%20Pro&ifa=&faid=1"
        "&fid=2&name=CAF%C3%89&image=caf%C3%A9.jpg&coins=3";
    const std::string odd = "note=zw\xC3\xB6lf\nzeilen?&x=%2B%26";
    const Case cases[] = {
        {get("/es/s/Ctrl?Command=Games_GetSettings2&game=vek&model=Pixel+7%20Pro&ctry=none&ifa="),
         "GET", "/es/s/Ctrl",
         "Command=Games_GetSettings2&game=vek&model=Pixel+7%20Pro&ctry=none&ifa=", ""},
        {post("/es/s/CP", score), "POST", "/es/s/CP", "", score},
        {post("/es/s/CP", odd), "POST", "/es/s/CP", "", odd},
        {get("/vek/language.jsp"), "GET", "/vek/language.jsp", "", ""},
        {get("/vek_rate_this.jsp?av=126&lang=pt"), "GET", "/vek_rate_this.jsp", "av=126&lang=pt",
         ""},
        {get("/es/s/Ctrl?"), "GET", "/es/s/Ctrl", "", ""},
        {post("/nowhere%20at/all", "a=1"), "POST", "/nowhere%20at/all", "", "a=1"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(rawExchange(server.process->port(), c.request), "");
    }
    // Read while the server still runs: every line is on disk once its answer has come.
    const auto lines = srvtest::readLines(server.logPath);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const json entry = json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(entry.is_object());
        EXPECT_EQ(entry["method"], cases[i].method);
        EXPECT_EQ(entry["path"], cases[i].path);
        EXPECT_EQ(entry["query"], cases[i].query);
        EXPECT_EQ(entry["body"], cases[i].body);
        EXPECT_FALSE(entry.contains("not_utf8"));
    }
    const json first = json::parse(lines[1], nullptr, false);
    EXPECT_EQ(first["headers"]["Accept-Language"], "en-US");
    EXPECT_EQ(first["headers"]["Content-Type"], "application/x-www-form-urlencoded");
}

TEST(RequestLog, RequestsTheLibraryRefusesAndBytesThatAreNotUtf8AreStillLogged) {
    RunningServer server;
    const int port = server.process->port();
    // Not UTF-8: logged with replacement characters and flagged.
    EXPECT_NE(rawExchange(port, post("/es/s/CP", "Command=\xFF\xFE")), "");
    // An unknown method and a second '?' never reach a handler.
    EXPECT_NE(rawExchange(port, "FETCH /es/s/CP HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
              "");
    EXPECT_NE(rawExchange(port, get("/es/s/Ctrl?a=1?b=2")), "");
    // Half a request, then the connection closes: the server shrugs it off and logs nothing.
    rawExchange(port, "GET /es/s/Ct", false);
    // One more ordinary request: four lines in all, none for the half request.
    auto res = server.client->Get("/vek/language.jsp");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);

    // Refused requests are logged as the library finishes with them, so their order may vary.
    const auto lines = srvtest::waitForLines(server.logPath, 4);
    ASSERT_EQ(lines.size(), 4u);
    auto logged = [&](const char* key, const json& value) {
        for (const auto& line : lines) {
            const json entry = json::parse(line, nullptr, false);
            if (entry.is_object() && entry.value(key, json()) == value) return entry;
        }
        return json();
    };
    const json binary = logged("not_utf8", true);
    ASSERT_TRUE(binary.is_object());
    EXPECT_EQ(binary["body"], "Command=\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(logged("method", "FETCH")["path"], "/es/s/CP");
    EXPECT_TRUE(logged("query", "a=1?b=2").is_object());
    EXPECT_TRUE(logged("path", "/vek/language.jsp").is_object());
}

TEST(RequestLog, LinesAreAppendedToAnExistingLog) {
    srvtest::TempDir dir;
    const std::string settings = dir.write("settings.json", "{}");
    const std::string log = dir.write("requests.log", "{\"earlier\":true}\n");
    srvtest::ServerProcess process(srvtest::serverArgs(settings, log));
    ASSERT_GT(process.port(), 0) << process.errorText();
    rawExchange(process.port(), get("/vek/language.jsp"));
    const auto lines = srvtest::readLines(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
    EXPECT_EQ(json::parse(lines[1], nullptr, false)["path"], "/vek/language.jsp");
}
