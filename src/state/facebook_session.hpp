// What the modules beside and below the social session ask of it (value tracking, the free coins
// popup); the session itself lives in social/ and the App hands it over.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/json.hpp"

namespace game {

class FacebookSession {
  public:
    virtual ~FacebookSession() = default;
    virtual bool IsLoggedIn() const = 0;
    // "&faid=..." and the rest that server commands carry.
    virtual std::string generateFbParams() = 0;
    // Logs in, then runs fn once the user id is known (never after a failed log-in).
    virtual void LoginThenRunFunction(std::function<void()> fn) = 0;
    // The requests dialog; the callback receives the number of recipients.
    virtual void RequestsDialog(eng::Json params, std::function<void(int recipients)> callback) = 0;
    // The maker's fan page.
    virtual const std::string& fanPageUrl() const = 0;
};

}  // namespace game
