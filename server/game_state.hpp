#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <set>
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
    // The social sandbox's records: tokens it issued, requests the player sent and deleted.
    void addToken(const std::string& token);
    bool knowsToken(const std::string& token) const;
    void addSentRequest(nlohmann::json request);
    // False when the request was deleted before.
    bool deleteRequest(const std::string& id);
    std::set<std::string> deletedRequests() const;

    // {"users": {fid: profile}, "scores": [...], "ltv": [...], "commands": {name: count},
    //  "tokens": [...], "sentRequests": [...], "deletedRequests": [...]}
    nlohmann::json snapshot() const;

  private:
    mutable std::mutex mutex_;
    nlohmann::json users_ = nlohmann::json::object();
    nlohmann::json scores_ = nlohmann::json::array();
    nlohmann::json ltv_ = nlohmann::json::array();
    std::map<std::string, int> commands_;
    nlohmann::json tokens_ = nlohmann::json::array();
    nlohmann::json sent_ = nlohmann::json::array();
    std::set<std::string> deleted_;
};

}  // namespace srv
