// A whole App on a headless engine in a fresh documents folder, with a recording audio sink and
// the scripted network: what the suites' fixtures build on, each adding how it starts the game.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app.hpp"
#include "engine/fake_http.hpp"
#include "engine/recording_audio.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

class HeadlessApp {
  public:
    TempDir dir;
    std::unique_ptr<game::App> app;
    // The doubles of the App made last.
    eng::FakeHttp* http = nullptr;
    eng::RecordingAudio* audio = nullptr;

    // Headless at one pixel a unit, on this folder, with the doubles above.
    game::AppOptions options() {
        game::AppOptions options;
        eng::EngineOptions& o = options.engine;
        o.headless = true;
        o.headlessScale = 1;
        o.resourceDir = GLIMMERLO_RESOURCE_DIR;
        o.documentsDir = dir.sub("documents");
        o.temporaryDir = dir.sub("tmp");
        o.http = [this](const eng::Clock& clock) {
            auto fake = std::make_unique<eng::FakeHttp>(clock);
            http = fake.get();
            return fake;
        };
        o.audio = [this](const eng::Clock& clock) {
            auto recording = std::make_unique<eng::RecordingAudio>(clock);
            audio = recording.get();
            return recording;
        };
        return options;
    }

    // Drops the App there is and makes another on the same folder, as a restart of the game
    // would; the test fails when it cannot start.
    void create(game::AppOptions options) {
        app.reset();
        http = nullptr;
        audio = nullptr;
        std::string error;
        app = game::App::create(std::move(options), &error);
        ASSERT_TRUE(app) << error;
    }

    eng::Engine& engine() { return app->engine(); }
    double now() { return engine().getTimer(); }
    void advance(double ms) { engine().advance(ms); }
    void frame() { engine().step(); }
    std::string scene() { return engine().scenes().getSceneName("current"); }

    // Straight to the stage, as the engine's input phase would deliver it.
    bool touch(eng::TouchPhase phase, float x, float y, float x0, float y0) {
        eng::TouchEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.xStart = x0;
        e.yStart = y0;
        return engine().stage().dispatchTouch(e);
    }
    bool touch(eng::TouchPhase phase, float x, float y) { return touch(phase, x, y, x, y); }

    // Into the engine's input queue, for the next frame to deliver.
    void injectTouch(eng::TouchPhase phase, float x, float y) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::Touch;
        e.touch.phase = phase;
        e.touch.x = x;
        e.touch.y = y;
        engine().inject(e);
    }
    void injectKey(const std::string& name, eng::KeyEvent::Phase phase) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::Key;
        e.key = {name, phase};
        engine().inject(e);
    }
};

}  // namespace testing_support
