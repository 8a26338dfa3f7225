// Lifetime value: launches, adverts seen and clicked, puzzles played and coins received, sent along
// with the settings request and reported to the game server at start-up and after each advert.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/analytics.hpp"
#include "engine/json.hpp"
#include "engine/timer.hpp"

namespace game {

class FacebookSession;
class Saver;
class ServerRequests;
class Settings;

// The services above value tracking that hear of it, handed over by the App: attribution gets the
// advert events, push the player's tags after every report.
struct LtvListeners {
    std::function<void(const std::string& event, const std::string& value)> adEvent;
    std::function<void()> reported;
};

class Ltv {
  public:
    static constexpr double kStartupReportDelayMs = 2000;
    static constexpr double kMaxLatencyForReportsMs = 10000;

    // Counts this launch and schedules the start-up report.
    Ltv(Saver& saver, eng::Timers& timers, eng::Analytics& analytics, ServerRequests& server,
        const Settings& settings, FacebookSession& facebook, LtvListeners listeners);
    ~Ltv();

    void recordAdView();
    void recordAdClick();
    void setNumGamesPlayed(int64_t n);
    void addToCustom(int64_t n);

    // "&numSessions=1&numAdsViewed=0&numAdsClicked=0&gamesPlayed=0", then "&custom1=" when set.
    std::string generateParamsString() const;
    // False when the settings call was too slow (or has not succeeded) to send anything.
    bool uploadLatestDataToServer();

    // "ltv.txt", and one of its counters (numSessions, numAdsViewed, ...).
    const eng::Json& data() const { return data_; }
    int64_t counter(const char* field) const;

  private:
    Saver& saver_;
    eng::Timers& timers_;
    eng::Analytics& analytics_;
    ServerRequests& server_;
    const Settings& settings_;
    FacebookSession& facebook_;
    LtvListeners listeners_;
    eng::Json data_;
    eng::TimerHandle startupReport_;

    void add(const char* field, int64_t n);
    void save();
};

}  // namespace game
