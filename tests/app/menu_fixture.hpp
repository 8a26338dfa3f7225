// The whole game started through the entry sequence with no network (the settings request fails)
// or with a given settings answer, with helpers to find objects by their automation names and to
// touch them.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "startup/command_line.hpp"
#include "support/headless_app.hpp"

class MenuFixture : public ::testing::Test, public testing_support::HeadlessApp {
  protected:
    // The wall clock of the next start, when a test pins it.
    std::optional<double> wallAtStart;
    // The settings answer of the next start, when a test gives one; without it there is no network.
    std::optional<std::string> settingsAnswer;
    // Start the browser for real, as on a desktop with a window.
    bool launchApps = false;
    // The device preset of the next start ("android", "ios"); empty: this desktop.
    std::string device;

    // A new App on the same documents folder, run up to the title screen.
    void start(std::vector<std::string> args = {}) {
        game::AppOptions o = options();
        o.launch = game::parseCommandLine(args).options;
        if (launchApps) o.engine.launchApps = true;
        if (!device.empty()) o.engine.device = device;
        create(std::move(o));
        if (!app) return;
        if (settingsAnswer)
            http->answer("Command=Games_GetSettings2", {0, 200, *settingsAnswer});
        else
            http->setOffline(true);
        if (wallAtStart) engine().clock().setWallSeconds(*wallAtStart);
        app->main();
        advance(3600);
    }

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

    // A tap of 100 ms at the centre of the named object; false when it is not shown.
    bool tap(const std::string& name) {
        auto o = find(name);
        if (!o) {
            ADD_FAILURE() << "nothing named '" << name << "' is shown";
            return false;
        }
        float x = o->x + o->width / 2, y = o->y + o->height / 2;
        touch(eng::TouchPhase::kBegan, x, y, x, y);
        advance(100);
        touch(eng::TouchPhase::kEnded, x, y, x, y);
        advance(50);
        return true;
    }
    void key(const char* name, eng::KeyEvent::Phase phase) {
        injectKey(name, phase);
        advance(20);
    }
    void back() {
        key("back", eng::KeyEvent::Phase::kDown);
        key("back", eng::KeyEvent::Phase::kUp);
    }
};
