// The state layer's modules built as the game builds them, in its load order, on a headless engine
// with the doubles: the toolkit below them, a social session nobody is logged into and no ad
// rotation above them. start() again is a restart on the same documents folder.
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
#include "support/toolkit_modules.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/toast.hpp"

struct StateModules {
    explicit StateModules(eng::Engine& engine) : e(engine) {}

    eng::Engine& e;
    game::Saver saver{e.storage()};
    game::Bsi bsi{saver, e.clock()};
    testing_support::ToolkitModules kit{e, saver};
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
    testing_support::RecordingSession session = loggedOut();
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
    static testing_support::RecordingSession loggedOut() {
        testing_support::RecordingSession s;
        s.loggedIn = false;
        s.userId.reset();
        return s;
    }
    // The coin toasts as the game shows them.
    game::CoinNotices coinNotices() {
        auto toastIn = [this](eng::Color color, double ms, const std::string& text) {
            game::ToastOptions style;
            style.textColor = color;
            style.time = ms;
            kit.toast.show(text, style);
        };
        return {[toastIn] { toastIn(game::colors::red, 2000, "Coin limit reached"); },
                [toastIn](int64_t coins) {
                    toastIn(game::colors::green, 3000,
                            "You received " + std::to_string(coins) + " coins");
                }};
    }
};

class StateFixture : public ::testing::Test, public testing_support::EngineDoubles {
  protected:
    StateFixture() = default;
    ~StateFixture() override { stop(); }

    // A new engine and modules on the same documents folder. prepare runs on the engine before
    // the modules are made (a pinned wall clock, the network's answers).
    void start(const std::function<void(eng::Engine&)>& prepare = {},
               eng::EngineOptions options = {}) {
        stop();
        if (!options.headless) options = engineOptions();
        std::string error;
        engine_ = eng::Engine::create(options, &error);
        ASSERT_TRUE(engine_) << error;
        if (prepare) prepare(*engine_);
        modules = std::make_unique<StateModules>(*engine_);
    }

    eng::Engine& engine() { return *engine_; }
    double now() { return engine_->getTimer(); }
    void advance(double ms) { engine_->advance(ms); }

    std::unique_ptr<StateModules> modules;

  private:
    void stop() {
        modules.reset();
        engine_.reset();
    }
    std::unique_ptr<eng::Engine> engine_;
};
