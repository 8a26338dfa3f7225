/*
 * Starts install attribution if the settings allow it, and passes events on to the service. init()
 * must run once the settings are loaded, because it reads the switch just then.
 */
#include "rewards/appsflyer_utils.hpp"

#include "setup/config.hpp"
#include "state/settings.hpp"
#include "toolkit/log.hpp"

namespace game {

AppsflyerUtils::AppsflyerUtils(const Settings& settings, const Platform& platform, Log& log,
                               eng::AttributionService& appsFlyer, AttributionKeys keys)
    : settings_(settings), log_(log), appsFlyer_(appsFlyer), keys_(std::move(keys)) {
    // Only logged: construction goes on. The test reads keys_, since keys has been moved from.
    if (platform.ios && keys_.appleAppId.empty())
        log_.show("ERROR: appsflyer_utils: globals.APPLE_APP_ID is not specified");
}

void AppsflyerUtils::init() {
    // Off by default, so a missing setting starts nothing.
    if (!settings_.getBool("appsflyer_turned_on", false)) return;
    if (!appsFlyer_.available()) {
        log_.show("ERROR: appsflyer_utils: appsFlyer could not be loaded");
        return;
    }
    eng::AttributionStart start;
    start.devKey = keys_.devKey;
    start.appleAppId = keys_.appleAppId;
    appsFlyer_.start(start);
    appsFlyer_.trackInstall();
}

void AppsflyerUtils::sendTrackingWithEvent(const std::string& event, const std::string& value) {
    appsFlyer_.trackEvent(event, value);
}

}  // namespace game
