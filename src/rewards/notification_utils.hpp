// Reminder notifications: three pending at 3, 14 and 31 days after the latest visit, each
// promising the daily gift.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace game {

constexpr std::array<int, 3> kReminderDays = {3, 14, 31};

std::string reminderAlert(int coins);
// Unix seconds of the three reminders scheduled at `now`.
std::array<int64_t, 3> reminderTimes(int64_t now);
// The analytics line for a launch by a notification with this alert text (maybe empty).
std::string launchEventText(const std::string& alert);

}  // namespace game
