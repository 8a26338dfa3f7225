// The phone services that a desktop lacks, played by a sandbox that behaves as the service would
// from the game's side: plain-text analytics events handed to the analytics client, the browser and
// mail through xdg-open (or only recorded when there is no one to see them), local notifications
// kept in a file, and the request to exit. Everything is also kept in memory for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.hpp"

namespace eng {

class Analytics;
class Clock;
class Storage;

struct Notification {
    int id = 0;
    std::string alert;
    int badge = 0;
    int64_t fireAt = 0;  // Unix seconds
    Json custom;         // handed back on a launch from the notification
};

class Services {
  public:
    // launchApps: really start the browser or the mail program (a desktop with a person in front
    // of it); otherwise addresses are only recorded.
    Services(Storage& storage, const Clock& clock, Analytics& analytics, bool launchApps);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // A plain-text event of the game, to the analytics client (dropped there until it starts).
    void logEvent(const std::string& event);

    // True when the address was taken (http, https or mailto, and the launch, if any, started).
    bool openURL(const std::string& url);
    // A mailto: address with the parts percent-encoded, through openURL.
    bool mail(const std::string& to, const std::string& subject, const std::string& body);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Told of an address that could not be opened: refused, no opener, or the opener gave up
    // (known a frame or so later, when it has ended).
    void setOnOpenFailed(std::function<void(const std::string& url)> fn) {
        onOpenFailed_ = std::move(fn);
    }

    // Local notifications, kept in "notifications.json" in documents.
    int scheduleNotification(const std::string& alert, int badge, int64_t fireAt,
                             const Json& custom = Json::object());
    bool cancelNotification(int id);
    void cancelAllNotifications();
    // Those not yet due by the wall clock, soonest first.
    std::vector<Notification> pendingNotifications() const;
    // Those that have come due (while the game ran or was closed), oldest first. A notification
    // that comes due puts its badge on the icon.
    const std::vector<Notification>& deliveredNotifications() const { return delivered_; }
    void setBadge(int badge);
    int badge() const { return badge_; }
    // The notification the player opened to start the game, if any (start-up keeps it as a
    // launch argument).
    void setLaunchNotification(const Notification& n) { launchedBy_ = n; }
    const std::optional<Notification>& launchNotification() const { return launchedBy_; }

    // Delivers the notifications that have come due; the engine calls it every frame.
    void update();

    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

  private:
    Storage& storage_;
    const Clock& clock_;
    Analytics& analytics_;
    bool launchApps_;
    std::vector<std::string> opened_;
    std::vector<Notification> notifications_;
    std::vector<Notification> delivered_;
    std::optional<Notification> launchedBy_;
    int badge_ = 0;
    int nextId_ = 1;
    bool exitRequested_ = false;
    struct Launched {
        int pid;
        std::string url;
    };
    std::vector<Launched> launched_;  // openers not yet collected
    std::function<void(const std::string&)> onOpenFailed_;

    bool launch(const std::string& url);
    void reapLaunched();
    // Says the line on the console and tells the listener; false.
    bool failed(const std::string& url, const std::string& line);

    void loadNotifications();
    void saveNotifications();
};

}  // namespace eng
