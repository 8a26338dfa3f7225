// Lifetime value: launches, adverts seen and clicked, puzzles played and coins received, sent along
// with the settings request and reported to the game server at start-up and after each advert.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/timer.hpp"

namespace game {

class App;

class Ltv {
  public:
    static constexpr double kStartupReportDelayMs = 2000;
    static constexpr double kMaxLatencyForReportsMs = 10000;

    // Counts this launch and schedules the start-up report.
    explicit Ltv(App& app);
    ~Ltv();

    void recordAdView();
    void recordAdClick();
    void setNumGamesPlayed(int64_t n);
    void addToCustom(int64_t n);

    // "&numSessions=1&numAdsViewed=0&numAdsClicked=0&gamesPlayed=0", then "&custom1=" when set.
    std::string generateParamsString() const;
    // False when the settings call was too slow (or has not succeeded) to send anything.
    bool uploadLastestDataToServer();

    // "ltv.txt".
    const nlohmann::json& data() const { return data_; }

  private:
    App& app_;
    nlohmann::json data_;
    eng::TimerHandle startupReport_;

    int64_t counter(const char* field) const;
    void add(const char* field, int64_t n);
    void save();
};

}  // namespace game
