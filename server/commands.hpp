#pragma once

#include "form.hpp"
#include "game_state.hpp"
#include "social.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace srv {

struct Answer {
    int http = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string location;  // sent as the Location header when not empty (a redirect)
};

Answer jsonAnswer(int http, const nlohmann::json& body);

// The game server's commands. Each answer is a JSON record with a numeric `status` (0 for
// success) and the fields the game reads; the settings answer is the settings file itself.
class Commands {
  public:
    // `social` and `state` are shared with the social sandbox and outlive this.
    Commands(std::string settingsPath, const Social& social, GameState& state);

    // `fields` are the query of a GET or the form body of a POST; `siteBase` is "http://host:port"
    // as the request named it, for addresses the answer carries.
    Answer handle(const std::string& command, bool sentWithGet, const Form& fields,
                  const std::string& siteBase);

  private:
    Answer getSettings(const Form& fields, const std::string& siteBase);
    Answer reportScore(const Form& fields, const std::string& siteBase);
    Answer reportLtv(const Form& fields, const std::string& siteBase);
    Answer newUser(const Form& fields, const std::string& siteBase);
    Answer getFriends(const Form& fields, const std::string& siteBase);
    Answer getAppRequests(const Form& fields, const std::string& siteBase);

    std::string settingsPath_;
    const Social& social_;
    GameState& state_;
};

}  // namespace srv
