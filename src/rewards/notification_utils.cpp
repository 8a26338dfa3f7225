#include "rewards/notification_utils.hpp"

#include <algorithm>

#include "app.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"

namespace game {

std::string reminderAlert(int coins) {
    return "Play now & get " + std::to_string(coins) + " free coins!";
}

std::array<int64_t, 3> reminderTimes(int64_t now) {
    std::array<int64_t, 3> times{};
    for (size_t i = 0; i < kReminderDays.size(); ++i)
        times[i] = now + int64_t{kReminderDays[i]} * 86400;
    return times;
}

std::string launchEventText(const std::string& alert) {
    return alert.empty() ? "launchArgs" : "launchArgs: " + alert;
}

namespace {

int dailyGiftCoins(const App& app) {
    return app.settings->getInt("coins_earned_for_daily_gift", 100);
}

// The notification the player opened to start the game, from the engine or the command line.
std::optional<std::string> launchAlert(App& app) {
    if (const auto& n = app.engine().services().launchNotification()) return n->alert;
    const auto& args = app.launchArgs.args;
    if (std::find(args.begin(), args.end(), "--launch-notification") != args.end())
        return app.launchArgs.launchNotification;
    return std::nullopt;
}

}  // namespace

NotificationUtils::NotificationUtils(App& app)
    : app_(app), reminder_(reminderAlert(dailyGiftCoins(app))) {
    getAndClearNotifications();
    if (auto alert = launchAlert(app_)) {
        app_.engine().services().logEvent(launchEventText(*alert));
        startedFromNotification = true;
    }
}

int NotificationUtils::getAndClearNotifications() {
    auto& services = app_.engine().services();
    services.cancelAllNotifications();
    int badge = services.badge();
    services.setBadge(0);
    for (int64_t at : reminderTimes(app_.engine().clock().wallSeconds()))
        services.scheduleNotification(reminder_, 1, at);
    return badge;
}

bool NotificationUtils::claimReturnGift() {
    int badge = getAndClearNotifications();
    if (!(startedFromNotification || badge > 0) || gaveCoinsForNotificationStartup) return false;
    if (dailyGiftCoins(app_) != 0) return false;
    // Refused at the coin limit, the gift is still there for a later visit.
    gaveCoinsForNotificationStartup = app_.progress->creditCoins(kReturnGiftCoins, false);
    return gaveCoinsForNotificationStartup;
}

NotificationUtils& loadNotificationUtils(App& app) {
    if (!app.notification_utils) app.notification_utils = std::make_unique<NotificationUtils>(app);
    return *app.notification_utils;
}

void addNotificationState(App& app) {
    app.addStateProvider([&app](eng::Json& state) {
        auto& services = app.engine().services();
        eng::Json list = eng::Json::array();
        for (const auto& n : services.pendingNotifications())
            list.push_back({{"alert", n.alert}, {"fireAt", n.fireAt}, {"badge", n.badge}});
        state["notifications"] = list;
        state["badge"] = services.badge();
    });
}

}  // namespace game
