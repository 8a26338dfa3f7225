// The remote settings: every number and switch the maker tunes after release, with built-in
// defaults, the game's own defaults, the values the server sent last time, and the server's answer
// at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/http.hpp"
#include "engine/json.hpp"
#include "engine/timer.hpp"
#include "setup/config.hpp"
#include "state/adverts.hpp"
#include "state/server_requests.hpp"
#include "toolkit/toast.hpp"

namespace eng {
class Alert;
class Engine;
}  // namespace eng

namespace game {

class Log;
class Saver;

// Options of callServer: the text of the waiting toast, and the toast's style.
struct CallServerOptions {
    std::string initMsg = "Initializing...";
    ToastOptions style;
};

class Settings {
  public:
    static constexpr double kTimeoutMs = 3500;
    static constexpr double kNoLatency = 9999999;

    // The engine for its timers, the network, the clock, analytics and the phone services.
    // lifetimeParams gives the lifetime-value fields the settings request carries (that module
    // reads the settings' latency, so it comes after them). startServices: the reward and
    // attribution services' start, after a successful call.
    Settings(eng::Engine& engine, eng::Alert& alert, Saver& saver, Toast& toast, Log& log,
             ServerRequests& server, const Config& config,
             std::function<std::string()> lifetimeParams, std::function<void()> startServices);
    // Cancels what it still waits for.
    ~Settings();

    // The settings table. Values come from the server as they are, except that the keys that move
    // coins (rewards, coin packs, prices) take only whole numbers from 0 (1 for a pack) to 1000000
    // and keep their default otherwise. Read t through the typed readers below: a missing value,
    // one of the wrong type, or one outside that range counts as absent and the table's default
    // applies (with one console line per key for a bad value); the given fallback is used only
    // for a key the table has no default for (the game's own come 1 ms after load).
    eng::Json t;
    // "settings.txt": call counters and the server's last values.
    eng::Json savedData;

    int getInt(const std::string& key, int fallback) const;
    int64_t getInt64(const std::string& key, int64_t fallback) const;
    double getNumber(const std::string& key, double fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    // The raw value, or null when the key is missing.
    const eng::Json& get(const std::string& key) const;

    // Asks the game server for its settings. done runs exactly once: when the answer has been
    // handled, the request failed, or kTimeoutMs passed without an answer.
    void callServer(std::function<void()> done, CallServerOptions options = {});

    // The rotation the answer starts; the App hands it over once the rotation is made.
    void setAdverts(Adverts& adverts) { adverts_ = &adverts; }

    // Milliseconds the successful settings call took, or kNoLatency while there was none.
    double getInternetLatency() const { return latencyMs_; }

    // The counters of the saved document, read with checks.
    int64_t numServerCalls() const;
    int64_t lastTimeShowedDialog() const;
    int64_t noDialogStreak() const;
    // What every request to the game server reads of the settings.
    SettingsFacts facts() const;

    // The generic defaults, before the game's own are added.
    static eng::Json builtInDefaults();

  private:
    eng::Engine& engine_;
    eng::Alert& alert_;
    Saver& saver_;
    Toast& toast_;
    Log& log_;
    ServerRequests& server_;
    const Config& config_;
    std::function<std::string()> lifetimeParams_;
    Adverts* adverts_ = nullptr;
    std::function<void()> startServices_;
    // The table's defaults as they stand: the built-in ones, then the game's own.
    eng::Json defaults_;
    // Keys whose bad value has been reported, so that a key read every frame says so once.
    mutable std::set<std::string> reported_;
    eng::TimerHandle appDefaultsTimer_;
    bool appDefaultsApplied_ = false;
    eng::TimerHandle timeoutTimer_;
    eng::TimerHandle gameAnalyticsTimer_;
    eng::HttpId request_;
    std::function<void()> done_;
    double startMs_ = 0;
    bool succeeded_ = false;
    double latencyMs_ = kNoLatency;

    // The value of key in t when check takes it, else the table's default when check takes that,
    // else fallback. wants() says what check takes, for the console line.
    template <typename T, typename Check, typename Wants>
    T read(const std::string& key, T fallback, Check check, Wants wants) const;
    // getInt and getInt64 within [min, max], narrowed to the key's coin range if it has one.
    int64_t readWhole(const std::string& key, int64_t fallback, int64_t min, int64_t max) const;
    // False, with the console line, for a coin key whose value is not a whole number in its range.
    bool acceptable(const std::string& key, const eng::Json& value) const;
    void reportIgnored(const std::string& key, const std::string& wants) const;
    void applyAppDefaults();
    void overrideDefaultsWithSaved();
    void onAnswer(int status, const std::string& body);
    void overrideSavedWithServerValues(const eng::Json& answer);
    void reportDoneAndSave(std::optional<int> status, const eng::Json* answer);
    void startAnalytics();
    bool showDialogIfAny(const eng::Json* answer);
    void sendAppTrailersNotice();
    void incrementCounter(const char* field);
};

}  // namespace game
