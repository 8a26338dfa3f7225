// What the friends list and the friend request popup need of the Facebook session, and how they
// reach the game server. The session implements the interface; tests hand in a double.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/json.hpp"

namespace eng {
struct HttpResponse;
}

namespace game {

// Form commands to the game server: the body starts with "Command=" and ends with the common
// parameters, which commonParameters() gives ("av=...").
struct GameServerCommands {
    std::function<void(const std::string& body, std::function<void(const eng::HttpResponse&)>)>
        post;
    std::function<std::string()> commonParameters;
};

// True for a game server answer record whose "status" is 0 (success).
bool statusIsZero(const eng::Json& answer);

class FbSession {
  public:
    virtual ~FbSession() = default;

    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<std::string> GetUserId() const = 0;
    // The Facebook fields appended to a server command, starting with "&".
    virtual std::string generateFbParams() = 0;
    // Logs in and opens the requests dialog (message, title, data, to); the callback gets the
    // number of recipients.
    virtual void RequestsDialog(eng::Json params, std::function<void(int recipients)> callback) = 0;
    // Logs in and deletes that request on Facebook.
    virtual void Delete(const std::string& requestId) = 0;
    // A picture address the game server gave for a user, used for the rest of the run.
    virtual void storePicURL(const std::string& userId, const std::string& url) = 0;
    // The user's picture, cached on disk; a grey placeholder until it has come.
    virtual std::shared_ptr<eng::Group> getFacebookPicAsDisplayObject(
        const std::string& userOrUrl, std::optional<eng::Color> frame, float width,
        float height) = 0;
};

// The session of a build whose Facebook connector is not wired in: never logged in, so the
// friends list and the popup send nothing.
class SignedOutFbSession : public FbSession {
  public:
    bool IsLoggedIn() const override { return false; }
    std::optional<std::string> GetUserId() const override { return std::nullopt; }
    std::string generateFbParams() override { return ""; }
    void RequestsDialog(eng::Json, std::function<void(int)>) override {}
    void Delete(const std::string&) override {}
    void storePicURL(const std::string&, const std::string&) override {}
    std::shared_ptr<eng::Group> getFacebookPicAsDisplayObject(const std::string&,
                                                              std::optional<eng::Color>, float,
                                                              float) override {
        return std::make_shared<eng::Group>();
    }
};

}  // namespace game
