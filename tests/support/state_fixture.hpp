// The toolkit and the saved state a feature stands on (saver, toasts, popups, settings, value
// tracking, progress), built as the App builds them but without a feature, a screen or the entry
// sequence: tests of one feature or menu build it on these. Value tracking reads a recording
// social session; what the App hands value tracking and progress to tell the services above them
// goes nowhere here.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/gamedata.hpp"
#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "state/bsi.hpp"
#include "state/ltv.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "state/score_report.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "support/engine_doubles.hpp"
#include "support/social_doubles.hpp"
#include "support/stage_input.hpp"
#include "support/stage_lookup.hpp"
#include "support/toolkit_modules.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/utils.hpp"

namespace testing_support {

// In the App's load order, so that each is made after what it takes.
struct StateModules {
    // startServices: the reward and attribution services' start, after a settings answer.
    StateModules(eng::Engine& engine, game::FacebookSession& session,
                 std::function<void()> startServices)
        : e(engine), session(session), startServices(std::move(startServices)) {}

    eng::Engine& e;
    game::FacebookSession& session;
    std::function<void()> startServices;
    game::Saver saver{e.storage()};
    game::Bsi bsi{saver, e.clock()};
    ToolkitModules kit{e, saver};
    game::Utils utils{e, kit.random, kit.screen};
    game::Pulses pulses{e.transitions()};
    eng::Alert alert{e.stage(), e.video()};
    game::ServerHosts hosts = game::defaultServerHosts();
    std::optional<game::AdvertisingId> advertisingId;
    game::ServerRequests server{e.http(),
                                hosts,
                                kit.config,
                                bsi,
                                kit.log,
                                advertisingId,
                                [this] { return settings.facts(); }};
    game::Settings settings{e,
                            alert,
                            saver,
                            kit.toast,
                            kit.log,
                            server,
                            kit.config,
                            [this] { return ltv.generateParamsString(); },
                            [this] { this->startServices(); }};
    game::Ltv ltv{saver,
                  e.timers(),
                  e.analytics(),
                  server,
                  settings,
                  session,
                  {[](const std::string&, const std::string&) {}, [] {}}};
    game::ScoreReport scoreReport{server, settings, kit.toast, kit.popups};
    game::Gamedata gamedata;
    game::Progress progress{saver,       e.clock(),  gamedata,   ltv,
                            scoreReport, kit.random, kit.report, {[] {}, [](int64_t) {}}};
};

// A headless engine with the modules above, the settings' defaults in place; stop() and start()
// again are a restart of the game on the same documents folder.
class StateFixture : public ::testing::Test, public EngineDoubles {
  protected:
    // The session value tracking reads.
    RecordingSession socialSession;
    // The reward and attribution services' start, after a settings answer.
    std::function<void()> startServices = [] {};
    std::unique_ptr<StateModules> modules;
    // The wall clock of the next start, when a test pins it.
    std::optional<double> wallAtStart;

    StateFixture() { start(); }
    ~StateFixture() override { stop(); }

    // The game's end: the screens, whatever a test built on the modules (dropModules), the
    // modules, then the engine. Between stop and start a test may change the documents as another
    // program would.
    void stop() {
        if (!engine_) return;
        engine_->scenes().clear();
        dropModules();
        modules.reset();
        engine_.reset();
    }
    // Another run on the same documents folder (on another device when the options say so).
    void start() { start(engineOptions()); }
    void start(const eng::EngineOptions& options) {
        stop();
        std::string error;
        engine_ = eng::Engine::create(options, &error);
        ASSERT_TRUE(engine_) << error;
        if (wallAtStart) engine_->clock().setWallSeconds(*wallAtStart);
        modules =
            std::make_unique<StateModules>(*engine_, socialSession, [this] { startServices(); });
        advance(20);  // the settings' defaults come 1 ms after load
    }
    void restart() { start(); }
    // What a test built on the modules, dropped before them.
    virtual void dropModules() {}

    eng::Engine& engine() { return *engine_; }
    void advance(double ms) { engine_->advance(ms); }
    void frame() { engine_->step(); }
    StateModules& m() { return *modules; }
    ToolkitModules& kit() { return modules->kit; }
    eng::Alert& alert() { return modules->alert; }
    game::Settings& settings() { return modules->settings; }
    std::string scene() { return engine().scenes().getSceneName("current"); }
    // What automation's "state" would report of these modules.
    eng::Json state() { return kit().state(); }

    std::optional<eng::ObjectInfo> find(const std::string& name) {
        return findShown(engine(), name);
    }
    bool showsText(const std::string& text) { return textShown(engine(), text); }
    bool touch(eng::TouchPhase phase, float x, float y, float x0, float y0) {
        return touchStage(engine(), phase, x, y, x0, y0);
    }
    bool touch(eng::TouchPhase phase, float x, float y) { return touch(phase, x, y, x, y); }
    bool tap(const std::string& name) { return tapShown(engine(), name); }

  private:
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testing_support
