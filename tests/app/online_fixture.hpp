// The game on an Android phone, started through its entry sequence on a pinned wall clock, with
// the network's answers scripted before the first request; restarts keep the documents folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/bsi.hpp"
#include "state/language.hpp"
#include "state/ltv.hpp"
#include "state/saver.hpp"
#include "state/settings.hpp"
#include "state/smart_file_loader.hpp"
#include "support/headless_app.hpp"
#include "toolkit/toast.hpp"

class OnlineFixture : public ::testing::Test, public testing_support::HeadlessApp {
  protected:
    static constexpr double kStartWall = 1700000000;  // a Tuesday in November 2023
    static constexpr double kFrameMs = eng::Engine::kFrameMs;

    eng::DeviceProfile profile = androidPhone();
    std::string resourceDir = GLIMMERLO_RESOURCE_DIR;

    static eng::DeviceProfile androidPhone() {
        eng::DeviceProfile p;
        p.platformName = "Android";
        p.platformVersion = "4.4.2";
        p.model = "SM-G900F";
        p.country = "US";
        p.language = "en";
        p.uuid = "0f8e3c2a-1b2d-4c5e-9f60-7a8b9c0d1e2f";
        p.widthInches = 2.5;
        p.heightInches = 4.4;
        return p;
    }

    // Makes the App and its engine; script runs before the entry sequence, so answers queued
    // there meet the first requests. The wall clock starts at wallSeconds.
    void launch(double wallSeconds = kStartWall,
                const std::function<void(eng::FakeHttp&)>& script = {}) {
        game::AppOptions o = options();
        o.launch.headless = true;
        o.engine.resourceDir = resourceDir;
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
        for (double end = now() + limitMs; now() < end;) {
            engine().step();
            if (pred()) return now();
        }
        return -1;
    }

    // A document as the game would find it, written through the store.
    void saveDocument(const std::string& name, const eng::Json& record) {
        eng::Storage storage(resourceDir, dir.sub("documents"), dir.sub("tmp"));
        game::Saver(storage).save(record, name);
    }
    std::optional<eng::Json> loadDocument(const std::string& name) {
        eng::Storage storage(resourceDir, dir.sub("documents"), dir.sub("tmp"));
        return game::Saver(storage).load(name);
    }

    std::vector<eng::FakeHttp::Sent> sentTo(const std::string& part) { return http->sentTo(part); }
};
