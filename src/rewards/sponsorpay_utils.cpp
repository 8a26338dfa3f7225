/*
 * Starts the offer wall with one platform's keys and player identifier, provided the settings
 * switch it on. With the switch off or absent, start() returns false before it touches the
 * service.
 */
#include "rewards/sponsorpay_utils.hpp"

#include <utility>

#include "setup/config.hpp"
#include "state/settings.hpp"

namespace game {

SponsorpayUtils::SponsorpayUtils(const Settings& settings, const Platform& platform,
                                 eng::OfferWallService& offerWall, SponsorpayKeys keys,
                                 OfferWallPlayer player)
    : settings_(settings),
      platform_(platform),
      offerWall_(offerWall),
      keys_(std::move(keys)),
      player_(std::move(player)) {}

bool SponsorpayUtils::start() {
    if (!settings_.getBool("enable_sponsorpay", false)) return false;
    // Like the other services, a desktop plays the iOS side.
    const OfferWallKeys& keys = platform_.android ? keys_.android : keys_.ios;
    // Chosen by the same test as the keys, so application and player identifier belong to one
    // platform.
    const std::string& userId = platform_.android ? player_.deviceId : player_.advertisingId;
    offerWall_.start({keys.appId, userId, keys.securityToken});
    return true;
}

}  // namespace game
