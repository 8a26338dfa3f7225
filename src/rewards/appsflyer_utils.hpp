// The install-attribution service (AppsFlyer): started after a successful settings call when the
// settings switch it on, with the build's developer key and store app id; it then tracks the
// install and the events the game passes on. Events before the start are dropped by the service.
#pragma once

#include <string>

#include "engine/attribution_service.hpp"

namespace game {

class Log;
class Settings;
struct Platform;

struct AttributionKeys {
    std::string devKey;
    std::string appleAppId;
};

class AppsflyerUtils {
  public:
    // On iOS a missing store app id is said on the log overlay at once.
    AppsflyerUtils(const Settings& settings, const Platform& platform, Log& log,
                   eng::AttributionService& appsFlyer, AttributionKeys keys);

    void init();
    void sendTrackingWithEvent(const std::string& event, const std::string& value = "");

  private:
    const Settings& settings_;
    Log& log_;
    eng::AttributionService& appsFlyer_;
    AttributionKeys keys_;
};

}  // namespace game
