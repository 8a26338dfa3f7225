// A headless engine on the doubles with the start-up values (configuration, screen metrics, the
// seeded random source) and no game: tests of one module build just that module on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/display.hpp"
#include "engine/engine.hpp"
#include "engine/scope.hpp"
#include "setup/config.hpp"
#include "setup/screen.hpp"
#include "support/engine_doubles.hpp"
#include "toolkit/random_source.hpp"

namespace testing_support {

class ModuleFixture : public ::testing::Test, public EngineDoubles {
  protected:
    // Made here rather than in SetUp, so that a test's own members can be built on the engine.
    ModuleFixture() {
        std::string error;
        engine_ = eng::Engine::create(engineOptions(), &error);
        if (!engine_) throw std::runtime_error("no engine: " + error);
        config = game::configure(engine_->device());
        eng::WindowMetrics m = engine_->video().metrics();
        screen = game::setScreenGlobals(m.originX, m.originY, config);
    }

    eng::Engine& engine() { return *engine_; }
    void advance(double ms) { engine_->advance(ms); }
    void frame() { engine_->step(); }

    // The scope a screen would hand over.
    eng::Scope& scope() {
        if (!scope_) scope_.emplace(*engine_);
        return *scope_;
    }
    // A 40 by 40 box on the stage at (100, 200).
    std::shared_ptr<eng::Rect> box() {
        auto r = std::make_shared<eng::Rect>(40, 40);
        r->x = 100;
        r->y = 200;
        engine_->stage().scenes().insert(r);
        return r;
    }

    // In this order, so that the scope goes before the engine.
    std::unique_ptr<eng::Engine> engine_;
    std::optional<eng::Scope> scope_;
    game::Config config;
    game::ScreenMetrics screen;
    game::RandomSource random{kSeed};
};

}  // namespace testing_support
