// What the modules beside and above the social session ask of it (value tracking, the free coins
// popup, the title, the friend request popup); the session itself lives in social/ and the App
// hands it over. Tests of those modules hand in a double.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.hpp"
#include "engine/json.hpp"

namespace game {

class FacebookSession {
  public:
    virtual ~FacebookSession() = default;
    virtual bool isLoggedIn() const = 0;
    virtual std::optional<std::string> getUserId() const = 0;
    // "&faid=..." and the rest that server commands carry.
    virtual std::string generateFbParams() = 0;
    // Logs in, then runs fn once the user id is known (never after a failed log-in).
    virtual void loginThenRunFunction(std::function<void()> fn) = 0;
    // The requests dialog (message, title, data, to); the callback receives the number of
    // recipients.
    virtual void requestsDialog(eng::Json params, std::function<void(int recipients)> callback) = 0;
    // Logs in and deletes that request on Facebook.
    virtual void deleteRequest(const std::string& requestId) = 0;
    // A picture address the game server gave for a user, used for the rest of the run.
    virtual void storePicURL(const std::string& userId, const std::string& url) = 0;
    // The user's picture, cached on disk; a grey placeholder until it has come.
    virtual std::shared_ptr<eng::Group> getFacebookPicAsDisplayObject(
        const std::string& userOrUrl, std::optional<eng::Color> frame, float width,
        float height) = 0;
    // The maker's fan page.
    virtual const std::string& fanPageUrl() const = 0;
};

}  // namespace game
