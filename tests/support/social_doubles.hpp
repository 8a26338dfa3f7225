// Doubles for the social modules: a Facebook session that records what it is asked, and a game
// server whose commands wait until the test answers them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/http.hpp"
#include "state/facebook_session.hpp"
#include "state/game_server_commands.hpp"

namespace testing_support {

class RecordingSession : public game::FacebookSession {
  public:
    bool loggedIn = true;
    std::optional<std::string> userId = std::string("100009871234567");
    std::string params = "&faid=123456789012345&fid=100009871234567";
    std::vector<std::string> deleted;
    std::vector<eng::Json> dialogs;
    std::vector<std::pair<std::string, std::string>> pictureUrls;
    std::vector<std::string> picturesAskedFor;
    std::string fanPage = "http://www.glimmerlo.example/vek_fb_fan_page.jsp";

    bool isLoggedIn() const override { return loggedIn; }
    std::optional<std::string> getUserId() const override { return userId; }
    std::string generateFbParams() override { return params; }
    // Already logged in, so the function runs at once; otherwise the log-in never answers.
    void loginThenRunFunction(std::function<void()> fn) override {
        if (loggedIn) fn();
    }
    void requestsDialog(eng::Json p, std::function<void(int)>) override {
        dialogs.push_back(std::move(p));
    }
    void deleteRequest(const std::string& id) override { deleted.push_back(id); }
    void storePicURL(const std::string& user, const std::string& url) override {
        pictureUrls.emplace_back(user, url);
    }
    std::shared_ptr<eng::Group> getFacebookPicAsDisplayObject(const std::string& who,
                                                              std::optional<eng::Color>, float w,
                                                              float h) override {
        picturesAskedFor.push_back(who);
        auto group = std::make_shared<eng::Group>();
        group->insert(std::make_shared<eng::Rect>(w, h));
        return group;
    }
    const std::string& fanPageUrl() const override { return fanPage; }
};

class RecordingServer {
  public:
    static constexpr const char* kCommon = "av=126&platform=test";
    struct Sent {
        std::string body;
        std::function<void(const eng::HttpResponse&)> onAnswer;
    };
    std::vector<Sent> sent;

    game::GameServerCommands commands() {
        return {[this](const std::string& body, std::function<void(const eng::HttpResponse&)> fn) {
                    sent.push_back({body, std::move(fn)});
                },
                [] { return std::string(kCommon); }};
    }

    // Answers the latest command with that body (an HTTP 200), or as a network failure.
    void answer(const std::string& body) {
        eng::HttpResponse r;
        r.status = 200;
        r.body = body;
        sent.back().onAnswer(r);
    }
    void fail() {
        eng::HttpResponse r;
        r.isError = true;
        r.error = "connection refused";
        sent.back().onAnswer(r);
    }
};

}  // namespace testing_support
