/*
 * Checks and records addresses before they are launched, and keeps local notifications in a list
 * that is written to storage after each change. A notification stays in notifications_ until
 * update() finds it due and moves it to delivered_, which lives in memory only. The constructor
 * loads the file and then runs update(), so what came due while the game was closed is delivered
 * at once. Refused addresses go through failed(), whose false the caller passes on.
 */
#include "engine/services.hpp"

#include <algorithm>

#include "engine/analytics.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/http.hpp"
#include "engine/storage.hpp"

namespace eng {

namespace {

const char* const kNotifications = "notifications.json";

bool sooner(const Notification& a, const Notification& b) {
    return a.fireAt < b.fireAt;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // compare() stops at the end of a shorter text, which then simply differs, so no length check
    // is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool Services::failed(const std::string& url, const std::string& line) {
    consoleLine("services: " + line);
    if (onOpenFailed_) onOpenFailed_(url);
    return false;
}

Services::Services(Storage& storage, const Clock& clock, Analytics& analytics, bool launchApps)
    : storage_(storage), clock_(clock), analytics_(analytics), launchApps_(launchApps) {
    loadNotifications();
    update();
}

Services::~Services() {
    // Whoever would be told is going away too.
    onOpenFailed_ = nullptr;
    reapLaunched();
}

void Services::logEvent(const std::string& event) {
    analytics_.logEvent(event);
}

bool Services::openURL(const std::string& url) {
    bool allowed =
        startsWith(url, "http://") || startsWith(url, "https://") || startsWith(url, "mailto:");
    if (!allowed || url.find_first_of("\r\n") != std::string::npos)
        return failed(url, "refusing to open '" + url + "'");
    // Recorded before the launch, so openedUrls() lists an address even when its launch fails;
    // refused ones are not listed.
    opened_.push_back(url);
    return launchApps_ ? launch(url) : true;
}

bool Services::mail(const std::string& to, const std::string& subject, const std::string& body) {
    // Encoding keeps an '&' in the subject or body from being read as the start of another field.
    return openURL("mailto:" + percentEncode(to) + "?subject=" + percentEncode(subject) +
                   "&body=" + percentEncode(body));
}

int Services::scheduleNotification(const std::string& alert, int badge, int64_t fireAt,
                                   const Json& custom) {
    Notification n{nextId_++, alert, badge, fireAt, custom};
    notifications_.push_back(std::move(n));
    saveNotifications();
    // nextId_ has already moved on; the id given out is the one before it.
    return nextId_ - 1;
}

bool Services::cancelNotification(int id) {
    auto it = std::find_if(notifications_.begin(), notifications_.end(),
                           [id](const Notification& n) { return n.id == id; });
    if (it == notifications_.end()) return false;
    notifications_.erase(it);
    saveNotifications();
    return true;
}

void Services::cancelAllNotifications() {
    notifications_.clear();
    saveNotifications();
}

std::vector<Notification> Services::pendingNotifications() const {
    std::vector<Notification> out;
    int64_t now = clock_.wallSeconds();
    // The counterpart of the test in update(): a fireAt equal to now is due, not pending.
    for (const auto& n : notifications_)
        if (n.fireAt > now) out.push_back(n);
    std::stable_sort(out.begin(), out.end(), sooner);
    return out;
}

void Services::update() {
    reapLaunched();
    const int64_t now = clock_.wallSeconds();
    bool any = false;
    for (auto it = notifications_.begin(); it != notifications_.end();) {
        if (it->fireAt > now) {
            ++it;
            continue;
        }
        delivered_.push_back(std::move(*it));
        it = notifications_.erase(it);
        any = true;
    }
    if (!any) return;
    // Sorts the whole list, not just the new ones, so back() is the latest of all delivered so
    // far. With badge 3 at time 100 and badge 0 at 200, back() has 0 and badge_ keeps its value.
    std::stable_sort(delivered_.begin(), delivered_.end(), sooner);
    // The icon shows the badge of the latest one, as a phone does; it is not a count.
    if (delivered_.back().badge > 0) badge_ = delivered_.back().badge;
    saveNotifications();
}

void Services::setBadge(int badge) {
    badge_ = std::max(0, badge);
    saveNotifications();
}

void Services::loadNotifications() {
    auto text = storage_.read(Area::kDocuments, kNotifications);
    if (!text) return;
    auto doc = parseJson(*text);
    if (!doc || !doc->is_object()) {
        consoleLine("services: ignoring a damaged notifications.json");
        return;
    }
    badge_ = static_cast<int>(getInt(*doc, "badge", 0, 1'000'000).value_or(0));
    nextId_ = static_cast<int>(getInt(*doc, "nextId", 1, 1'000'000'000).value_or(1));
    const Json* list = getField(*doc, "pending");
    if (!list || !list->is_array()) return;
    for (const Json& item : *list) {
        auto id = getInt(item, "id", 1, 1'000'000'000);
        auto fireAt = getInt(item, "fireAt", 0, INT64_MAX);
        // An entry without a usable id or time is skipped; the rest of the list still loads.
        if (!id || !fireAt) continue;
        const Json* custom = getField(item, "custom");
        notifications_.push_back({static_cast<int>(*id), getString(item, "alert").value_or(""),
                                  static_cast<int>(getInt(item, "badge", 0, 1'000'000).value_or(0)),
                                  *fireAt, custom ? *custom : Json::object()});
        // Keeps new ids clear of loaded ones: a stored nextId of 3 beside an entry with id 7 gives
        // 8.
        nextId_ = std::max(nextId_, static_cast<int>(*id) + 1);
    }
}

// Rewrites the whole file from memory. Delivered notifications are not in it, so a restart does
// not deliver them again.
void Services::saveNotifications() {
    Json list = Json::array();
    for (const auto& n : notifications_)
        list.push_back({{"id", n.id},
                        {"alert", n.alert},
                        {"badge", n.badge},
                        {"fireAt", n.fireAt},
                        {"custom", n.custom}});
    Json doc = {{"badge", badge_}, {"nextId", nextId_}, {"pending", list}};
    if (!storage_.write(Area::kDocuments, kNotifications, dumpJson(doc)))
        consoleLine("services: cannot write notifications.json: " + storage_.lastError());
}

}  // namespace eng
