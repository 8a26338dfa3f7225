#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

namespace srv {

// What the game has told the server in this run. Kept in memory; every call is thread-safe.
class GameState {
  public:
    // Registers or refreshes a Facebook user; returns how many users are known.
    size_t addUser(const std::string& fid, nlohmann::json profile);
    // Returns how many scores have been reported so far.
    size_t addScore(nlohmann::json score);
    size_t addLtvReport(nlohmann::json report);
    void countCommand(const std::string& name);

    // {"users": {fid: profile}, "scores": [...], "ltv": [...], "commands": {name: count}}
    nlohmann::json snapshot() const;

  private:
    mutable std::mutex mutex_;
    nlohmann::json users_ = nlohmann::json::object();
    nlohmann::json scores_ = nlohmann::json::array();
    nlohmann::json ltv_ = nlohmann::json::array();
    std::map<std::string, int> commands_;
};

}  // namespace srv
