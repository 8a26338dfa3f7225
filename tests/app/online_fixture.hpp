// The game on an Android phone, started through its entry sequence on a pinned wall clock, with
// the network's answers scripted before the first request; restarts keep the documents folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/advance_until.hpp"
#include "support/android_phone.hpp"
#include "support/headless_app.hpp"

class OnlineFixture : public ::testing::Test, public testing_support::HeadlessApp {
  protected:
    static constexpr double kStartWall = testing_support::kStartWall;
    static constexpr double kFrameMs = eng::Engine::kFrameMs;

    eng::DeviceProfile profile = testing_support::androidPhone();

    // Makes the App and its engine; script runs before the entry sequence, so answers queued
    // there meet the first requests. The wall clock starts at wallSeconds.
    void launch(double wallSeconds = kStartWall,
                const std::function<void(eng::FakeHttp&)>& script = {}) {
        game::AppOptions o = options();
        o.launch.headless = true;
        o.engine.profile = profile;
        o.engine.launchApps = false;
        create(std::move(o));
        if (!app) return;
        app->engine().clock().setWallSeconds(wallSeconds);
        if (script) script(*http);
        app->main();
    }

    // Advances frame by frame until pred holds; the time at which it first did, or -1.
    double advanceUntil(const std::function<bool()>& pred, double limitMs) {
        return testing_support::advanceUntil(engine(), pred, limitMs);
    }

    std::vector<eng::FakeHttp::Sent> sentTo(const std::string& part) { return http->sentTo(part); }
};
