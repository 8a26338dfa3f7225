// The toolkit and the saved state a feature stands on (saver, toasts, popups, server requests, the
// language, settings, value tracking, progress), built as the App builds them but without a
// feature, a screen or the entry sequence: the state's own tests and those of one feature or menu
// build on these. Value tracking reads a recording social session; what the App hands the settings,
// value tracking and progress to tell the services above them is recorded here, and the coin
// notices are the game's toasts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "engine/alert.hpp"
#include "engine/engine.hpp"
#include "state/bsi.hpp"
#include "state/language.hpp"
#include "state/ltv.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "state/score_report.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "state/smart_file_loader.hpp"
#include "support/engine_doubles.hpp"
#include "support/social_doubles.hpp"
#include "support/stage_input.hpp"
#include "support/stage_lookup.hpp"
#include "support/toolkit_modules.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"

namespace testing_support {

// In the App's load order, so that each is made after what it takes.
struct StateModules {
    StateModules(eng::Engine& engine, game::FacebookSession& session)
        : e(engine), session(session) {}

    eng::Engine& e;
    game::FacebookSession& session;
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
    game::SmartFileLoader smartFileLoader{e, kit.toast, server};
    game::Language language{saver, smartFileLoader, kit.log, kit.config};
    // When the reward and attribution services would have been started, by the engine's clock.
    std::vector<double> servicesStartedAt;
    game::Settings settings{e,
                            alert,
                            saver,
                            kit.toast,
                            kit.log,
                            server,
                            kit.config,
                            [this] { return ltv.generateParamsString(); },
                            [this] { servicesStartedAt.push_back(e.getTimer()); }};
    // What value tracking told the services above it: the advert events ("AdClick 0.021") and how
    // many reports went out.
    std::vector<std::string> adEventsHeard;
    int reportsHeard = 0;
    game::Ltv ltv{saver,
                  e.timers(),
                  e.analytics(),
                  server,
                  settings,
                  session,
                  {[this](const std::string& event, const std::string& value) {
                       adEventsHeard.push_back(event + " " + value);
                   },
                   [this] { ++reportsHeard; }}};
    game::ScoreReport scoreReport{server, settings, kit.toast, kit.popups};
    game::Gamedata gamedata;
    game::Progress progress{saver,       e.clock(),  gamedata,   ltv,
                            scoreReport, kit.random, kit.report, coinNotices()};

    std::shared_ptr<game::Pack> pack(int index) { return gamedata.packs.at(size_t(index - 1)); }

  private:
    // The coin toasts as the game shows them.
    game::CoinNotices coinNotices() {
        auto toastIn = [this](eng::Color color, double ms, const std::string& text) {
            game::ToastOptions style;
            style.textColor = color;
            style.time = ms;
            kit.toast.show(text, style);
        };
        return {[toastIn] { toastIn(game::colors::kRed, 2000, "Coin limit reached"); },
                [toastIn](int64_t coins) {
                    toastIn(game::colors::kGreen, 3000,
                            "You received " + std::to_string(coins) + " coins");
                }};
    }
};

// A headless engine with the modules above, the settings' defaults in place; stop() and start()
// again are a restart of the game on the same documents folder.
class StateFixture : public ::testing::Test, public EngineDoubles {
  protected:
    // The session value tracking reads.
    RecordingSession socialSession;
    std::unique_ptr<StateModules> modules;
    // The wall clock of the next start, when a test pins it.
    std::optional<double> wallAtStart;

    StateFixture() { start(); }
    // For a fixture whose tests make the first start themselves (on another device, with the
    // network's answers scripted before the modules' first request).
    struct FirstStartByTest {};
    explicit StateFixture(FirstStartByTest) {}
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
        loadModules(options);
        if (modules) advance(20);  // the settings' defaults come 1 ms after load
    }
    void restart() { start(); }
    // The run up to the modules' load, no time passed; prepare runs on the new engine before the
    // modules are made (the network's answers).
    void loadModules(const eng::EngineOptions& options,
                     const std::function<void(eng::Engine&)>& prepare = {}) {
        stop();
        std::string error;
        engine_ = eng::Engine::create(options, &error);
        ASSERT_TRUE(engine_) << error;
        if (wallAtStart) engine_->clock().setWallSeconds(*wallAtStart);
        if (prepare) prepare(*engine_);
        modules = std::make_unique<StateModules>(*engine_, socialSession);
    }
    // What a test built on the modules, dropped before them.
    virtual void dropModules() {}

    eng::Engine& engine() { return *engine_; }
    double now() { return engine_->getTimer(); }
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
