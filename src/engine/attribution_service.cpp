/*
 * Writes the attribution calls to the analytics log under one service name. start() sets the flag
 * that later installs and events carry, so it has to come first for them to count as received; the
 * developer key is logged only as a length.
 */
#include "engine/attribution_service.hpp"

#include "engine/analytics_log.hpp"

namespace eng {

void DesktopAttributionService::start(const AttributionStart& s) {
    started_ = true;
    log_.write(kName, "start",
               {{"devKey", redacted(s.devKey)},
                {"appleAppId", s.appleAppId},
                {"currencyCode", s.currencyCode},
                {"useHttpsWithHttpFallback", s.useHttpsWithHttpFallback}},
               true);
}

void DesktopAttributionService::trackInstall() {
    log_.write(kName, "install", Json::object(), started_);
}

void DesktopAttributionService::trackEvent(const std::string& event, const std::string& value) {
    log_.write(kName, event, {{"value", value}}, started_);
}

}  // namespace eng
