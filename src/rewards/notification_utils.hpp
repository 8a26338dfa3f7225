// Reminder notifications: three pending at 3, 14 and 31 days after the latest visit to the pack
// chooser or the question screen, each promising the daily gift; and the gift for a player who
// came back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/json.hpp"

namespace eng {
class Engine;
class Services;
}  // namespace eng

namespace game {

class Progress;
class Settings;

constexpr std::array<int, 3> kReminderDays = {3, 14, 31};
constexpr int kReturnGiftCoins = 100;
constexpr double kReturnGiftDelayMs = 500;

std::string reminderAlert(int coins);
// Unix seconds of the three reminders scheduled at `now`.
std::array<int64_t, 3> reminderTimes(int64_t now);
// The analytics line for a launch by a notification with this alert text (maybe empty).
std::string launchEventText(const std::string& alert);

class NotificationUtils {
  public:
    // Nothing happens until the first visit: the settings may still be on their way.
    // `commandLineAlert` is the text of the reminder the command line says the game was launched
    // from, when it says so.
    NotificationUtils(eng::Engine& engine, Settings& settings, Progress& progress,
                      std::optional<std::string> commandLineAlert);

    // Cancels the app's notifications, clears the icon's badge, schedules the three reminders
    // from now and returns the badge it found.
    int getAndClearNotifications();

    // A visit to the chooser or the question screen. The first one builds the reminder with the
    // daily gift as the settings give it then and notes a launch from a notification. Each one
    // reschedules, and when this visit gives the gift for coming back (at most once a run, only
    // when there is no daily gift) credits its coins at once and says so; the screen tells the
    // player a moment later.
    bool claimReturnGift();

    const std::string& reminder() const { return reminder_; }

    bool startedFromNotification = false;
    bool gaveCoinsForNotificationStartup = false;

  private:
    eng::Engine& engine_;
    Settings& settings_;
    Progress& progress_;
    std::optional<std::string> commandLineAlert_;
    bool started_ = false;
    std::string reminder_;

    void start();
};

// Automation's view: the pending reminders with their texts and times, and the badge.
void describeNotifications(eng::Services& services, eng::Json& state);

}  // namespace game
