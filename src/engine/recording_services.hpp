// Doubles of the outside services for tests: each keeps what it was told, in order, and answers as
// the test sets it up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/analytics.hpp"
#include "engine/attribution_service.hpp"
#include "engine/offer_wall_service.hpp"
#include "engine/push_service.hpp"
#include "engine/reward_service.hpp"

namespace eng {

// Start calls overwrite one another, while events pile up in order. The optional fields tell a
// service never started from one started with an empty key.
class RecordingAnalytics : public Analytics {
  public:
    std::optional<std::string> key;  // set by start
    std::vector<std::string> events;
    std::optional<GameAnalyticsOptions> gameAnalyticsOptions;
    std::vector<std::string> gameAnalyticsStart;  // game key, secret key, build
    std::vector<std::string> designEvents;

    void start(const std::string& k) override { key = k; }
    void logEvent(const std::string& event) override { events.push_back(event); }
    void configureGameAnalytics(const GameAnalyticsOptions& options) override {
        gameAnalyticsOptions = options;
    }
    void startGameAnalytics(const std::string& gameKey, const std::string& secretKey,
                            const std::string& build) override {
        // Each start replaces the three texts, so the list is either empty or exactly one start
        // long.
        gameAnalyticsStart = {gameKey, secretKey, build};
    }
    void designEvent(const std::string& event) override { designEvents.push_back(event); }
};

// Set status and response before the game calls start(), as the answer is given from inside that
// call.
class RecordingRewardService : public RewardService {
  public:
    std::vector<RewardStart> starts;
    // What the next start answers.
    std::string status = "valid", response = "valid";

    void start(const RewardStart& s, Answer answer) override {
        starts.push_back(s);
        // Runs before start() returns, so the caller must be ready for its answer by then. The
        // start is already recorded when the answer arrives.
        if (answer) answer(status, response);
    }
};

// Delivers nothing by itself: a test calls the kept handler to play an arriving push, after
// checking that start() has set it.
class RecordingPushService : public PushService {
  public:
    std::vector<std::string> starts;  // "appKey projectNumber"
    Handler handler;
    std::vector<Json> tags;

    void start(const std::string& appKey, const std::string& projectNumber, Handler h) override {
        starts.push_back(appKey + " " + projectNumber);
        // The latest start wins, though starts keeps them all.
        handler = std::move(h);
    }
    void sendTags(const Json& t) override { tags.push_back(t); }
};

// loadable decides only what available() says; the other calls are recorded whatever its value.
class RecordingAttributionService : public AttributionService {
  public:
    bool loadable = true;
    std::vector<AttributionStart> starts;
    int installs = 0;
    struct Event {
        std::string name, value;
        bool afterStart;
    };
    std::vector<Event> events;

    bool available() const override { return loadable; }
    void start(const AttributionStart& s) override { starts.push_back(s); }
    void trackInstall() override { ++installs; }
    void trackEvent(const std::string& name, const std::string& value) override {
        // Notes the order of calls: an event tracked before the first start gets false, later ones
        // true.
        events.push_back({name, value, !starts.empty()});
    }
};

// Keeps the starts and gives no answer.
class RecordingOfferWallService : public OfferWallService {
  public:
    std::vector<OfferWallStart> starts;

    void start(const OfferWallStart& s) override { starts.push_back(s); }
};

}  // namespace eng
