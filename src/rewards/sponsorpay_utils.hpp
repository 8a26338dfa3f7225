// The SponsorPay offer wall, started once during start-up when the settings switch it on. Start-up
// calls it before the game's own settings defaults exist, so it normally finds the switch absent
// and starts nothing.
#pragma once

#include <string>

#include "engine/offer_wall_service.hpp"

namespace game {

class Settings;
struct Platform;

// One platform's application id and security token, from the build keys.
struct OfferWallKeys {
    std::string appId, securityToken;
};

struct SponsorpayKeys {
    OfferWallKeys android, ios;
};

// Who the player is to the service: the device identifier on Android, the advertising identifier
// elsewhere.
struct OfferWallPlayer {
    std::string deviceId, advertisingId;
};

class SponsorpayUtils {
  public:
    SponsorpayUtils(const Settings& settings, const Platform& platform,
                    eng::OfferWallService& offerWall, SponsorpayKeys keys, OfferWallPlayer player);

    // True when the switch was on and the service was started.
    bool start();

  private:
    const Settings& settings_;
    const Platform& platform_;
    eng::OfferWallService& offerWall_;
    SponsorpayKeys keys_;
    OfferWallPlayer player_;
};

}  // namespace game
