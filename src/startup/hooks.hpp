// The points where the online modules call services that other modules provide: the analytics
// clients, the reward, attribution and push services, and the Facebook session. An
// empty hook does nothing, so the callers stay the same whether or not the provider exists.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace game {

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

// How the friends' requests popup draws its buttons and what accepting coins does.
struct AppRequestsOptions {
    std::string sendButtonImage;
    float sendButtonWidth = 0, sendButtonHeight = 0;
    std::string acceptButtonImage;
    float acceptButtonWidth = 0, acceptButtonHeight = 0;
    std::function<void()> acceptCoins;
};

struct Hooks {
    // The analytics client with its key; its events then go through the engine's services.
    std::function<void(const std::string& key)> startAnalytics;
    std::function<void(const GameAnalyticsOptions&)> configureGameAnalytics;
    std::function<void(const std::string& gameKey, const std::string& secretKey,
                       const std::string& build)>
        startGameAnalytics;
    std::function<void(const std::string& event)> gameAnalyticsDesignEvent;
    std::function<void()> initKiip;
    std::function<void()> initAppsFlyer;
    std::function<void(const std::string& event, const std::string& value)> appsFlyerEvent;
    std::function<void()> doCommonTags;
    // Logs in to Facebook; the callback says whether it worked.
    std::function<void(std::function<void(bool loggedIn)>)> facebookLogin;
    // Facebook's dialog for sending a request to friends.
    std::function<void(const std::string& message, const std::string& title,
                       const std::string& data)>
        requestsDialog;
    // Whether the friends' requests popup is showing; fetching and showing the pending requests.
    std::function<bool()> appRequestsPopupOpen;
    std::function<void(const AppRequestsOptions&)> getAppRequests;
    // The Facebook fields of a command, starting with "&".
    std::function<std::string()> generateFbParams;
    // Sign-in to the phone's game network: at start and again on the application-start event.
    std::function<void()> initGC;
};

// Calls a hook when it is set.
template <typename Signature, typename... Args>
void callHook(const std::function<Signature>& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace game
