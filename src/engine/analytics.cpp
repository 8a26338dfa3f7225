/*
 * Turns each call for the two analytics clients into one entry of the shared log. Each client has
 * its own started flag, set by its start call before that entry is written, and later entries
 * carry it. The log uses the flag to decide what is uploaded, so events before a start reach the
 * file only.
 */
#include "engine/analytics.hpp"

#include "engine/analytics_log.hpp"

namespace eng {

void DesktopAnalytics::start(const std::string& key) {
    started_ = true;
    // The key goes in as its length, since the entry is written to a plain file and may be
    // uploaded.
    log_.write(kEvents, "start", {{"key", redacted(key)}}, true);
}

void DesktopAnalytics::logEvent(const std::string& event) {
    log_.write(kEvents, event, Json::object(), started_);
}

void DesktopAnalytics::configureGameAnalytics(const GameAnalyticsOptions& o) {
    // Carries the flag as it stands, so options set before startGameAnalytics() are logged as not
    // started.
    log_.write(kGameAnalytics, "configure",
               {{"trackSceneChanges", o.trackSceneChanges},
                {"sendSceneChangeEvents", o.sendSceneChangeEvents},
                {"sendSystemInfo", o.sendSystemInfo},
                {"sendUnhandledErrors", o.sendUnhandledErrors},
                {"sendCriticalFpsEvents", o.sendCriticalFpsEvents},
                {"sendAverageFps", o.sendAverageFps},
                {"batchRequests", o.batchRequests},
                {"keepEventsOffline", o.keepEventsOffline},
                {"debug", o.debug}},
               gameAnalyticsStarted_);
}

void DesktopAnalytics::startGameAnalytics(const std::string& gameKey, const std::string& secretKey,
                                          const std::string& build) {
    gameAnalyticsStarted_ = true;
    log_.write(
        kGameAnalytics, "start",
        {{"gameKey", redacted(gameKey)}, {"secretKey", redacted(secretKey)}, {"build", build}},
        true);
}

void DesktopAnalytics::designEvent(const std::string& event) {
    log_.write(kGameAnalytics, event, {{"kind", "design"}}, gameAnalyticsStarted_);
}

}  // namespace eng
