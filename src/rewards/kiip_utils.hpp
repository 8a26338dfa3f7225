// The reward service (Kiip): started after a successful settings call when the settings switch it
// on, with the licence key and the platform's app key and secret from the settings.
#pragma once

#include "engine/reward_service.hpp"

namespace game {

class Settings;
struct Platform;

class KiipUtils {
  public:
    KiipUtils(const Settings& settings, const Platform& platform, eng::RewardService& kiip);

    void init();

  private:
    const Settings& settings_;
    const Platform& platform_;
    eng::RewardService& kiip_;
};

}  // namespace game
