// How a module that does not see the App reaches the game server with form commands.
#pragma once

#include <functional>
#include <string>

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

}  // namespace game
