// A whole App on a headless engine in a fresh documents folder, with a recording audio sink, and
// helpers to advance the virtual clock and touch the screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app.hpp"
#include "engine/fake_http.hpp"
#include "engine/recording_audio.hpp"
#include "support/temp_dir.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/frame_rate.hpp"
#include "toolkit/log.hpp"
#include "toolkit/particles.hpp"
#include "toolkit/pex.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/scroller.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

class AppFixture : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    eng::RecordingAudio* audio = nullptr;
    std::unique_ptr<game::App> app;

    void SetUp() override { start(); }

    // A new App on the same documents folder: what a restart of the game sees.
    void start(const std::string& device = "") {
        app.reset();
        game::AppOptions options;
        eng::EngineOptions& o = options.engine;
        o.headless = true;
        o.headlessScale = 1;
        o.resourceDir = GLIMMERLO_RESOURCE_DIR;
        o.documentsDir = dir.sub("documents");
        o.temporaryDir = dir.sub("tmp");
        o.device = device;
        o.audio = [this](const eng::Clock& clock) {
            auto rec = std::make_unique<eng::RecordingAudio>(clock);
            audio = rec.get();
            return rec;
        };
        // The online modules ask the network as they load; here nothing answers.
        o.http = [](const eng::Clock& clock) { return std::make_unique<eng::FakeHttp>(clock); };
        std::string error;
        app = game::App::create(options, &error);
        ASSERT_TRUE(app) << error;
        // The modules and the look, without the entry sequence's screens.
        app->loadModules();
        app->skin = game::makeSkin();
    }

    eng::Engine& engine() { return app->engine(); }
    double now() { return engine().getTimer(); }
    void advance(double ms) { engine().advance(ms); }
    void frame() { engine().step(); }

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
};
