// The state modules on an Android phone, on a pinned wall clock, with the network's answers
// scripted before their first request. launch() also makes the settings call the game makes at
// start-up, with an ad rotation that notes what the answer asks of it; restarts keep the documents
// folder.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/fake_http.hpp"
#include "engine/json.hpp"
#include "engine/storage.hpp"
#include "state/adverts.hpp"
#include "state/saver.hpp"
#include "support/advance_until.hpp"
#include "support/android_phone.hpp"
#include "support/state_fixture.hpp"

// What the settings answer asks of the ad rotation.
class NotedAdverts : public game::Adverts {
  public:
    explicit NotedAdverts(std::function<void(const char*)> note) : note_(std::move(note)) {}
    void initAdProviders() override { note_("initAdProviders"); }
    bool possiblyShowStartupAd(bool) override { return note_("possiblyShowStartupAd"), false; }
    bool possiblyShowInterstitial(bool) override {
        return note_("possiblyShowInterstitial"), false;
    }
    bool possiblyShowExitAd(bool) override { return note_("possiblyShowExitAd"), false; }

  private:
    std::function<void(const char*)> note_;
};

class PhoneStateFixture : public testing_support::StateFixture {
  protected:
    PhoneStateFixture() : StateFixture(FirstStartByTest{}) {}

    static constexpr double kStartWall = testing_support::kStartWall;
    static constexpr double kFrameMs = eng::Engine::kFrameMs;
    using Script = std::function<void(eng::FakeHttp&)>;

    eng::DeviceProfile profile = testing_support::androidPhone();
    std::string resourceDir = GLIMMERLO_RESOURCE_DIR;

    // What the rotation was asked this run, with the time of each call; when the settings call
    // ended (its done ran), if it has.
    std::vector<std::pair<std::string, double>> advertCalls;
    std::optional<double> settingsDoneAt;

    // The modules alone, the wall clock at wallSeconds; script runs before they are made.
    void startModules(double wallSeconds = kStartWall, const Script& script = {}) {
        eng::EngineOptions o = engineOptions();
        o.profile = profile;
        o.resourceDir = resourceDir;
        wallAtStart = wallSeconds;
        loadModules(o, [&](eng::Engine&) {
            if (script) script(*http);
        });
    }

    // The modules, then the settings call as the game's start-up makes it.
    void launch(double wallSeconds = kStartWall, const Script& script = {}) {
        startModules(wallSeconds, script);
        if (modules) callSettings();
    }
    void callSettings() {
        advertCalls.clear();
        settingsDoneAt.reset();
        modules->settings.setAdverts(adverts_);
        modules->settings.callServer([this] { settingsDoneAt = now(); });
    }

    bool advertsCalled(const std::string& what) const {
        for (auto& call : advertCalls)
            if (call.first == what) return true;
        return false;
    }

    // Advances frame by frame until pred holds; the time at which it first did, or -1.
    double advanceUntil(const std::function<bool()>& pred, double limitMs) {
        return testing_support::advanceUntil(engine(), pred, limitMs);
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

  private:
    NotedAdverts adverts_{[this](const char* what) { advertCalls.emplace_back(what, now()); }};
};
