/*
 * A frame listener writes the time between frames into a ring, and a repeating timer turns the
 * ring's mean into a frames-per-second reading. Readings feed the extremes, the alerts and the
 * readout, and their average is saved when the measurement stops. Starting and stopping both go
 * through endTiming, so one listener and one set of timers run at a time.
 */
#include "toolkit/frame_rate.hpp"

#include <cmath>
#include <cstdio>
#include <numeric>

#include "engine/engine.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/documents.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/log.hpp"

namespace game {

namespace {
// Up to 14 significant digits without trailing zeros: 59.5 prints as "59.5", where std::to_string
// would give "59.500000".
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}
}  // namespace

FrameRate::FrameRate(eng::Engine& engine, Documents& documents, Log& log,
                     const ScreenMetrics& screen)
    : engine_(engine), documents_(documents), log_(log), screen_(screen), window_(kFps / 3) {
    // A missing record, one that isn't an object, or a field out of range falls back to the "never
    // measured" values, so both fields exist from here on.
    savedData = documents_.loadDocument("fr.txt").value_or(eng::Json::object());
    if (!savedData.is_object()) savedData = eng::Json::object();
    if (!eng::getDouble(savedData, "frameRate", -1, 1e6)) savedData["frameRate"] = -1;
    if (!eng::getInt(savedData, "whenLastMeasured", 0, INT64_MAX))
        savedData["whenLastMeasured"] = 0;
}

FrameRate::~FrameRate() {
    endTiming();
}

// Checks the ranges again because savedData is public and may have been changed since it was
// loaded.
std::pair<double, int64_t> FrameRate::getLastMeasuredFrameRate() const {
    return {eng::getDouble(savedData, "frameRate", -1, 1e6).value_or(-1),
            eng::getInt(savedData, "whenLastMeasured", 0, INT64_MAX).value_or(0)};
}

void FrameRate::measureFrameRate(double durationMs, bool showOnScreen,
                                 std::function<void()> onComplete, std::function<void()> onAlert,
                                 std::optional<double> alertThreshold) {
    // Restarting drops a running measurement: its average isn't saved and its onComplete isn't
    // called.
    endTiming();
    alerts_ = 0;
    ring_.assign(window_, 0);
    readings_.clear();
    frames_ = 0;
    lowest_ = kNoLowest;
    highest_ = kNoHighest;
    show_ = showOnScreen;
    onComplete_ = std::move(onComplete);
    onAlert_ = std::move(onAlert);
    threshold_ = alertThreshold;
    // Set before the listener is added, so that the first interval starts here and not at the last
    // frame of an earlier measurement.
    lastFrameMs_ = engine_.getTimer();
    frameListener_ = engine_.addFrameListener([this](const eng::FrameEvent&) { frame(); });
    readingTimer_ = engine_.timers().performWithDelay(
        kReadingMs, [this](int) { reading(); }, 0);
    if (durationMs > 0)
        durationTimer_ =
            engine_.timers().performWithDelay(durationMs, [this](int) { stopMeasuring(); });
}

void FrameRate::frame() {
    double now = engine_.getTimer();
    // The remainder makes the newest interval overwrite the oldest once the ring is full.
    ring_[frames_ % window_] = now - lastFrameMs_;
    lastFrameMs_ = now;
    ++frames_;
}

void FrameRate::reading() {
    double mean = std::accumulate(ring_.begin(), ring_.end(), 0.0) / static_cast<double>(window_);
    // With no time recorded in the ring there is no rate, and the division below would be by zero.
    if (mean <= 0) return;
    // A mean interval of 20 ms gives 1000 / 20 = 50 frames per second.
    double fps = 1000 / mean;
    int rounded = static_cast<int>(std::lround(fps));
    // The extremes wait for kFps * 10 frames, about ten seconds at full rate, which keeps the
    // uneven start out of them.
    if (frames_ > static_cast<uint64_t>(kFps) * 10) {
        lowest_ = std::min(lowest_, rounded);
        highest_ = std::max(highest_, rounded);
    }
    readings_.push_back(fps);
    // The first reading can't alert, since the ring may still be partly filled with its starting
    // zeros.
    if (readings_.size() > 1 && threshold_ && fps < *threshold_) {
        ++alerts_;
        if (show_) log_.show("Alert framerate = " + std::to_string(rounded));
        if (onAlert_) onAlert_();
    }
    if (show_) showReadout(rounded);
}

// Until the extremes count, a reading of 50 shows as " - /50/ -"; later it may show as "42/50/60".
// The text object is made on first use and reused until endTiming removes it.
void FrameRate::showReadout(int rounded) {
    std::string text = lowest_ == kNoLowest
                           ? " - /" + std::to_string(rounded) + "/ -"
                           : std::to_string(lowest_) + "/" + std::to_string(rounded) + "/" +
                                 std::to_string(highest_);
    if (!readout_) {
        eng::TextStyle style;
        style.font = Fonts::fontFile(Fonts::kPlain);
        style.size = 10;
        readout_ = engine_.video().newText(style, text);
        readout_->color = colors::kGray;
        readout_->name = "frame_rate";
        readout_->anchorX = readout_->anchorY = 1;
        readout_->x = static_cast<float>(screen_.screenRight - 3);
        readout_->y = static_cast<float>(screen_.screenBottom - 2);
        engine_.stage().overlay().insert(readout_);
    }
    readout_->setText(text);
    readout_->toFront();
}

// Also runs before the first measurement and from the destructor. The listener and timers capture
// this, so they must be gone before the object is.
void FrameRate::endTiming() {
    if (frameListener_) engine_.removeFrameListener(frameListener_);
    frameListener_ = 0;
    engine_.timers().cancel(readingTimer_);
    engine_.timers().cancel(durationTimer_);
    if (readout_) readout_->removeSelf();
    readout_.reset();
}

void FrameRate::stopMeasuring() {
    // Covers a call with nothing measured, and a second call, since frames_ goes back to 0 below.
    if (frames_ == 0) return;
    endTiming();
    // Stopped before the first reading there is no figure to keep: the last one stays.
    if (!readings_.empty()) storeAverage();
    // The copy and the reset come before the call because the callback may start a new
    // measurement, which replaces onComplete_ and fills these fields afresh. alerts_ is left
    // alone, so the count can still be read afterwards.
    auto done = onComplete_;
    ring_.assign(window_, 0);
    readings_.clear();
    frames_ = 0;
    if (done) done();
}

// Needs at least one reading, or it would divide by zero. It averages the readings themselves: 50
// and 30 give 40.
void FrameRate::storeAverage() {
    double average = std::accumulate(readings_.begin(), readings_.end(), 0.0) /
                     static_cast<double>(readings_.size());
    savedData["frameRate"] = average;
    savedData["whenLastMeasured"] = engine_.clock().wallSeconds();
    documents_.saveDocument(savedData, "fr.txt");
    if (show_) log_.show("Avg framerate = " + numberText(average));
}

}  // namespace game
