#include "game_state.hpp"

namespace srv {

size_t GameState::addUser(const std::string& fid, nlohmann::json profile) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int reports = users_.contains(fid) ? users_[fid].value("reports", 0) : 0;
    profile["reports"] = reports + 1;
    users_[fid] = std::move(profile);
    return users_.size();
}

size_t GameState::addScore(nlohmann::json score) {
    std::lock_guard<std::mutex> lock(mutex_);
    scores_.push_back(std::move(score));
    return scores_.size();
}

size_t GameState::addLtvReport(nlohmann::json report) {
    std::lock_guard<std::mutex> lock(mutex_);
    ltv_.push_back(std::move(report));
    return ltv_.size();
}

void GameState::countCommand(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++commands_[name];
}

nlohmann::json GameState::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {{"users", users_}, {"scores", scores_}, {"ltv", ltv_}, {"commands", commands_}};
}

}  // namespace srv
