/*
 * Collects what is reported during a run as JSON values, which snapshot() exports together. One
 * non-recursive mutex guards them all and each method holds it for its whole body, so a method
 * here must not call another on the same object: it would deadlock. The sizes returned are read
 * under that same lock, so they already include the entry just stored.
 */
#include "game_state.hpp"

namespace srv {

size_t GameState::addUser(const std::string& fid, nlohmann::json profile) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A first report gives 0 + 1 = 1 and a third gives 2 + 1 = 3; the stored count replaces any
    // "reports" that came with the profile.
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

void GameState::addToken(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    tokens_.push_back(token);
}

bool GameState::knowsToken(const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& known : tokens_) {
        if (known == token) return true;
    }
    return false;
}

void GameState::addSentRequest(nlohmann::json request) {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back(std::move(request));
}

bool GameState::deleteRequest(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return deleted_.insert(id).second;
}

std::set<std::string> GameState::deletedRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return deleted_;
}

nlohmann::json GameState::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The set of deleted ids turns into a sorted JSON array, the command map into an object.
    return {{"users", users_},
            {"scores", scores_},
            {"ltv", ltv_},
            {"commands", commands_},
            {"tokens", tokens_},
            {"sentRequests", sent_},
            {"deletedRequests", deleted_}};
}

}  // namespace srv
