// The platform the game stands on, in one object: the clock, the window and the display tree,
// timers, transitions, scenes, audio, HTTP, storage, the device's facts and the phone services.
//
// One frame, always in this order: input events, network completions, timers, transitions (and
// scene effects), per-frame listeners, draw. Nothing else runs the game's code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics.hpp"
#include "engine/analytics_log.hpp"
#include "engine/attribution_service.hpp"
#include "engine/audio.hpp"
#include "engine/clock.hpp"
#include "engine/credentials.hpp"
#include "engine/device.hpp"
#include "engine/facebook.hpp"
#include "engine/frame_record.hpp"
#include "engine/game_network.hpp"
#include "engine/http.hpp"
#include "engine/input.hpp"
#include "engine/listeners.hpp"
#include "engine/offer_wall_service.hpp"
#include "engine/push_service.hpp"
#include "engine/reward_service.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "engine/stage.hpp"
#include "engine/storage.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "engine/video.hpp"

namespace eng {

struct EngineOptions {
    bool headless = false;  // off-screen drawing, silent audio, the virtual clock
    float headlessScale = 2;
    int headlessWidth = 0, headlessHeight = 0;
    std::string title = "Glimmerlo";
    std::string resourceDir, documentsDir, temporaryDir;
    // "" for the platform's own facts (this desktop, or the browser the game runs in), or a preset
    // such as "android,model=SM-G900F" (see presetProfile).
    std::string device;
    std::optional<DeviceProfile> profile;  // a whole profile, for tests; wins over `device`
    // Start the browser and mail program for real; by default only with a window.
    std::optional<bool> launchApps;
    // Headless frames are drawn only for screenshots; this draws them as a window's are, for
    // tests that count what is drawn.
    bool drawFrames = false;
    // Every frame drawn, changed or not (headless too), so the cost of drawing can be measured
    // from outside.
    bool drawEveryFrame = false;
    // Doubles for tests, made on the engine's clock; empty takes the real ones (curl, SDL_mixer).
    std::function<std::unique_ptr<Http>(const Clock&)> http;
    std::function<std::unique_ptr<AudioSink>(const Clock&)> audio;
    // The social service: where it lives, and a double for tests (empty: the web connector).
    FacebookAddresses facebook;
    std::function<std::unique_ptr<Facebook>(Http&, Services&, const Clock&)> facebookConnector;
    // A game network double for tests; empty takes the sandbox.
    std::function<std::unique_ptr<GameNetwork>(Timers&)> gameNetwork;
    // Where the window opens, read from the documents once storage is up; empty or absent: a
    // centred window that fits.
    std::function<std::optional<WindowPlace>(Storage&)> windowPlace;
    // Where the started services' analytics events are posted as well; empty: only the log.
    std::string analyticsAddress;
    // A storage double for tests, given the three folders; empty takes the real one.
    std::function<std::unique_ptr<Storage>(
        const std::string& resources, const std::string& documents, const std::string& temporary)>
        storage;
};

enum class AppEvent { kStart, kSuspend, kResume, kExit };

struct FrameEvent {
    double timeMs = 0;   // the clock at this frame
    double deltaMs = 0;  // since the last frame
    uint64_t frame = 0;  // from 1
};

class Engine {
  public:
    static constexpr double kFrameMs = 1000.0 / 60;
    // While the window is hidden, the longest wait for an event between frames.
    static constexpr double kHiddenWaitMs = 250;

    // Null, with a plain message, when there is no display (and not headless) or the options are
    // wrong (an unknown device preset).
    static std::unique_ptr<Engine> create(const EngineOptions& options, std::string* error);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    double getTimer() const { return clock_.nowMs(); }
    Video& video() { return *video_; }
    Stage& stage() { return *stage_; }
    Timers& timers() { return *timers_; }
    Transitions& transitions() { return *transitions_; }
    SceneManager& scenes() { return *scenes_; }
    Audio& audio() { return *audio_; }
    Http& http() { return *http_; }
    Storage& storage() { return *storage_; }
    Services& services() { return *services_; }
    // The outside services of the phone, played by the desktop's sandboxes, and the log where
    // they write what they were told.
    Analytics& analytics() { return *analytics_; }
    RewardService& rewardService() { return *reward_; }
    PushService& pushService() { return *push_; }
    AttributionService& attribution() { return *attribution_; }
    OfferWallService& offerWall() { return *offerWall_; }
    AnalyticsLog& analyticsLog() { return *analyticsLog_; }
    // Pushes handed to the game as the push service would deliver them.
    DesktopPushService& pushSandbox() { return *push_; }
    Facebook& facebook() { return *facebook_; }
    Credentials& credentials() { return *credentials_; }
    GameNetwork& gameNetwork() { return *gameNetwork_; }
    const DeviceProfile& device() const { return device_; }
    bool headless() const { return headless_; }

    ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn);
    bool removeFrameListener(ListenerId id);
    // Tried newest first until one returns true (consumed).
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn);
    bool removeKeyListener(ListenerId id);
    ListenerId addAppListener(std::function<void(AppEvent)> fn);
    bool removeAppListener(ListenerId id);

    // Handled in the input phase of the next frame, after the window's own events.
    void inject(const InputEvent& event);

    // One frame.
    void step();
    // Whole frames until the clock has moved by ms (headless: 3500 ms is exactly 210 frames). On
    // the virtual clock a frame waits for a real network up to its own length.
    void advance(double ms);
    // Frames at 60 per second until quit; returns the exit status.
    int run();
    // Ends run() after this frame; the exit event goes out once.
    void quit();
    bool quitting() const { return quitting_; }
    uint64_t frameCount() const { return frame_; }
    // Frames drawn: only those whose picture differs from the one before, or that the window lost,
    // and none while the window is hidden.
    uint64_t framesDrawn() const { return framesDrawn_; }

    // Draws the current frame and saves it as a PNG.
    bool screenshot(const std::string& pngPath, std::string* error);

  private:
    Engine(bool headless);

    bool headless_;
    bool drawsFrames_ = false;
    bool drawsEveryFrame_ = false;
    FrameRecord drawn_;
    uint64_t framesDrawn_ = 0;
    Clock clock_;
    std::unique_ptr<Storage> storage_;
    DeviceProfile device_;
    std::unique_ptr<Video> video_;
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Transitions> transitions_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<AnalyticsLog> analyticsLog_;
    std::unique_ptr<DesktopAnalytics> analytics_;
    std::unique_ptr<DesktopRewardService> reward_;
    std::unique_ptr<DesktopPushService> push_;
    std::unique_ptr<DesktopAttributionService> attribution_;
    std::unique_ptr<DesktopOfferWallService> offerWall_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Facebook> facebook_;
    std::unique_ptr<Credentials> credentials_;
    std::unique_ptr<GameNetwork> gameNetwork_;

    ListenerList<void(const FrameEvent&)> frameListeners_;
    ListenerList<bool(const KeyEvent&)> keyListeners_;
    ListenerList<void(AppEvent)> appListeners_;
    std::vector<InputEvent> injected_;
    uint64_t frame_ = 0;
    bool started_ = false;
    bool quitting_ = false;
    bool exitSent_ = false;
    // Where the finger now down came down, whether the window or a script moves it.
    std::optional<Point> touchStart_;
    std::optional<Point> touchLast_;  // and where it was at its last event

    bool build(const EngineOptions& options, std::string* error);
    std::string deviceId();
    void handle(const InputEvent& event);
    // Stamps where the touch began and where it last was.
    TouchEvent withStart(TouchEvent touch);
    void sendExit();
    // The analytics still waiting go out as the game ends, with a short wait for their answers.
    void flushAnalytics();
    void draw();
};

}  // namespace eng
