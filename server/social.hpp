#pragma once

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace srv {

// The player's Facebook world as the server would read it from Facebook: the player's own profile,
// friends who play, friends who could be invited and the requests addressed to the player. Fixed
// for the run; what the player deletes is kept apart (GameState).
class Social {
  public:
    // Reads a file {"me": {...}, "friends": [...], "invitable_friends": [...], "apprequests":
    // [...]}; every part may be left out. On failure returns false and says why in `error`.
    bool load(const std::string& path, std::string& error);

    // {"id", "name", "first_name", "last_name", "locale", "gender"}: the sandbox's player.
    const nlohmann::json& me() const { return me_; }
    // True for a friend who plays or one who could be invited.
    bool isFriend(const std::string& id) const;

    const nlohmann::json& friends() const { return friends_; }
    const nlohmann::json& invitableFriends() const { return invitable_; }
    int friendsWithApp() const;

    // The requests to send: the file's not in `deleted`, then made-up ones when asked for. A
    // sender without a picture gets `pictureUrl`; "picture": false in the file sends none.
    nlohmann::json appRequests(bool includeFakes, const std::string& pictureUrl,
                               const std::set<std::string>& deleted) const;
    // The file's requests with an id, not in `deleted`, as the graph lists them.
    nlohmann::json graphRequests(const std::set<std::string>& deleted) const;

  private:
    nlohmann::json me_ = {{"id", "100009871234567"}, {"name", "Ann Lee"}, {"first_name", "Ann"},
                          {"last_name", "Lee"},      {"locale", "en_GB"}, {"gender", "female"}};
    nlohmann::json friends_ = nlohmann::json::array();
    nlohmann::json invitable_ = nlohmann::json::array();
    nlohmann::json requests_ = nlohmann::json::array();
};

}  // namespace srv
