/*
 * Turns a start request into one analytics log entry, passing the security token through
 * redacted() first.
 */
#include "engine/offer_wall_service.hpp"

#include "engine/analytics_log.hpp"

namespace eng {

void DesktopOfferWallService::start(const OfferWallStart& s) {
    log_.write(
        kName, "start",
        {{"appId", s.appId}, {"userId", s.userId}, {"securityToken", redacted(s.securityToken)}},
        true);
}

}  // namespace eng
