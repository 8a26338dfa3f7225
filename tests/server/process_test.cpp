// The command line, the start-up checks, loopback-only listening and stopping.

#include "server/server_process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <thread>

using srvtest::ServerProcess;
using srvtest::TempDir;

namespace {

constexpr int kBadInput = 2;

// A non-loopback IPv4 address of this machine, or "" when it has none.
std::string outsideAddress() {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return "";
    std::string found;
    for (ifaddrs* a = all; a && found.empty(); a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        found = text;
    }
    freeifaddrs(all);
    return found;
}

bool canConnect(const std::string& address, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &target.sin_addr);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    close(fd);
    return connected;
}

}  // namespace

TEST(ServerProcess, PrintsTheFreePortItPickedAndServesOnIt) {
    TempDir dir;
    const std::string settings = dir.write("settings.json", "{\"coins_from_friends\": 70}");
    ServerProcess process(srvtest::serverArgs(settings, dir.sub("log")));
    ASSERT_GT(process.port(), 0) << process.errorText();
    httplib::Client client("127.0.0.1", process.port());
    auto res = client.Get("/es/s/Ctrl?Command=Games_GetSettings2&game=vek");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "{\"coins_from_friends\": 70}");

    // A taken port is a clear failure, not a silent move elsewhere.
    ServerProcess second({"--port", std::to_string(process.port()), "--settings", settings, "--log",
                          dir.sub("log2")});
    EXPECT_EQ(second.port(), -1);
    EXPECT_EQ(second.waitForExit(), 1);
    EXPECT_NE(second.errorText().find("cannot listen"), std::string::npos) << second.errorText();
}

TEST(ServerProcess, BadSettingsFilesStopTheStartWithExitCode2) {
    TempDir dir;
    const struct {
        const char* name;
        const char* text;  // nullptr: the file is not there
        const char* reason;
    } cases[] = {
        {"missing.json", nullptr, "cannot read"},
        {"empty.json", "", "not valid JSON"},
        {"broken.json", "{\"ads_startup_chance\": 50,", "not valid JSON"},
        {"list.json", "[{\"ads_startup_chance\": 50}]", "JSON object"},
        {"text.json", "\"settings\"", "JSON object"},
        {"latin1.json", "{\"title\": \"Caf\xE9\"}", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.text ? dir.write(c.name, c.text) : dir.sub(c.name);
        ServerProcess process(srvtest::serverArgs(path, dir.sub("log")));
        EXPECT_EQ(process.port(), -1);
        EXPECT_EQ(process.waitForExit(), kBadInput);
        const std::string errors = process.errorText();
        EXPECT_NE(errors.find("bad settings file"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        EXPECT_NE(errors.find(path), std::string::npos) << errors;
    }
}

TEST(ServerProcess, BadCommandLinesAreRefusedWithExitCode2) {
    TempDir dir;
    const std::string settings = dir.write("settings.json", "{}");
    const std::string log = dir.sub("log");
    const std::string badSocial = dir.write("social.json", "{\"friends\": [{\"id\": 5}]}");
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "required"},
        {{"--port", "0", "--settings", settings}, "required"},
        {{"--port", "abc", "--settings", settings, "--log", log}, "--port wants"},
        {{"--port", "70000", "--settings", settings, "--log", log}, "--port wants"},
        {{"--port", "0", "--settings", settings, "--log", log, "--verbose"}, "unknown option"},
        {{"--port", "0", "--settings", settings, "--log"}, "--log needs a value"},
        {{"--port", "0", "--settings", settings, "--log", log, "--host", "0.0.0.0"}, "loopback"},
        {{"--port", "0", "--settings", settings, "--log", log, "--host", "192.168.1.20"},
         "loopback"},
        {{"--port", "0", "--settings", settings, "--log", log, "--delay-ms", "-5"}, "--delay-ms"},
        {{"--port", "0", "--settings", settings, "--log", log, "--delay", "Games_NewUser"},
         "NAME=MS"},
        {{"--port", "0", "--settings", settings, "--log", log, "--status", "Games_NewUser=x"},
         "COMMAND=N"},
        {{"--port", "0", "--settings", settings, "--log", log, "--files", dir.sub("none")},
         "not a folder"},
        {{"--port", "0", "--settings", settings, "--log", dir.sub("none/log")}, "cannot write"},
        {{"--port", "0", "--settings", settings, "--log", log, "--social", badSocial},
         "a friend needs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ServerProcess process(c.args);
        EXPECT_EQ(process.port(), -1);
        EXPECT_EQ(process.waitForExit(), kBadInput);
        EXPECT_NE(process.errorText().find(c.reason), std::string::npos) << process.errorText();
    }
}

TEST(ServerProcess, ListensOnLoopbackOnly) {
    const std::string outside = outsideAddress();
    if (outside.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
    TempDir dir;
    ServerProcess process(srvtest::serverArgs(dir.write("settings.json", "{}"), dir.sub("log")));
    ASSERT_GT(process.port(), 0) << process.errorText();
    EXPECT_TRUE(canConnect("127.0.0.1", process.port()));
    EXPECT_FALSE(canConnect(outside, process.port())) << outside;

    // Asking for localhost is still loopback.
    ServerProcess named({"--port", "0", "--host", "localhost", "--settings",
                         dir.sub("settings.json"), "--log", dir.sub("log")});
    ASSERT_GT(named.port(), 0) << named.errorText();
    EXPECT_FALSE(canConnect(outside, named.port()));
}

TEST(ServerProcess, StopsCleanlyOnTermAndInterrupt) {
    TempDir dir;
    const std::string settings = dir.write("settings.json", "{}");
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        ServerProcess process(srvtest::serverArgs(settings, dir.sub("log")));
        ASSERT_GT(process.port(), 0) << process.errorText();
        // An idle kept-alive connection must not hold the stop up.
        httplib::Client client("127.0.0.1", process.port());
        client.set_keep_alive(true);
        ASSERT_TRUE(client.Get("/vek/language.jsp"));
        EXPECT_EQ(process.stop(signal), 0);
    }
}

TEST(ServerProcess, StopCutsADelayedAnswerShort) {
    TempDir dir;
    auto args = srvtest::serverArgs(dir.write("settings.json", "{}"), dir.sub("log"));
    args.insert(args.end(), {"--delay-ms", "600000"});
    ServerProcess process(args);
    ASSERT_GT(process.port(), 0) << process.errorText();
    std::thread waiting([&] {
        httplib::Client client("127.0.0.1", process.port());
        client.set_read_timeout(60, 0);
        client.Get("/es/s/Ctrl?Command=Games_GetSettings2&game=vek");
    });
    // Once the request is in the log, the server is sitting on it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool arrived = false;
    while (!arrived && std::chrono::steady_clock::now() < deadline) {
        arrived = !srvtest::readLines(dir.sub("log")).empty();
        std::this_thread::yield();
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(process.stop(SIGTERM), 0);
    waiting.join();
}
