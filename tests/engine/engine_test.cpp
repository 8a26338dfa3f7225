#include "engine/engine.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/engine_doubles.hpp"

namespace {

using Log = std::vector<std::string>;

struct EngineFixture : ::testing::Test, testing_support::EngineDoubles {
    Log log;

    eng::EngineOptions options(const std::string& device = "") {
        eng::EngineOptions o = engineOptions();
        o.device = device;
        return o;
    }

    std::unique_ptr<eng::Engine> make(const std::string& device = "") {
        return makeWith(options(device));
    }
    std::unique_ptr<eng::Engine> makeWith(const eng::EngineOptions& o) {
        std::string error;
        auto engine = eng::Engine::create(o, &error);
        // This records a failure but still returns null, so each test asserts on the engine before
        // using it.
        EXPECT_NE(engine, nullptr) << error;
        return engine;
    }

    static eng::InputEvent touchAt(float x, float y, eng::TouchPhase phase) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::kTouch;
        e.touch.phase = phase;
        // The start is set to the current position, as for a finger that has just come down.
        e.touch.x = e.touch.xStart = x;
        e.touch.y = e.touch.yStart = y;
        return e;
    }
    static eng::InputEvent key(const std::string& name) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::kKey;
        e.key.name = name;
        return e;
    }
};

TEST_F(EngineFixture, OneFrameRunsInputThenNetworkThenTimersThenTransitionsThenListeners) {
    auto engine = make();
    ASSERT_TRUE(engine);
    auto button = std::make_shared<eng::Rect>(100, 100);
    button->x = 160;
    button->y = 240;
    engine->stage().scenes().insert(button);
    button->onTouch = [&](const eng::TouchEvent&) {
        log.push_back("touch");
        // All made in the input phase; each must run in its own phase of this same frame.
        http->answer("ping", {0, 200, "pong", false});
        engine->http().request({"GET", "http://server/ping", {}, ""},
                               [&](const eng::HttpResponse&) { log.push_back("network"); });
        // A delay of 0 is already due when this frame reaches its timers, while a delay of 1 ms
        // waits for the next frame.
        engine->timers().performWithDelay(0, [&](int) { log.push_back("timer"); });
        engine->timers().performWithDelay(1, [&](int) { log.push_back("timer next frame"); });
        // A transition of zero length completes in the frame that starts it.
        eng::TransitionOptions o(0);
        o.onComplete = [&] { log.push_back("transition"); };
        engine->transitions().to(button, eng::TweenProps().setAlpha(0.5f), o);
        return true;
    };
    engine->addFrameListener([&](const eng::FrameEvent&) { log.push_back("frame"); });
    // Runs the listener once without input; the log is then cleared so that it holds only the
    // touched frame.
    engine->step();  // nothing touched yet
    log.clear();

    engine->inject(touchAt(160, 240, eng::TouchPhase::kBegan));
    engine->step();
    EXPECT_EQ(log, (Log{"touch", "network", "timer", "transition", "frame"}));
    log.clear();
    engine->step();
    EXPECT_EQ(log, (Log{"timer next frame", "frame"}));
}

TEST_F(EngineFixture, AdvanceStepsWholeFramesOnTheVirtualClock) {
    auto engine = make();
    ASSERT_TRUE(engine);
    std::vector<double> deltas;
    engine->addFrameListener([&](const eng::FrameEvent& e) { deltas.push_back(e.deltaMs); });
    engine->advance(3500);
    // 3500 ms at 60 frames a second is 3.5 * 60 = 210 frames.
    EXPECT_EQ(engine->frameCount(), 210u);
    EXPECT_NEAR(engine->getTimer(), 3500, 1e-6);
    EXPECT_NEAR(deltas.front(), 1000.0 / 60, 1e-9);
    engine->advance(1);
    EXPECT_EQ(engine->frameCount(), 211u) << "part of a frame is a whole frame";
}

TEST_F(EngineFixture, EveryTouchCarriesWhereItsFingerCameDownAndLastWas) {
    auto engine = make();
    ASSERT_TRUE(engine);
    auto pad = std::make_shared<eng::Rect>(320, 480);
    // Anchored at its top left corner, the pad covers the 320 x 480 canvas from (0, 0), so every
    // touch below lands on it.
    pad->anchorX = pad->anchorY = 0;
    engine->stage().scenes().insert(pad);
    std::vector<eng::Point> starts, previous;
    pad->onTouch = [&](const eng::TouchEvent& e) {
        starts.push_back({e.xStart, e.yStart});
        previous.push_back({e.xPrevious, e.yPrevious});
        return true;
    };
    // As a script sends them: positions only.
    auto touch = [&](eng::TouchPhase phase, float x, float y) {
        eng::InputEvent e = touchAt(x, y, phase);
        // Wipes the start that touchAt filled in, so the values checked below must come from the
        // engine.
        e.touch.xStart = e.touch.yStart = 0;
        engine->inject(e);
        engine->step();
    };
    touch(eng::TouchPhase::kBegan, 100, 300);
    touch(eng::TouchPhase::kMoved, 110, 200);
    touch(eng::TouchPhase::kEnded, 120, 100);
    touch(eng::TouchPhase::kBegan, 50, 60);
    touch(eng::TouchPhase::kCancelled, 70, 80);
    ASSERT_EQ(starts.size(), 5u);
    // The first touch came down at (100, 300) and keeps that start through its move and its end.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(starts[i].y, 300) << i;
    EXPECT_EQ(starts[2].x, 100);
    EXPECT_EQ(starts[4].x, 50);
    EXPECT_EQ(starts[4].y, 60);
    // A began is its own last point; a new touch does not reach back to the one before.
    const std::vector<std::pair<float, float>> last = {
        {100, 300}, {100, 300}, {110, 200}, {50, 60}, {50, 60}};
    for (size_t i = 0; i < last.size(); ++i) {
        EXPECT_EQ(previous[i].x, last[i].first) << i;
        EXPECT_EQ(previous[i].y, last[i].second) << i;
    }
}

TEST_F(EngineFixture, AFrameIsDrawnOnlyWhenItsPictureChanges) {
    eng::EngineOptions o = options();
    // Turns on drawing in step and advance, which headless engines otherwise leave until a
    // screenshot is asked for.
    o.drawFrames = true;
    auto engine = makeWith(o);
    ASSERT_TRUE(engine);
    auto box = std::make_shared<eng::Rect>(40, 40);
    box->x = 160;
    box->y = 240;
    box->fill = {1, 0, 0, 1};
    engine->stage().scenes().insert(box);
    // The mask drops the top byte and leaves red, green and blue. A failed read gives 0, the same
    // as black, but has already been reported by the EXPECT.
    auto centre = [&] {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(engine->video().readPixels(pixels, &w, &h));
        return pixels.empty() ? 0u : pixels[(h / 2) * w + w / 2] & 0xFFFFFF;
    };

    engine->step();
    EXPECT_EQ(engine->framesDrawn(), 1u) << "the first frame is drawn";
    EXPECT_EQ(centre(), 0xFF0000u);
    engine->advance(1000);
    EXPECT_EQ(engine->framesDrawn(), 1u) << "a second of unchanged frames draws nothing";

    box->fill = {0, 0, 1, 1};
    engine->advance(500);
    EXPECT_EQ(engine->framesDrawn(), 2u) << "a change is drawn once";
    EXPECT_EQ(centre(), 0x0000FFu);

    // A transition moves the box every frame it runs, and no longer.
    engine->transitions().to(box, eng::TweenProps().setX(200), eng::TransitionOptions(100));
    engine->advance(1000);
    // Two frames were drawn before the move. 100 ms is six frames of 16.67 ms, and a seventh is
    // allowed for at the edges of the run.
    const uint64_t moving = engine->framesDrawn() - 2;
    EXPECT_GE(moving, 6u);
    EXPECT_LE(moving, 7u);

    box->removeSelf();
    engine->advance(100);
    // The two earlier frames, the moving ones, and one more for the box's removal.
    EXPECT_EQ(engine->framesDrawn(), 3 + moving);
    EXPECT_EQ(centre(), 0u);
}

// For measuring from outside: the same frames drawn whether or not they changed.
TEST_F(EngineFixture, EveryFrameIsDrawnWhenAsked) {
    eng::EngineOptions o = options();
    o.drawEveryFrame = true;
    auto engine = makeWith(o);
    ASSERT_TRUE(engine);
    engine->stage().scenes().insert(std::make_shared<eng::Rect>(40, 40));
    engine->advance(1000);
    // Nothing changes after the first frame, so drawing on change alone would have stopped at 1.
    EXPECT_EQ(engine->framesDrawn(), 60u);
    EXPECT_EQ(engine->framesDrawn(), engine->frameCount());
}

// A minimised window draws nothing, however its picture changes, and is drawn again once it is
// restored; minimising also suspends the game, restoring resumes it.
TEST_F(EngineFixture, AHiddenWindowDrawsNothing) {
    eng::EngineOptions o = options();
    o.drawFrames = true;
    auto engine = makeWith(o);
    ASSERT_TRUE(engine);
    std::vector<eng::AppEvent> events;
    engine->addAppListener([&](eng::AppEvent e) { events.push_back(e); });
    auto box = std::make_shared<eng::Rect>(40, 40);
    engine->stage().scenes().insert(box);
    engine->step();
    ASSERT_EQ(engine->framesDrawn(), 1u);
    // Goes through SDL's own queue instead of inject, so the engine's handling of window events is
    // tested too. The ASSERT leaves only this lambda, not the test.
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };

    for (Uint8 hide : {Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_HIDDEN)}) {
        SCOPED_TRACE(int(hide));
        const uint64_t before = engine->framesDrawn();
        windowEvent(hide);
        engine->step();
        EXPECT_TRUE(engine->video().hidden());
        // Relative to where the box is now, so the second round also changes the picture. The 500
        // ms move ends inside the 1000 ms advanced, all of it unseen.
        engine->transitions().to(box, eng::TweenProps().setX(box->x + 100),
                                 eng::TransitionOptions(500));
        engine->advance(1000);
        EXPECT_EQ(engine->framesDrawn(), before) << "nothing drawn while hidden";
        // Each way of hiding is undone by its own counterpart.
        windowEvent(hide == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED
                                                      : SDL_WINDOWEVENT_SHOWN);
        engine->step();
        EXPECT_FALSE(engine->video().hidden());
        // One frame catches up with everything that changed while hidden; the missed frames are
        // not replayed.
        EXPECT_EQ(engine->framesDrawn(), before + 1) << "drawn again on coming back";
    }
    // A single suspend and resume although the window went away twice: only minimising and
    // restoring count, while hiding and showing leave the game running.
    EXPECT_EQ(events, (std::vector<eng::AppEvent>{eng::AppEvent::kStart, eng::AppEvent::kSuspend,
                                                  eng::AppEvent::kResume}));
}

TEST_F(EngineFixture, KeyListenersNewestFirstUntilConsumed) {
    auto engine = make();
    ASSERT_TRUE(engine);
    // Declared ahead of the listener, which captures it by reference: the identifier is known only
    // after addKeyListener has returned.
    eng::ListenerId popup = 0;
    engine->addKeyListener([&](const eng::KeyEvent& k) {
        log.push_back("scene " + k.name);
        return true;
    });
    popup = engine->addKeyListener([&](const eng::KeyEvent&) {
        log.push_back("popup closes");
        engine->removeKeyListener(popup);  // removes itself while the keys are walked
        return true;
    });
    engine->addKeyListener([&](const eng::KeyEvent&) {
        log.push_back("watcher");
        return false;
    });
    engine->inject(key("back"));
    engine->inject(key("back"));
    engine->step();
    // The watcher, added last, hears each key first and lets it pass. The popup consumes the first
    // key and removes itself, so the second one gets through to the scene.
    EXPECT_EQ(log, (Log{"watcher", "popup closes", "watcher", "scene back"}));
}

TEST_F(EngineFixture, ApplicationEvents) {
    auto engine = make();
    ASSERT_TRUE(engine);
    std::vector<eng::AppEvent> events;
    engine->addAppListener([&](eng::AppEvent e) { events.push_back(e); });
    engine->step();
    eng::InputEvent suspend, resume, quit;
    suspend.type = eng::InputEvent::Type::kSuspend;
    resume.type = eng::InputEvent::Type::kResume;
    quit.type = eng::InputEvent::Type::kQuit;
    engine->inject(suspend);
    engine->inject(resume);
    engine->inject(quit);
    engine->advance(1000);
    // The injected quit has already ended the engine, and a second call must not send kExit again.
    engine->quit();
    EXPECT_TRUE(engine->quitting());
    EXPECT_EQ(events, (std::vector<eng::AppEvent>{eng::AppEvent::kStart, eng::AppEvent::kSuspend,
                                                  eng::AppEvent::kResume, eng::AppEvent::kExit}));
    // One step came first, and the three injected events were all handled in the second frame; a
    // full 1000 ms would have added 60.
    EXPECT_EQ(engine->frameCount(), 2u) << "advance stops once the engine quits";

    auto second = make();
    ASSERT_TRUE(second);
    second->step();
    // Only a request: the next step carries it out.
    second->services().requestExit();
    second->step();
    EXPECT_TRUE(second->quitting());
}

TEST_F(EngineFixture, RunLoopsUntilQuit) {
    auto engine = make();
    ASSERT_TRUE(engine);
    int exits = 0;
    // Counts the exits, since the comparison adds 1 or 0.
    engine->addAppListener([&](eng::AppEvent e) { exits += e == eng::AppEvent::kExit; });
    engine->addFrameListener([&](const eng::FrameEvent& e) {
        // Quitting from inside a frame lets that frame count, so run returns with the counter at
        // 3.
        if (e.frame == 3) engine->quit();
    });
    EXPECT_EQ(engine->run(), 0);
    EXPECT_EQ(engine->frameCount(), 3u);
    EXPECT_EQ(exits, 1);
}

TEST_F(EngineFixture, DeviceIdentifierIsKeptAcrossRunsAndPresetsApply) {
    std::string first;
    {
        // Scoped so that the first engine is gone before the next opens the same folder.
        auto engine = make();
        ASSERT_TRUE(engine);
        first = engine->device().uuid;
        EXPECT_TRUE(eng::validDeviceId(first));
    }
    auto again = make("android,model=SM-G900F");
    ASSERT_TRUE(again);
    // The identifier comes from the saved file even under a preset, which changes only what
    // describes the device.
    EXPECT_EQ(again->device().uuid, first);
    EXPECT_EQ(again->device().platformName, "Android");
    EXPECT_EQ(again->device().model, "SM-G900F");
    // Closed before its identifier file is overwritten below.
    again.reset();

    // A damaged file gets a new identifier; a bad preset is a plain error, not a crash.
    std::ofstream(dir.sub("documents/device_id.txt")) << "garbage";
    auto fresh = make();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->device().uuid, first);
    EXPECT_TRUE(eng::validDeviceId(fresh->device().uuid));
    fresh.reset();
    std::string error;
    EXPECT_EQ(eng::Engine::create(options("blackberry"), &error), nullptr);
    EXPECT_NE(error.find("blackberry"), std::string::npos);
}

TEST_F(EngineFixture, ScenesAudioAndDrawingComeTogether) {
    auto engine = make();
    ASSERT_TRUE(engine);
    // The smallest scene with something to see: a red rectangle over the whole canvas, centred at
    // (160, 240).
    struct Title : eng::Scene {
        void create(eng::Group& view) override {
            auto bg = std::make_shared<eng::Rect>(320, 480);
            bg->x = 160;
            bg->y = 240;
            bg->fill = {1, 0, 0, 1};
            view.insert(bg);
        }
    };
    engine->scenes().registerScene("scene_title", [] { return std::make_unique<Title>(); });
    // The fade takes 200 ms, so the 300 ms advanced next are enough to finish it.
    engine->scenes().gotoScene("scene_title", {eng::SceneOptions::Effect::kFade, 200});
    engine->advance(300);
    EXPECT_EQ(engine->scenes().getSceneName("current"), "scene_title");
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    // Headless frames are drawn when a screenshot asks for them.
    ASSERT_TRUE(engine->video().readPixels(pixels, &w, &h));
    // Not red yet, although the scene is already current: no frame has been drawn.
    EXPECT_NE(pixels[(h / 2) * w + w / 2] & 0xFFFFFF, 0xFF0000u);
    std::string error;
    // Taking the screenshot draws the frame, so the same read of the pixels afterwards finds the
    // red.
    ASSERT_TRUE(engine->screenshot(testing::TempDir() + "engine_frame.png", &error)) << error;
    ASSERT_TRUE(engine->video().readPixels(pixels, &w, &h));
    ASSERT_EQ(w, 320);
    EXPECT_EQ(pixels[(h / 2) * w + w / 2] & 0xFFFFFF, 0xFF0000u) << "the scene is drawn";

    auto click = engine->audio().loadSound("sounds/click2.mp3");
    engine->audio().play(click, 1);
    ASSERT_EQ(audio->callsOf("play").size(), 1u);
    // The recorder stamps calls with the engine's virtual time: 18 frames make 300 ms, with one
    // frame of tolerance.
    EXPECT_NEAR(audio->callsOf("play")[0].atMs, 300, 1000.0 / 60);
}

}  // namespace
