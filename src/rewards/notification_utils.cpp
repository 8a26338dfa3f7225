#include "rewards/notification_utils.hpp"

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

}  // namespace game
