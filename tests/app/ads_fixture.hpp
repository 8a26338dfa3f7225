// The whole game on a phone with the ad networks' clients as recording doubles (or the sandbox's),
// the wall clock pinned, and a settings answer that switches the rotation on as each test needs:
// for the courses where the rotation meets the screens and the house offers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ads/ads.hpp"
#include "rewards/offers.hpp"
#include "state/ltv.hpp"
#include "state/settings.hpp"
#include "support/ad_doubles.hpp"
#include "support/headless_app.hpp"
#include "support/stage_lookup.hpp"

class AdsFixture : public ::testing::Test, public testing_support::HeadlessApp {
  protected:
    static constexpr double kStartWall = 1700000000;

    eng::DeviceProfile profile = testing_support::phone("Android", "9");
    eng::Json answer = testing_support::everyNetworksIdentity();
    double answerDelayMs = 0;
    // More answers of the network, by a part of their address.
    std::vector<std::pair<std::string, eng::FakeHttp::Answer>> answers;

    // Starts the game with the answer, up to its arrival (and the title screen).
    void launch(game::AppOptions o) {
        o.engine.profile = profile;
        o.engine.launchApps = false;
        create(std::move(o));
        if (!app) return;
        engine().clock().setWallSeconds(kStartWall);
        http->answer("Command=Games_GetSettings2", {answerDelayMs, 200, eng::dumpJson(answer)});
        for (const auto& [part, given] : answers) http->answer(part, given);
        app->main();
        advance(std::max(answerDelayMs, 3500.0) + 100);
    }
    void launch() {
        recordingAdNetworks = true;
        launch(options());
    }

    game::Ads& ads() { return *app->ads; }
    eng::RecordingAdNetwork& client(eng::AdNetworkKind kind) { return *adClients.at(kind); }
    int64_t counter(const char* field) { return app->ltv->data()[field].get<int64_t>(); }
    // Past the first seconds of the session, in which no interstitial shows (the title screen's
    // at start-up among them).
    void pastSessionStart() {
        laterBy(app->settings->getInt("ads_min_seconds_into_session_before_interstitial", 0));
    }
    std::optional<eng::ObjectInfo> find(const std::string& name) {
        return testing_support::findShown(engine(), name);
    }
    bool showsText(const std::string& text) { return testing_support::textShown(engine(), text); }
    bool tap(const std::string& name) { return testing_support::tapShown(engine(), name); }
    // Moves the wall clock on without running frames.
    void laterBy(double seconds) {
        engine().clock().setWallSeconds(engine().clock().wallSecondsExact() + seconds);
    }
};
