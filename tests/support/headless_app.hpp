// A whole App on a headless engine in a fresh documents folder, with a recording audio sink and
// the scripted network: what the suites' fixtures build on, each adding how it starts the game.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app.hpp"
#include "engine/recording_ad_network.hpp"
#include "support/ad_doubles.hpp"
#include "support/engine_doubles.hpp"
#include "support/input_events.hpp"
#include "support/stage_input.hpp"
#include "support/toast_color.hpp"
#include "toolkit/toast.hpp"

namespace testing_support {

class HeadlessApp : public EngineDoubles {
  public:
    std::unique_ptr<game::App> app;

    // The ad networks' clients as recording doubles, as on a phone, when a test sets this; the
    // doubles of the App made last.
    bool recordingAdNetworks = false;
    std::map<eng::AdNetworkKind, eng::RecordingAdNetwork*> adClients;

    game::AppOptions options() {
        game::AppOptions options;
        options.launch.seed = kSeed;
        options.engine = engineOptions();
        if (recordingAdNetworks)
            options.adNetworks = [this](eng::Engine&) { return recordingNetworks(); };
        return options;
    }

    // Drops the App there is and makes another on the same folder, as a restart of the game
    // would; the test fails when it cannot start.
    void create(game::AppOptions options) {
        app.reset();
        http = nullptr;
        audio = nullptr;
        facebook = nullptr;
        std::string error;
        app = game::App::create(std::move(options), &error);
        ASSERT_TRUE(app) << error;
    }

    std::unique_ptr<eng::AdNetworks> recordingNetworks() {
        return makeRecordingAdNetworks(adClients);
    }

    eng::Engine& engine() { return app->engine(); }
    double now() { return engine().getTimer(); }
    void advance(double ms) { engine().advance(ms); }
    void frame() { engine().step(); }
    std::string scene() { return engine().scenes().getSceneName("current"); }

    // Straight to the stage, as the engine's input phase would deliver it.
    bool touch(eng::TouchPhase phase, float x, float y, float x0, float y0) {
        return touchStage(engine(), phase, x, y, x0, y0);
    }
    bool touch(eng::TouchPhase phase, float x, float y) { return touch(phase, x, y, x, y); }

    // Into the engine's input queue, for the next frame to deliver.
    void injectTouch(eng::TouchPhase phase, float x, float y) {
        testing_support::injectTouch(engine(), phase, x, y);
    }
    void injectKey(const std::string& name, eng::KeyEvent::Phase phase) {
        testing_support::injectKey(engine(), name, phase);
    }

    // The colour of the toast's words, when a toast is up.
    std::optional<eng::Color> toastColor() const {
        return testing_support::toastColor(*app->toast);
    }
};

}  // namespace testing_support
