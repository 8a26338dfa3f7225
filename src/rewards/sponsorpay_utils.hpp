// The switch for the SponsorPay offer wall, consulted once during start-up, before the game's own
// settings defaults exist.
#pragma once

namespace game {

class Settings;

class SponsorpayUtils {
  public:
    explicit SponsorpayUtils(const Settings& settings) : settings_(settings) {}

    // True when the setting asks for the offer wall. This build has no client of it, so that is
    // said on the console and nothing starts.
    bool start();

  private:
    const Settings& settings_;
};

}  // namespace game
