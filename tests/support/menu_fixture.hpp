// The whole game on a headless engine in a fresh documents folder, started through the entry
// sequence with no network (the settings request times out), with helpers to find objects by
// their automation names and to touch them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app.hpp"
#include "engine/fake_http.hpp"
#include "engine/recording_audio.hpp"
#include "startup/command_line.hpp"
#include "support/temp_dir.hpp"

class MenuFixture : public ::testing::Test {
  protected:
    testing_support::TempDir dir;
    eng::FakeHttp* http = nullptr;
    std::unique_ptr<game::App> app;
    // The wall clock of the next start, when a test pins it.
    std::optional<double> wallAtStart;

    // A new App on the same documents folder, run up to the title screen.
    void start(std::vector<std::string> args = {}) {
        app.reset();
        game::AppOptions options;
        options.launch = game::parseCommandLine(args).options;
        eng::EngineOptions& o = options.engine;
        o.headless = true;
        o.headlessScale = 1;
        o.resourceDir = GLIMMERLO_RESOURCE_DIR;
        o.documentsDir = dir.sub("documents");
        o.temporaryDir = dir.sub("tmp");
        o.http = [this](const eng::Clock& clock) {
            auto fake = std::make_unique<eng::FakeHttp>(clock);
            fake->setOffline(true);
            http = fake.get();
            return fake;
        };
        o.audio = [](const eng::Clock& clock) {
            return std::make_unique<eng::RecordingAudio>(clock);
        };
        std::string error;
        app = game::App::create(options, &error);
        ASSERT_TRUE(app) << error;
        if (wallAtStart) engine().clock().setWallSeconds(*wallAtStart);
        app->main();
        advance(3600);
    }

    eng::Engine& engine() { return app->engine(); }
    void advance(double ms) { engine().advance(ms); }
    std::string scene() { return engine().scenes().getSceneName("current"); }

    // The visible object of that name, topmost first.
    std::optional<eng::ObjectInfo> find(const std::string& name) {
        auto all = engine().stage().describeVisible();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->name == name) return *it;
        return std::nullopt;
    }
    // Any visible text with this content.
    bool showsText(const std::string& text) {
        for (const auto& o : engine().stage().describeVisible())
            if (o.text == text && o.alpha > 0) return true;
        return false;
    }

    bool touch(eng::TouchPhase phase, float x, float y, float x0, float y0) {
        eng::TouchEvent e;
        e.phase = phase;
        e.x = x;
        e.y = y;
        e.xStart = x0;
        e.yStart = y0;
        return engine().stage().dispatchTouch(e);
    }
    // A tap of 100 ms at the centre of the named object; false when it is not shown.
    bool tap(const std::string& name) {
        auto o = find(name);
        if (!o) {
            ADD_FAILURE() << "nothing named '" << name << "' is shown";
            return false;
        }
        float x = o->x + o->width / 2, y = o->y + o->height / 2;
        touch(eng::TouchPhase::Began, x, y, x, y);
        advance(100);
        touch(eng::TouchPhase::Ended, x, y, x, y);
        advance(50);
        return true;
    }
    void key(const char* name, eng::KeyEvent::Phase phase) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::Key;
        e.key = {name, phase};
        engine().inject(e);
        advance(20);
    }
    void back() {
        key("back", eng::KeyEvent::Phase::Down);
        key("back", eng::KeyEvent::Phase::Up);
    }
};
