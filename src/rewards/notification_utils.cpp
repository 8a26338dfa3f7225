/*
 * Keeps the reminders pushed ahead of the player's latest visit and credits a gift for coming
 * back. claimReturnGift() is the way in: its first call runs start(), which fixes the reminder
 * text and looks for a launch from a notification, and each call clears and reschedules through
 * getAndClearNotifications(). The two public flags carry what was found and given from one visit
 * to the next.
 */
#include "rewards/notification_utils.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"

namespace game {

std::string reminderAlert(int coins) {
    return "Play now & get " + std::to_string(coins) + " free coins!";
}

std::array<int64_t, 3> reminderTimes(int64_t now) {
    std::array<int64_t, 3> times{};
    // A day is 86400 seconds, and the product is taken in 64 bits: for a now of 1000000 the times
    // are 1259200, 2209600 and 3678400.
    for (size_t i = 0; i < kReminderDays.size(); ++i)
        times[i] = now + int64_t{kReminderDays[i]} * 86400;
    return times;
}

std::string launchEventText(const std::string& alert) {
    return alert.empty() ? "launchArgs" : "launchArgs: " + alert;
}

namespace {

int dailyGiftCoins(const Settings& settings) {
    return settings.getInt("coins_earned_for_daily_gift", 100);
}

}  // namespace

NotificationUtils::NotificationUtils(eng::Engine& engine, Settings& settings, Progress& progress,
                                     std::optional<std::string> commandLineAlert)
    : engine_(engine),
      settings_(settings),
      progress_(progress),
      commandLineAlert_(std::move(commandLineAlert)) {}

void NotificationUtils::start() {
    started_ = true;
    // Set before getAndClearNotifications(), which schedules this text.
    reminder_ = reminderAlert(dailyGiftCoins(settings_));
    getAndClearNotifications();
    // The notification the player opened to start the game, from the engine or the command line.
    std::optional<std::string> alert = commandLineAlert_;
    // The engine's notification takes precedence over the command line, and one with an empty text
    // still counts as a launch.
    if (const auto& n = engine_.services().launchNotification()) alert = n->alert;
    if (alert) {
        engine_.services().logEvent(launchEventText(*alert));
        startedFromNotification = true;
    }
}

int NotificationUtils::getAndClearNotifications() {
    auto& services = engine_.services();
    services.cancelAllNotifications();
    int badge = services.badge();
    services.setBadge(0);
    for (int64_t at : reminderTimes(engine_.clock().wallSeconds()))
        services.scheduleNotification(reminder_, 1, at);
    return badge;
}

bool NotificationUtils::claimReturnGift() {
    if (!started_) start();
    int badge = getAndClearNotifications();
    if (!(startedFromNotification || badge > 0) || gaveCoinsForNotificationStartup) return false;
    if (dailyGiftCoins(settings_) != 0) return false;
    // Refused at the coin limit, the gift is still there for a later visit.
    gaveCoinsForNotificationStartup = progress_.creditCoins(kReturnGiftCoins, false);
    return gaveCoinsForNotificationStartup;
}

void describeNotifications(eng::Services& services, eng::Json& state) {
    // An array from the start, so that no pending reminders give an empty list and not null.
    eng::Json list = eng::Json::array();
    for (const auto& n : services.pendingNotifications())
        list.push_back({{"alert", n.alert}, {"fireAt", n.fireAt}, {"badge", n.badge}});
    state["notifications"] = list;
    state["badge"] = services.badge();
}

}  // namespace game
