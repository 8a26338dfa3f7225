/*
 * Chooses the app key and secret by platform and starts the reward service with them, unless the
 * settings leave it switched off, which is also the default.
 */
#include "rewards/kiip_utils.hpp"

#include "engine/console.hpp"
#include "setup/config.hpp"
#include "state/settings.hpp"

namespace game {

KiipUtils::KiipUtils(const Settings& settings, const Platform& platform, eng::RewardService& kiip)
    : settings_(settings), platform_(platform), kiip_(kiip) {}

void KiipUtils::init() {
    const char* os = platform_.android ? "android" : "ios";
    eng::RewardStart start;
    start.appKey = settings_.getString(std::string("kiip_app_key_") + os);
    start.appSecret = settings_.getString(std::string("kiip_app_secret_") + os);
    if (!settings_.getBool("kiip_turned_on", false)) return;
    start.licenseKey = settings_.getString("kiip_gremlin_license_key");
    // The callback captures nothing of this object. "valid" in either text counts as success, and
    // anything else is written to the console.
    kiip_.start(start, [](const std::string& status, const std::string& response) {
        if (status == "valid" || response == "valid") return;
        eng::consoleLine("kiip init failed " + status + " " + response);
    });
}

}  // namespace game
