/*
 * Builds the platform's parts in dependency order and drives them one frame at a time. build()
 * hands later parts references to earlier ones, and create() returns nothing if it fails. step()
 * advances the clock, passes window and injected events through handle(), then updates the
 * network, timers, transitions and scenes before drawing. quit() sets a flag and sends the exit
 * event once; stopping is up to the loop that calls step(), as advance() does.
 */
#include "engine/engine.hpp"

#include "engine/console.hpp"
#include "engine/keyring_credentials.hpp"
#include "engine/recording_audio.hpp"
#include "engine/sdl/audio_sdl.hpp"
#include "engine/web_facebook.hpp"

namespace eng {

namespace {
const char* const kDeviceIdFile = "device_id.txt";
}

Engine::Engine(bool headless)
    : headless_(headless), clock_(headless ? Clock::Mode::kVirtual : Clock::Mode::kReal) {}

Engine::~Engine() {
    // Scenes go first: their views and handlers may refer to everything else.
    scenes_.reset();
}

std::unique_ptr<Engine> Engine::create(const EngineOptions& options, std::string* error) {
    std::unique_ptr<Engine> engine(new Engine(options.headless));
    // build() writes its message through the pointer unchecked, so a caller that passes null gets
    // a throwaway string.
    std::string ignored;
    if (!engine->build(options, error ? error : &ignored)) return nullptr;
    return engine;
}

std::string Engine::deviceId() {
    std::string id = storage_->read(Area::kDocuments, kDeviceIdFile).value_or("");
    // The file is written with a trailing newline, which has to go before the identifier is
    // checked.
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' '))
        id.pop_back();
    if (validDeviceId(id)) return id;
    id = newDeviceId();
    // If the write fails the new identifier still serves this run, but the next run will make
    // another.
    if (!storage_->write(Area::kDocuments, kDeviceIdFile, id + "\n"))
        consoleLine("engine: cannot keep the device identifier: " + storage_->lastError());
    return id;
}

bool Engine::build(const EngineOptions& options, std::string* error) {
    // Storage has to exist before the device is chosen, because deviceId() reads and writes
    // through it, and before windowPlace is called.
    storage_ =
        options.storage
            ? options.storage(options.resourceDir, options.documentsDir, options.temporaryDir)
            : std::make_unique<Storage>(options.resourceDir, options.documentsDir,
                                        options.temporaryDir);
    // A whole profile wins and skips deviceId(), so no identifier file is touched. Otherwise an
    // empty device asks hostDevice(), and if that is empty too the desktop profile is used.
    if (options.profile) {
        device_ = *options.profile;
    } else if (const std::string device = options.device.empty() ? hostDevice() : options.device;
               device.empty()) {
        device_ = desktopProfile(deviceId());
    } else {
        auto preset = presetProfile(device, deviceId(), error);
        if (!preset) return false;
        device_ = *preset;
    }

    drawsEveryFrame_ = options.drawEveryFrame;
    // A headless run skips drawing unless one of the two options asks for it; drawEveryFrame
    // implies drawing.
    drawsFrames_ = !options.headless || options.drawFrames || drawsEveryFrame_;
    VideoOptions vo;
    vo.headless = options.headless;
    vo.headlessScale = options.headlessScale;
    vo.headlessWidth = options.headlessWidth;
    vo.headlessHeight = options.headlessHeight;
    vo.resourceDir = options.resourceDir;
    vo.documentsDir = options.documentsDir;
    vo.temporaryDir = options.temporaryDir;
    vo.title = options.title;
    if (!options.headless && options.windowPlace) vo.place = options.windowPlace(*storage_);
    video_ = Video::create(vo, error);
    if (!video_) return false;

    stage_ = std::make_unique<Stage>();
    timers_ = std::make_unique<Timers>(clock_);
    // The callback looks stage_ up through this at each call, so the engine must stay at one
    // address, which the deleted copy operations ensure.
    transitions_ = std::make_unique<Transitions>(
        clock_, [this](const DisplayObject& obj) { return stage_->contains(obj); });
    scenes_ = std::make_unique<SceneManager>(stage_->scenes(), clock_);

    std::unique_ptr<AudioSink> sink = options.audio ? options.audio(clock_) : nullptr;
    if (!sink) {
        std::string why;
        sink = createSdlAudio(options.headless, &why);
        if (!sink) {
            // Missing sound does not stop the engine: the reason goes to the console and a
            // recording sink takes the place of the real one, so audio_ is set either way.
            consoleLine("engine: " + why + "; sounds are off");
            sink = std::make_unique<RecordingAudio>(clock_);
        }
    }
    audio_ = std::make_unique<Audio>(std::move(sink), options.resourceDir);
    http_ = options.http ? options.http(clock_) : nullptr;
    if (!http_) http_ = createHttp();
    // The log keeps company with storage, clock and HTTP made above, and the five sandbox services
    // below are all built on it.
    analyticsLog_ = std::make_unique<AnalyticsLog>(*storage_, clock_, *http_);
    analyticsLog_->setUploadAddress(options.analyticsAddress);
    analytics_ = std::make_unique<DesktopAnalytics>(*analyticsLog_);
    reward_ = std::make_unique<DesktopRewardService>(*analyticsLog_);
    push_ = std::make_unique<DesktopPushService>(*analyticsLog_);
    attribution_ = std::make_unique<DesktopAttributionService>(*analyticsLog_);
    offerWall_ = std::make_unique<DesktopOfferWallService>(*analyticsLog_);
    services_ = std::make_unique<Services>(*storage_, clock_, *analytics_,
                                           options.launchApps.value_or(!options.headless));
    facebook_ = options.facebookConnector
                    ? options.facebookConnector(*http_, *services_, clock_)
                    : std::make_unique<WebFacebook>(options.facebook, *http_, *services_, clock_);
    // A run in a window keeps secrets in the desktop keyring when one answers; headless runs
    // (tests, automation) and desktops without one use the file store.
    if (!options.headless)
        credentials_ = createKeyringCredentials(createFileCredentials(*storage_));
    if (!credentials_) credentials_ = createFileCredentials(*storage_);
    gameNetwork_ = options.gameNetwork ? options.gameNetwork(*timers_) : nullptr;
    if (!gameNetwork_) gameNetwork_ = std::make_unique<SandboxGameNetwork>(*timers_);
    return true;
}

ListenerId Engine::addFrameListener(std::function<void(const FrameEvent&)> fn) {
    return frameListeners_.add(std::move(fn));
}
bool Engine::removeFrameListener(ListenerId id) {
    return frameListeners_.remove(id);
}
ListenerId Engine::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
    return keyListeners_.add(std::move(fn));
}
bool Engine::removeKeyListener(ListenerId id) {
    return keyListeners_.remove(id);
}
ListenerId Engine::addAppListener(std::function<void(AppEvent)> fn) {
    return appListeners_.add(std::move(fn));
}
bool Engine::removeAppListener(ListenerId id) {
    return appListeners_.remove(id);
}

void Engine::inject(const InputEvent& event) {
    injected_.push_back(event);
}

TouchEvent Engine::withStart(TouchEvent touch) {
    // Both points are set on the way down, so the first event reports itself as start and
    // previous. Down at (10,20), then moves to (14,20) and (15,20): the start stays (10,20), while
    // the previous point is (10,20), then (14,20).
    if (touch.phase == TouchPhase::kBegan) touchStart_ = touchLast_ = Point{touch.x, touch.y};
    if (touchStart_) {
        touch.xStart = touchStart_->x;
        touch.yStart = touchStart_->y;
    }
    // A touch seen without its beginning has no last point and uses its own position; its start
    // fields stay as they came.
    const Point previous = touchLast_.value_or(Point{touch.x, touch.y});
    touch.xPrevious = previous.x;
    touch.yPrevious = previous.y;
    touchLast_ = Point{touch.x, touch.y};
    // Cleared only after the event has been stamped, so the last event of a touch still carries
    // its start and previous points.
    if (touch.phase == TouchPhase::kEnded || touch.phase == TouchPhase::kCancelled) {
        touchStart_.reset();
        touchLast_.reset();
    }
    return touch;
}

void Engine::handle(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::kTouch:
            stage_->dispatchTouch(withStart(event.touch));
            break;
        case InputEvent::Type::kKey:
            // The game's back key waits until the advert is closed (the sandbox's ignores keys).
            if (!stage_->advertShowing()) keyListeners_.callUntilConsumed(event.key);
            break;
        case InputEvent::Type::kWheel:
            stage_->dispatchWheel(event.wheel);
            break;
        case InputEvent::Type::kSuspend:
            appListeners_.callAll(AppEvent::kSuspend);
            break;
        case InputEvent::Type::kResume:
            appListeners_.callAll(AppEvent::kResume);
            break;
        case InputEvent::Type::kQuit:
            // The exit listeners run right here in the input phase, and the rest of the frame
            // still follows.
            quit();
            break;
    }
}

void Engine::step() {
    // The clock moves first, so everything later in the frame sees the same new virtual time.
    const double delta = clock_.tick(kFrameMs);
    ++frame_;
    if (!started_) {
        // Set before the listeners run: sendExit() does nothing until it is true, so a start
        // listener that quits still gets its exit event.
        started_ = true;
        appListeners_.callAll(AppEvent::kStart);
    }
    services_->update();  // the phone's side: notifications that came due

    std::vector<InputEvent> events;
    video_->pollEvents(events);
    // Events injected by these handlers wait for the next frame.
    std::vector<InputEvent> injected;
    // Swapping empties the queue before any handler runs, so an inject() from a handler cannot
    // grow the list being walked.
    injected.swap(injected_);
    events.insert(events.end(), injected.begin(), injected.end());
    for (const InputEvent& event : events) handle(event);

    // The virtual clock does not outrun a real network: while a request is out, a frame takes
    // at least its own length of real time unless the answer comes sooner.
    if (clock_.mode() == Clock::Mode::kVirtual && http_->inFlight() > 0)
        http_->waitForAnswer(kFrameMs);
    http_->poll();
    facebook_->update();  // the loopback answer of a log-in or dialog, and the connector's events
    timers_->update();
    transitions_->update();
    scenes_->update();
    frameListeners_.callAll(FrameEvent{clock_.nowMs(), delta, frame_});
    analyticsLog_->update();
    // Off-screen frames nobody looks at are drawn only when a screenshot asks for one.
    if (drawsFrames_) draw();

    // Asked after drawing, so the frame in which the exit was requested is completed first.
    if (services_->exitRequested()) quit();
}

void Engine::draw() {
    // Coming back, the window says it lost its picture, so nothing is missed.
    if (video_->hidden()) return;
    // Both asked every frame: the record must follow the tree, the window's loss be taken.
    const bool changed = drawn_.changed(stage_->root());
    const bool lost = video_->takePictureLost();
    // An unchanged picture is skipped unless the window lost it or every frame was asked for.
    if (!changed && !lost && !drawsEveryFrame_) return;
    video_->render(*stage_);
    ++framesDrawn_;
}

void Engine::advance(double ms) {
    // Repeated additions of 1000/60 can land a hair below the target. The 1e-6 margin keeps 3500
    // ms at 210 frames instead of adding one more; quitting ends the loop early.
    const double end = clock_.nowMs() + ms;
    while (clock_.nowMs() + 1e-6 < end && !quitting_) step();
}

void Engine::quit() {
    if (quitting_) return;
    // Set before the exit event goes out, so a listener that calls quit() again returns at once.
    quitting_ = true;
    sendExit();
}

void Engine::sendExit() {
    // An engine that never ran a frame sent no start event, so it sends no exit event either.
    if (exitSent_ || !started_) return;
    exitSent_ = true;
    appListeners_.callAll(AppEvent::kExit);
    flushAnalytics();
}

// Another network phase, as a frame's: the game is still whole while the answers come in.
void Engine::flushAnalytics() {
    constexpr double kLongestWaitMs = 500;
    analyticsLog_->flush();
    const auto start = std::chrono::steady_clock::now();
    // Real time is measured because the virtual clock stands still here. The 500 ms are shared by
    // all answers: if the first takes 200, the next wait is given at most 300. With nothing in
    // flight the loop is skipped.
    for (double waited = 0; analyticsLog_->inFlight() > 0 && waited < kLongestWaitMs;) {
        http_->waitForAnswer(kLongestWaitMs - waited);
        http_->poll();
        waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    }
}

bool Engine::screenshot(const std::string& pngPath, std::string* error) {
    // Renders whether or not frames are being drawn, and leaves framesDrawn_ and the change record
    // alone.
    video_->render(*stage_);
    return video_->saveScreenshot(pngPath, error);
}

}  // namespace eng
