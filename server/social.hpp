#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace srv {

// The player's Facebook world as the server would read it from Facebook: friends who play, friends
// who could be invited and the requests addressed to the player. Fixed for the run.
class Social {
  public:
    // Reads a file {"friends": [...], "invitable_friends": [...], "apprequests": [...]}; every
    // list may be left out. On failure returns false and says why in `error`.
    bool load(const std::string& path, std::string& error);

    const nlohmann::json& friends() const { return friends_; }
    const nlohmann::json& invitableFriends() const { return invitable_; }
    int friendsWithApp() const;

    // The requests to send: the file's, then made-up ones when asked for. A sender without a
    // picture gets `pictureUrl`; "picture": false in the file sends none.
    nlohmann::json appRequests(bool includeFakes, const std::string& pictureUrl) const;

  private:
    nlohmann::json friends_ = nlohmann::json::array();
    nlohmann::json invitable_ = nlohmann::json::array();
    nlohmann::json requests_ = nlohmann::json::array();
};

}  // namespace srv
