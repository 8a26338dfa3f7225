/*
 * Keeps the player's lifetime counters in one JSON document and sends them to the game server.
 * Each change goes through data_ and is saved at once; advert events are then uploaded and passed
 * to analytics and the listeners. The report text is built from the same counters, so an upload
 * carries the change that caused it. The constructor repairs the document before counting the
 * launch.
 */
#include "state/ltv.hpp"

#include "engine/console.hpp"
#include "engine/json.hpp"
#include "setup/globals.hpp"
#include "state/facebook_session.hpp"
#include "state/saver.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"

namespace game {

namespace {

constexpr const char* kDocument = "ltv.txt";
constexpr int64_t kMaxWhole = (int64_t{1} << 53) - 1;
const char* const kCounters[] = {"numSessions", "numAdsViewed", "numAdsClicked", "gamesPlayed"};

}  // namespace

Ltv::Ltv(Saver& saver, eng::Timers& timers, eng::Analytics& analytics, ServerRequests& server,
         const Settings& settings, FacebookSession& facebook, LtvListeners listeners)
    : saver_(saver),
      timers_(timers),
      analytics_(analytics),
      server_(server),
      settings_(settings),
      facebook_(facebook),
      listeners_(std::move(listeners)) {
    std::optional<eng::Json> loaded = saver_.load(kDocument);
    data_ = loaded && loaded->is_object() ? *loaded : eng::Json::object();
    for (const char* field : kCounters)
        if (!eng::getInt(data_, field, 0, kMaxWhole)) data_[field] = 0;
    // custom1 is optional and may be negative; a bad value is removed rather than zeroed, which
    // also keeps it out of the report.
    if (data_.contains("custom1") && !eng::getInt(data_, "custom1", -kMaxWhole, kMaxWhole))
        data_.erase("custom1");

    add("numSessions", 1);
    save();
    startupReport_ = timers_.performWithDelay(kStartupReportDelayMs,
                                              [this](int) { uploadLatestDataToServer(); });
}

Ltv::~Ltv() {
    // The timer's callback holds this object, so it must not fire after destruction.
    timers_.cancel(startupReport_);
}

int64_t Ltv::counter(const char* field) const {
    return eng::getInt(data_, field, -kMaxWhole, kMaxWhole).value_or(0);
}

// Counters saturate instead of wrapping: a report with a wrapped total would be worse than none.
void Ltv::add(const char* field, int64_t n) {
    // Both terms lie within 2^53 - 1 of zero, so the sum cannot overflow 64 bits before it is
    // clamped.
    int64_t sum = counter(field) + n;
    data_[field] = std::max(-kMaxWhole, std::min(kMaxWhole, sum));
}

void Ltv::save() {
    saver_.save(data_, kDocument);
}

void Ltv::recordAdView() {
    add("numAdsViewed", 1);
    save();
    uploadLatestDataToServer();
    analytics_.designEvent("AdView");
    listeners_.adEvent("AdView", "");
}

void Ltv::recordAdClick() {
    add("numAdsClicked", 1);
    save();
    uploadLatestDataToServer();
    analytics_.designEvent("AdClick");
    listeners_.adEvent("AdClick", "0.021");
}

void Ltv::setNumGamesPlayed(int64_t n) {
    // Replaces the count instead of adding to it, because the caller passes a total.
    data_["gamesPlayed"] = std::max<int64_t>(0, std::min(kMaxWhole, n));
    save();
}

void Ltv::addToCustom(int64_t n) {
    // Clamping n first keeps the addition in add() within range.
    add("custom1", std::max(-kMaxWhole, std::min(kMaxWhole, n)));
    save();
}

std::string Ltv::generateParamsString() const {
    std::string text;
    for (const char* field : kCounters)
        text += std::string("&") + field + "=" + std::to_string(counter(field));
    if (data_.contains("custom1")) text += "&custom1=" + std::to_string(counter("custom1"));
    return text;
}

bool Ltv::uploadLatestDataToServer() {
    if (settings_.getInternetLatency() > kMaxLatencyForReportsMs) return false;
    std::string body = "Command=Games_ReportLTV&game=" + kAppId + generateParamsString();
    body += facebook_.generateFbParams();
    body += "&" + server_.getParametersForServer();
    // The callback captures nothing, so it may run after this object is gone. A failed report is
    // only logged; the counters stay saved for the next one.
    server_.postCommand(body, [](const eng::HttpResponse& response) {
        if (response.isError) eng::consoleLine("ltv: report failed: " + response.error);
    });
    listeners_.reported();
    return true;
}

}  // namespace game
