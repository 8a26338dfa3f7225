// Measures how smoothly the device draws: frame intervals over a short window, a reading three
// times a second, an optional min/current/max readout, alerts under a threshold, and the average
// of the last measurement kept in "fr.txt".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/display.hpp"
#include "engine/json.hpp"
#include "engine/listeners.hpp"
#include "engine/timer.hpp"
#include "setup/screen.hpp"

namespace eng {
class Engine;
}

namespace game {

class Documents;
class Log;

class FrameRate {
  public:
    static constexpr double kReadingMs = 333;

    // The engine for its frame listener, timers, clock and the readout on the overlay.
    FrameRate(eng::Engine& engine, Documents& documents, Log& log, const ScreenMetrics& screen);
    ~FrameRate();

    // durationMs 0 or less: until stopMeasuring.
    void measureFrameRate(double durationMs, bool showOnScreen,
                          std::function<void()> onComplete = nullptr,
                          std::function<void()> onAlert = nullptr,
                          std::optional<double> alertThreshold = std::nullopt);
    void stopMeasuring();

    // frameRate (-1 before any measurement) and whenLastMeasured (wall seconds, 0 before any).
    std::pair<double, int64_t> getLastMeasuredFrameRate() const;
    int getNumberOfAlertsSoFarThisMeasurementSession() const { return alerts_; }

    const std::vector<double>& readings() const { return readings_; }
    std::shared_ptr<eng::Text> readout() const { return readout_; }

    eng::Json savedData;  // {frameRate, whenLastMeasured}, saved as "fr.txt"

  private:
    eng::Engine& engine_;
    Documents& documents_;
    Log& log_;
    const ScreenMetrics& screen_;
    const size_t window_;
    std::vector<double> ring_;
    uint64_t frames_ = 0;
    double lastFrameMs_ = 0;
    std::vector<double> readings_;
    // The extremes start past any reading, so the first counted one replaces them.
    static constexpr int kNoLowest = 99, kNoHighest = -1;
    int lowest_ = kNoLowest, highest_ = kNoHighest;
    int alerts_ = 0;
    bool show_ = false;
    std::function<void()> onComplete_, onAlert_;
    std::optional<double> threshold_;
    eng::ListenerId frameListener_ = 0;
    eng::TimerHandle readingTimer_, durationTimer_;
    std::shared_ptr<eng::Text> readout_;

    void frame();
    void reading();
    void showReadout(int rounded);
    void endTiming();
    void storeAverage();
};

}  // namespace game
