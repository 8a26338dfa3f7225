// The desktop connector's log-in through the browser, with the browser played by the test: it
// reads the address the game opened and sends the redirect to the game's loopback port.
#include "engine/web_facebook.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/fake_http.hpp"
#include "engine/recording_services.hpp"
#include "engine/services.hpp"
#include "engine/storage.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::FacebookEvent;

// Members are built in the order written, and fb comes after the http, services and clock it is
// given, so they exist before it and outlive it.
class WebFacebookTest : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    eng::Storage storage{GLIMMERLO_RESOURCE_DIR, dir.sub("documents"), dir.sub("tmp")};
    eng::RecordingAnalytics analytics;
    eng::Services services{storage, clock, analytics, false};
    eng::FakeHttp http{clock};
    eng::WebFacebook fb{{"123456789012345", "http://127.0.0.1:9/fb", "http://127.0.0.1:9/fb"},
                        http,
                        services,
                        clock};
    std::vector<FacebookEvent> events;

    void SetUp() override {
        fb.setListener([this](const FacebookEvent& e) { events.push_back(e); });
    }
    // Frames of the game, each serving the listener and the network once.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // One frame is about 16.7 ms. The network is polled first, so what it delivers is
            // there when the connector updates.
            clock.tick(1000.0 / 60);
            http.poll();
            fb.update();
        }
    }
    std::string param(const std::string& url, const std::string& name) {
        // Gives the first value under the name, decoded, or an empty string when there is none. An
        // address without a '?' is parsed whole, because npos + 1 wraps to 0.
        for (const auto& [k, v] : eng::parseQuery(url.substr(url.find('?') + 1)))
            if (k == name) return v;
        return "";
    }
    // The browser coming back to the game with this query.
    void redirect(const std::string& query) {
        // A plain blocking socket can play the browser on this one thread: the kernel completes
        // the connection for a listening socket and buffers the request, so connect and send
        // return before the game has run a frame.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is read anew for each redirect and is 0 when nothing listens, so a log-in or
        // dialog must be under way here.
        addr.sin_port = htons(static_cast<uint16_t>(fb.listeningPort()));
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        std::string request = "GET /?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ASSERT_EQ(send(fd, request.data(), request.size(), 0), ssize_t(request.size()));
        // The game takes and reads the request only in these frames, so the socket stays open
        // until they are over.
        frames(2);
        close(fd);
    }
    std::optional<FacebookEvent::Session> session() {
        // The first such event wins, so a test that logs in more than once must clear events in
        // between.
        for (const auto& e : events)
            if (e.kind == FacebookEvent::Kind::kSession) return e.session;
        return std::nullopt;
    }
};

TEST_F(WebFacebookTest, LogInOpensTheDialogAndExchangesTheCode) {
    fb.login("123456789012345", {"public_profile", "user_friends"});
    ASSERT_EQ(services.openedUrls().size(), 1u);
    const std::string url = services.openedUrls()[0];
    EXPECT_EQ(url.rfind("http://127.0.0.1:9/fb/dialog/oauth?client_id=123456789012345", 0), 0u);
    EXPECT_EQ(param(url, "redirect_uri"),
              "http://127.0.0.1:" + std::to_string(fb.listeningPort()) + "/");
    EXPECT_EQ(param(url, "scope"), "public_profile,user_friends");
    // Ready before the redirect, whose own frames may already send the code on.
    http.answer("/oauth/access_token", {0, 200, R"({"access_token":"tok-9"})"});
    redirect("code=abc&state=" + param(url, "state"));
    frames(2);
    EXPECT_EQ(fb.listeningPort(), 0) << "the listener served its one answer";
    ASSERT_EQ(http.sentTo("code=abc").size(), 1u);
    ASSERT_EQ(session(), FacebookEvent::Session::kLogin);
    EXPECT_EQ(events[0].token, "tok-9");
    fb.request("me", "GET", {{"fields", "id"}});
    const auto sent = http.sentTo("/fb/me?fields=id");
    ASSERT_EQ(sent.size(), 1u);
    const auto& headers = sent[0].request.headers;
    EXPECT_NE(std::find(headers.begin(), headers.end(),
                        std::pair<std::string, std::string>{"Authorization", "Bearer tok-9"}),
              headers.end());
}

// Answers that are no log-in: a foreign state, the player's Cancel, a code the server refuses.
TEST_F(WebFacebookTest, AWrongStateACancelOrARefusedCodeFailTheLogIn) {
    // The flag tells whether the state from the opened address is appended. Only the last case has
    // both a code and the right state, so it is the one the 400 answer is for.
    const std::pair<std::string, bool> cases[] = {{"code=abc&state=forged", false},
                                                  {"error=access_denied&state=", true},
                                                  {"code=abc&state=", true}};
    for (const auto& [query, withState] : cases) {
        SCOPED_TRACE(query);
        // Without this, session() would find the failure of the case before.
        events.clear();
        fb.login("123456789012345", {});
        std::string state = param(services.openedUrls().back(), "state");
        http.answer("/oauth/access_token", {0, 400, R"({"error":{}})"});
        redirect(query + (withState ? state : ""));
        frames(2);
        EXPECT_EQ(session(), FacebookEvent::Session::kLoginFailed);
        EXPECT_EQ(fb.listeningPort(), 0);
    }
}

TEST_F(WebFacebookTest, ARedirectThatNeverComesClosesTheListener) {
    fb.login("123456789012345", {});
    ASSERT_NE(fb.listeningPort(), 0);
    // Five frames short of the limit: a limit of 6000 ms, say, would be 360 frames, so 355 would
    // run here and the 10 below would end 5 past it.
    frames(static_cast<int>(eng::WebFacebook::kListenLimitMs / (1000.0 / 60)) - 5);
    EXPECT_FALSE(session());
    frames(10);
    EXPECT_EQ(session(), FacebookEvent::Session::kLoginFailed);
    EXPECT_EQ(fb.listeningPort(), 0);
}

TEST_F(WebFacebookTest, TheRequestsDialogGivesItsRedirectAsTheResult) {
    fb.showDialog("apprequests", {{"message", "Hi there"}});
    const std::string url = services.openedUrls().back();
    EXPECT_EQ(url.rfind("http://127.0.0.1:9/fb/dialog/apprequests?app_id=123456789012345", 0), 0u);
    EXPECT_EQ(param(url, "message"), "Hi there");
    // The state sits in the query of the redirect address, itself a parameter of the dialog's
    // address, so it takes two unpackings.
    std::string state = param(param(url, "redirect_uri"), "state");
    // The result leaves the state out and has %5B0%5D decoded to [0].
    redirect("state=" + state + "&request=77&to%5B0%5D=5&to%5B1%5D=6");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, FacebookEvent::Kind::kDialog);
    EXPECT_EQ(events[0].response, "request=77&to[0]=5&to[1]=6");
}

TEST_F(WebFacebookTest, PlainHttpIsOnlyForThisMachine) {
    // The host must match whole: 127.0.0.1.evil.example begins with the loopback address yet is
    // refused. The scheme counts too, so ftp fails even on this machine.
    const std::pair<const char*, bool> cases[] = {{"https://graph.example/me", true},
                                                  {"http://127.0.0.1:8080/fb", true},
                                                  {"http://localhost/fb", true},
                                                  {"http://graph.example/me", false},
                                                  {"http://127.0.0.1.evil.example/", false},
                                                  {"ftp://127.0.0.1/", false}};
    for (const auto& [url, safe] : cases) EXPECT_EQ(eng::safeAddress(url), safe) << url;
}

}  // namespace
