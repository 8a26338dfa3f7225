// The advert rotation on a phone, built on the settings and value tracking beneath it: the
// networks' clients as recording doubles (or the phone's sandbox clients), the house offers as a
// double, the wall clock pinned, and a settings answer that switches the rotation on as each test
// needs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads.hpp"
#include "engine/sandbox_ad_network.hpp"
#include "support/ad_doubles.hpp"
#include "support/state_fixture.hpp"

class RotationFixture : public testing_support::StateFixture {
  protected:
    static constexpr double kStartWall = 1700000000;

    eng::DeviceProfile profile = testing_support::phone("Android", "9");
    eng::Json answer = testing_support::everyNetworksIdentity();
    double answerDelayMs = 0;
    // The house offers: what showing one answers, and how often each was asked.
    bool houseOfferShows = true;
    int houseLoads = 0, houseShows = 0;

    std::unique_ptr<eng::AdNetworks> networks;
    std::map<eng::AdNetworkKind, eng::RecordingAdNetwork*> clients;
    std::unique_ptr<game::Ads> rotation;

    enum class Clients { kRecording, kDevice };

    // A fresh run on the phone: the rotation is made as the game loads it, then the settings are
    // asked for and answered, and the time for the answer passes.
    void launch(Clients kind = Clients::kRecording) {
        load(kind);
        http->answer("Command=Games_GetSettings2", {answerDelayMs, 200, eng::dumpJson(answer)});
        settings().callServer([] {});
        advance(std::max(answerDelayMs, 3500.0) + 100);
    }
    // The run up to the rotation's load, before the settings are asked for.
    void load(Clients kind = Clients::kRecording, std::optional<uint64_t> seed = kSeed) {
        wallAtStart = kStartWall;
        eng::EngineOptions o = engineOptions();
        o.profile = profile;
        o.launchApps = false;
        start(o);
        eng::Engine& e = engine();
        clients.clear();
        networks = kind == Clients::kRecording
                       ? testing_support::makeRecordingAdNetworks(clients)
                       : eng::deviceAdNetworks(e.device(), e.stage(), e.video(), e.timers());
        rotation = std::make_unique<game::Ads>(e, kit().random, seed, m().saver, kit().config,
                                               settings(), m().bsi, m().ltv,
                                               game::HouseOffers{[this] { ++houseLoads; },
                                                                 [this] {
                                                                     ++houseShows;
                                                                     return houseOfferShows;
                                                                 }},
                                               *networks);
        m().advertisingId = rotation->advertisingId();
        settings().setAdverts(*rotation);
    }
    void dropModules() override {
        rotation.reset();
        networks.reset();
    }

    game::Ads& ads() { return *rotation; }
    eng::RecordingAdNetwork& client(eng::AdNetworkKind kind) { return *clients.at(kind); }
    int64_t counter(const char* field) { return m().ltv.data()[field].get<int64_t>(); }
    // Past the first seconds of the session, in which no interstitial shows.
    void pastSessionStart() {
        laterBy(settings().getInt("ads_min_seconds_into_session_before_interstitial", 0));
    }
    // Moves the wall clock on without running frames.
    void laterBy(double seconds) {
        engine().clock().setWallSeconds(engine().clock().wallSecondsExact() + seconds);
    }
};
