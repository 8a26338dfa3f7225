// The analytics clients of the phone: the plain-text event service (Flurry there), started with a
// key, and the game-analytics client with its options, keys and design events. Events sent before
// a client is started are dropped by it. The desktop writes what each client would receive to the
// analytics log.
#pragma once

#include <string>

namespace eng {

class AnalyticsLog;

// How the game-analytics client is set up once the settings have named its keys.
struct GameAnalyticsOptions {
    bool trackSceneChanges = true;
    bool sendSceneChangeEvents = true;
    bool sendSystemInfo = true;
    bool sendUnhandledErrors = true;
    bool sendCriticalFpsEvents = true;
    bool sendAverageFps = false;
    bool batchRequests = true;
    bool keepEventsOffline = true;
    bool debug = false;
};

class Analytics {
  public:
    virtual ~Analytics() = default;

    virtual void start(const std::string& key) = 0;
    virtual void logEvent(const std::string& event) = 0;

    virtual void configureGameAnalytics(const GameAnalyticsOptions& options) = 0;
    virtual void startGameAnalytics(const std::string& gameKey, const std::string& secretKey,
                                    const std::string& build) = 0;
    virtual void designEvent(const std::string& event) = 0;
};

class DesktopAnalytics : public Analytics {
  public:
    static constexpr const char* kEvents = "flurry";
    static constexpr const char* kGameAnalytics = "gameanalytics";

    explicit DesktopAnalytics(AnalyticsLog& log) : log_(log) {}

    void start(const std::string& key) override;
    void logEvent(const std::string& event) override;
    void configureGameAnalytics(const GameAnalyticsOptions& options) override;
    void startGameAnalytics(const std::string& gameKey, const std::string& secretKey,
                            const std::string& build) override;
    void designEvent(const std::string& event) override;

  private:
    AnalyticsLog& log_;
    bool started_ = false;
    bool gameAnalyticsStarted_ = false;
};

}  // namespace eng
