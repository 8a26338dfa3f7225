// The toolkit and the saved state a feature stands on (saver, toasts, popups, settings, value
// tracking, progress), built as the App builds them but without a feature, a screen or the entry
// sequence: tests of one feature build it on these. The social session is a recording double.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "content/gamedata.hpp"
#include "engine/alert.hpp"
#include "state/bsi.hpp"
#include "state/ltv.hpp"
#include "state/progress.hpp"
#include "state/saver.hpp"
#include "state/score_report.hpp"
#include "state/server_requests.hpp"
#include "state/settings.hpp"
#include "support/module_fixture.hpp"
#include "support/social_doubles.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/log.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/pulses.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/state_report.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/utils.hpp"
#include "toolkit/widgets.hpp"

namespace testing_support {

// In the App's load order, so that each is made after what it takes.
struct StateModules {
    StateModules(eng::Engine& e, const game::Config& config, const game::ScreenMetrics& screen,
                 game::RandomSource& random, game::FacebookSession& session,
                 const std::function<void()>& startServices)
        : alert(e.stage(), e.video()),
          fonts(config.platform.name),
          log(e.video(), e.stage(), e.transitions(), fonts, config, screen),
          saver(e.storage()),
          bsi(saver, e.clock()),
          sounds(e.audio(), e.clock(), e.timers(), e.transitions(), e.services(), saver, random,
                 config),
          toast(report, e.video(), e.stage(), e.timers(), e.transitions(), fonts, sounds, skin,
                config, screen),
          utils(e, random, screen),
          pulses(e.transitions()),
          buttons(e.video(), e.stage(), e.timers(), e.clock(), fonts, sounds, skin, screen),
          widgets(e, sounds, fonts),
          popups(report, e.video(), e.stage(), buttons, fonts, skin, screen),
          server(e.http(), hosts, config, bsi, log, advertisingId,
                 [this] { return settings.facts(); }),
          settings(
              e, alert, saver, toast, log, server, config,
              [this] { return ltv.generateParamsString(); }, startServices),
          ltv(saver, e.timers(), e.analytics(), server, settings, session,
              {[](const std::string&, const std::string&) {}, [] {}}),
          scoreReport(server, settings, toast, popups),
          progress(saver, e.clock(), gamedata, ltv, scoreReport, random, report,
                   {[] {}, [](int64_t) {}}) {}

    game::StateReport report;
    game::Skin skin = game::makeSkin();
    game::ServerHosts hosts = game::defaultServerHosts();
    std::optional<game::AdvertisingId> advertisingId;
    game::Gamedata gamedata;
    eng::Alert alert;
    game::Fonts fonts;
    game::Log log;
    game::Saver saver;
    game::Bsi bsi;
    game::Sounds sounds;
    game::Toast toast;
    game::Utils utils;
    game::Pulses pulses;
    game::Buttons buttons;
    game::Widgets widgets;
    game::Popups popups;
    game::ServerRequests server;
    game::Settings settings;
    game::Ltv ltv;
    game::ScoreReport scoreReport;
    game::Progress progress;

    // What automation's "state" would report of these modules.
    eng::Json state() const {
        eng::Json s = eng::Json::object();
        report.fill(s);
        return s;
    }
};

// A headless engine with the modules above, the settings' defaults in place.
class StateFixture : public ModuleFixture {
  protected:
    // The session value tracking reads.
    RecordingSession socialSession;
    // The reward and attribution services' start, after a settings answer.
    std::function<void()> startServices = [] {};
    std::unique_ptr<StateModules> modules;
    // The wall clock of the next start, when a test pins it.
    std::optional<double> wallAtStart;

    StateFixture() { build(); }
    ~StateFixture() override { modules.reset(); }

    // The game's end: whatever a test built on the modules (dropModules), the modules, then the
    // engine. Between stop and start a test may change the documents as another program would.
    void stop() {
        dropModules();
        modules.reset();
        scope_.reset();
        engine_.reset();
    }
    // Another run on the same documents folder, as after a restart of the game (on another
    // device when the options say so).
    void start() { start(engineOptions()); }
    void start(const eng::EngineOptions& options) {
        std::string error;
        engine_ = eng::Engine::create(options, &error);
        if (!engine_) throw std::runtime_error("no engine: " + error);
        if (wallAtStart) engine_->clock().setWallSeconds(*wallAtStart);
        config = game::configure(engine_->device());
        eng::WindowMetrics metrics = engine_->video().metrics();
        screen = game::setScreenGlobals(metrics.originX, metrics.originY, config);
        build();
    }
    void restart() {
        stop();
        start();
    }
    virtual void dropModules() {}

    StateModules& m() { return *modules; }
    std::string scene() { return engine().scenes().getSceneName("current"); }
    eng::Alert& alert() { return modules->alert; }
    game::Settings& settings() { return modules->settings; }

    // The visible object of that name (or the button with those words), topmost first.
    std::optional<eng::ObjectInfo> find(const std::string& name) {
        auto all = engine().stage().describeVisible();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->name == name || (it->kind == "button" && it->text == name)) return *it;
        return std::nullopt;
    }
    // Any visible text with this content.
    bool showsText(const std::string& text) {
        for (const auto& o : engine().stage().describeVisible())
            if (o.text == text && o.alpha > 0) return true;
        return false;
    }
    // Straight to the stage, as the engine's input phase would deliver it: a touch at (x, y) of a
    // finger put down at (x0, y0).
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
    // A tap of 100 ms at the centre of the named object; false when it is not shown.
    bool tap(const std::string& name) {
        auto o = find(name);
        if (!o) {
            ADD_FAILURE() << "nothing named '" << name << "' is shown";
            return false;
        }
        float x = o->x + o->width / 2, y = o->y + o->height / 2;
        touch(eng::TouchPhase::Began, x, y);
        advance(100);
        touch(eng::TouchPhase::Ended, x, y);
        advance(50);
        return true;
    }

  private:
    void build() {
        modules = std::make_unique<StateModules>(*engine_, config, screen, random, socialSession,
                                                 [this] { startServices(); });
        advance(20);  // the settings' defaults come 1 ms after load
    }
};

}  // namespace testing_support
