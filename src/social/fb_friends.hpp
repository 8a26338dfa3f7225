// The player's Facebook friends, kept in "friends.txt" and refreshed from the game server at most
// every 12 hours. The server, not the game, asks Facebook for them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/json.hpp"
#include "state/game_server_commands.hpp"

namespace eng {
class Clock;
struct HttpResponse;
}  // namespace eng

namespace game {

class Saver;

class FbFriends {
  public:
    static constexpr const char* kDocument = "friends.txt";
    static constexpr int64_t kRefreshSeconds = 43200;

    // Loads "friends.txt"; without a trusted one the list starts empty.
    FbFriends(Saver& saver, const eng::Clock& clock, GameServerCommands server,
              std::function<std::string()> fbParams);

    // Asks the server when the list is older than 12 hours or empty; the callback is called once
    // when done (at once when the list is fresh). One callback slot: a later call replaces it.
    void possiblyFetchAndSaveFriends(std::function<void()> callback = {});
    void saveAllFriends(eng::Json list);
    size_t getNumFriends() const { return allFriends_.size(); }

    const eng::Json& allFriends() const { return allFriends_; }
    int64_t lastTimeSaved() const { return lastTimeSaved_; }

  private:
    Saver& saver_;
    const eng::Clock& clock_;
    GameServerCommands server_;
    std::function<std::string()> fbParams_;
    eng::Json allFriends_ = eng::Json::array();
    int64_t lastTimeSaved_ = 0;
    std::function<void()> callback_;

    void onAnswer(const eng::HttpResponse& answer);
    void callBack();
};

}  // namespace game
