// The push service (GameThrive): started when the module loads, given the build's app key; it
// shows the discount and bonus pushes in an alert, and tags the player with lifetime figures after
// every value report. Without an app key it says so on the log overlay and sends nothing.
#pragma once

#include <string>

#include "engine/json.hpp"
#include "engine/push_service.hpp"

namespace eng {
class Alert;
}

namespace game {

class Bsi;
class Log;
class Ltv;

struct PushKeys {
    std::string appKey;
    std::string googleProjectNumber;
};

class GamethriveUtils {
  public:
    GamethriveUtils(eng::PushService& push, eng::Alert& alert, Log& log, const Bsi& bsi,
                    const Ltv& ltv, PushKeys keys);

    void tagPlayerMultiple(const eng::Json& tags);
    // The build, the install and the lifetime counters as they stand.
    void doCommonTags();

  private:
    eng::PushService& push_;
    eng::Alert& alert_;
    const Bsi& bsi_;
    const Ltv& ltv_;
    PushKeys keys_;

    void onPush(const eng::PushMessage& push);
};

}  // namespace game
