// The points where the online modules call services that other modules provide: the ad rotation,
// the reward, attribution and push services, and the Facebook session. An empty hook does nothing,
// so the callers stay the same whether or not the provider exists.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

struct AdvertisingId {
    std::string id;
    bool trackingEnabled = false;
};

struct Hooks {
    std::function<void()> initAdProviders;
    std::function<void()> possiblyShowStartupAd;
    std::function<void()> initKiip;
    std::function<void()> initAppsFlyer;
    std::function<void(const std::string& event, const std::string& value)> appsFlyerEvent;
    std::function<void()> doCommonTags;
    // The Facebook fields of a command, starting with "&".
    std::function<std::string()> generateFbParams;
    // The platform's advertising identifier, when its service gives one.
    std::function<std::optional<AdvertisingId>()> advertisingId;
};

}  // namespace game
