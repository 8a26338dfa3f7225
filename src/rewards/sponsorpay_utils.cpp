#include "rewards/sponsorpay_utils.hpp"

#include "engine/console.hpp"
#include "state/settings.hpp"

namespace game {

bool SponsorpayUtils::start() {
    if (!settings_.getBool("enable_sponsorpay", false)) return false;
    eng::consoleLine("sponsorpay: the offer wall has no client on this build");
    return true;
}

}  // namespace game
