// A fresh folder and the doubles an engine on it is made with: the scripted network and a
// recording audio sink.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/engine.hpp"
#include "engine/fake_http.hpp"
#include "engine/recording_audio.hpp"
#include "engine/recording_facebook.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

class EngineDoubles {
  public:
    // Every random source of the tests draws from this seed, so a failure replays.
    static constexpr uint64_t kSeed = 20240601;

    TempDir dir;
    // The doubles of the engine made last.
    eng::FakeHttp* http = nullptr;
    eng::RecordingAudio* audio = nullptr;
    eng::RecordingFacebook* facebook = nullptr;
    // Headless frames drawn as a window's are, for tests that count them.
    bool drawFrames = false;

    // Headless at one pixel a unit, the documents in this folder, with the doubles above.
    eng::EngineOptions engineOptions() {
        eng::EngineOptions o;
        o.headless = true;
        o.headlessScale = 1;
        o.resourceDir = GLIMMERLO_RESOURCE_DIR;
        o.documentsDir = dir.sub("documents");
        o.temporaryDir = dir.sub("tmp");
        o.drawFrames = drawFrames;
        o.http = [this](const eng::Clock& clock) {
            auto fake = std::make_unique<eng::FakeHttp>(clock);
            http = fake.get();
            return fake;
        };
        o.facebook.appId = "123456789012345";
        o.facebookConnector = [this](eng::Http&, eng::Services&, const eng::Clock&) {
            auto recording = std::make_unique<eng::RecordingFacebook>();
            facebook = recording.get();
            return recording;
        };
        o.audio = [this](const eng::Clock& clock) {
            auto recording = std::make_unique<eng::RecordingAudio>(clock);
            audio = recording.get();
            return recording;
        };
        return o;
    }
};

}  // namespace testing_support
