// The remote settings: every number and switch the maker tunes after release, with built-in
// defaults, the game's own defaults, the values the server sent last time, and the server's answer
// at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/http.hpp"
#include "engine/timer.hpp"
#include "toolkit/toast.hpp"

namespace game {

class App;

// Options of callServer: the text of the waiting toast, and the toast's style.
struct CallServerOptions {
    std::string initMsg = "Initializing...";
    ToastOptions style;
};

class Settings {
  public:
    static constexpr double kTimeoutMs = 3500;
    static constexpr double kNoLatency = 9999999;

    explicit Settings(App& app);
    // Cancels what it still waits for.
    ~Settings();

    // The settings table. Values come from the server as they are, except that the keys that move
    // coins (rewards, coin packs, prices) take only whole numbers from 0 (1 for a pack) to 1000000
    // and keep their default otherwise. Read t through the typed readers below, which fall back to
    // the given default on a missing key, a wrong type or a value outside that range.
    nlohmann::json t;
    // "settings.txt": call counters and the server's last values.
    nlohmann::json savedData;

    int getInt(const std::string& key, int fallback) const;
    int64_t getInt64(const std::string& key, int64_t fallback) const;
    double getNumber(const std::string& key, double fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    // The raw value, or null when the key is missing.
    const nlohmann::json& get(const std::string& key) const;

    // Asks the game server for its settings. done runs exactly once: when the answer has been
    // handled, the request failed, or kTimeoutMs passed without an answer.
    void callServer(std::function<void()> done, CallServerOptions options = {});

    // Milliseconds the successful settings call took, or kNoLatency while there was none.
    double getInternetLatency() const { return latencyMs_; }

    // The counters of the saved document, read with checks.
    int64_t numServerCalls() const;
    int64_t lastTimeShowedDialog() const;
    int64_t noDialogStreak() const;

    // The generic defaults, before the game's own are added.
    static nlohmann::json builtInDefaults();

  private:
    App& app_;
    eng::TimerHandle appDefaultsTimer_;
    bool appDefaultsApplied_ = false;
    eng::TimerHandle timeoutTimer_;
    eng::TimerHandle gameAnalyticsTimer_;
    eng::HttpId request_;
    std::function<void()> done_;
    double startMs_ = 0;
    bool succeeded_ = false;
    double latencyMs_ = kNoLatency;

    void applyAppDefaults();
    void overrideDefaultsWithSaved();
    void onAnswer(int status, const std::string& body);
    void overrideSavedWithServerValues(const nlohmann::json& answer);
    void reportDoneAndSave(std::optional<int> status, const nlohmann::json* answer);
    void startAnalytics();
    bool showDialogIfAny(const nlohmann::json* answer);
    void sendAppTrailersNotice();
    void incrementCounter(const char* field);
};

}  // namespace game
