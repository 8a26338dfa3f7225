// The toolkit's modules built as the game builds them, in its load order, on an engine the test
// made, with nothing of the game above them; and a fixture that starts them on a headless engine
// and starts them again on the same documents folder, as a restart of the game would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/json.hpp"
#include "setup/config.hpp"
#include "setup/screen.hpp"
#include "support/engine_doubles.hpp"
#include "support/stage_input.hpp"
#include "support/stored_documents.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/frame_rate.hpp"
#include "toolkit/log.hpp"
#include "toolkit/particles.hpp"
#include "toolkit/pex.hpp"
#include "toolkit/popups.hpp"
#include "toolkit/random_source.hpp"
#include "toolkit/scroller.hpp"
#include "toolkit/skin.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/state_report.hpp"
#include "toolkit/text_effects.hpp"
#include "toolkit/toast.hpp"
#include "toolkit/widgets.hpp"

namespace testing_support {

struct ToolkitModules {
    // The documents store: the saver in the game, plain files by default here.
    ToolkitModules(eng::Engine& engine, game::Documents& documents)
        : e(engine), documents(documents) {}

    eng::Engine& e;
    game::Documents& documents;
    game::Config config = game::configure(e.device());
    game::ScreenMetrics screen =
        game::setScreenGlobals(e.video().metrics().originX, e.video().metrics().originY, config);
    game::Skin skin = game::makeSkin();
    game::RandomSource random{EngineDoubles::kSeed};
    game::StateReport report;
    game::Fonts fonts{config.platform.name};
    game::Log log{e.video(), e.stage(), e.transitions(), fonts, config, screen};
    game::Sounds sounds{e.audio(),    e.clock(), e.timers(), e.transitions(),
                        e.services(), documents, random,     config};
    game::Toast toast{report, e.video(), e.stage(), e.timers(), e.transitions(),
                      fonts,  sounds,    skin,      config,     screen};
    game::TextEffects textEffects{e.video(), e.timers(), fonts, sounds};
    game::Buttons buttons{e.video(), e.stage(), e.timers(), e.clock(), fonts, sounds, skin, screen};
    game::Widgets widgets{e, sounds, fonts};
    game::FrameRate frameRate{e, documents, log, screen};
    game::Pex pex{e.storage()};
    game::Particles particles{e, pex, random};
    game::Popups popups{report, e.video(), e.stage(), buttons, fonts, skin, screen};
    game::Scroller scroller{e.transitions(), e.clock(), screen};

    // What automation's "state" reports of these modules.
    eng::Json state() {
        eng::Json state = eng::Json::object();
        state["scene"] = e.scenes().getSceneName("current");
        report.fill(state);
        return state;
    }
};

class ToolkitFixture : public ::testing::Test, public EngineDoubles {
  protected:
    ToolkitFixture() { start(); }
    // The scenes go before the modules they use, the modules before the engine.
    ~ToolkitFixture() override { stop(); }

    // A new engine and modules on the same documents folder; device as the engine takes it
    // ("android,model=SM-V700"), empty for this desktop.
    void start(const std::string& device = "") {
        stop();
        eng::EngineOptions o = engineOptions();
        o.device = device;
        std::string error;
        engine_ = eng::Engine::create(o, &error);
        ASSERT_TRUE(engine_) << error;
        documents_ = std::make_unique<StoredDocuments>(engine_->storage());
        kit = std::make_unique<ToolkitModules>(*engine_, *documents_);
    }

    eng::Engine& engine() { return *engine_; }
    void advance(double ms) { engine_->advance(ms); }
    void frame() { engine_->step(); }
    bool touch(eng::TouchPhase phase, float x, float y, float x0, float y0) {
        return touchStage(*engine_, phase, x, y, x0, y0);
    }
    bool touch(eng::TouchPhase phase, float x, float y) { return touch(phase, x, y, x, y); }

    std::unique_ptr<ToolkitModules> kit;

  private:
    void stop() {
        if (engine_) engine_->scenes().clear();
        kit.reset();
        documents_.reset();
        engine_.reset();
    }

    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<StoredDocuments> documents_;
};

}  // namespace testing_support
