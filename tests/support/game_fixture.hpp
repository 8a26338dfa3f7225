// A whole game, headless, in a fresh documents folder: scripted network, recorded audio, the
// virtual clock. Tests drive it in process, as a player would, or reach into its modules.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app.hpp"
#include "content/gamedata.hpp"
#include "content/level.hpp"
#include "content/thing.hpp"
#include "engine/fake_http.hpp"
#include "engine/recording_audio.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

class GameFixture {
  public:
    GameFixture() { start(); }

    // Another run of the game on the same documents folder, as after a restart.
    void restart() {
        app.reset();
        start();
    }

    game::App& game() { return *app; }
    eng::Engine& engine() { return app->engine(); }
    eng::FakeHttp& http() { return *http_; }
    eng::RecordingAudio& audio() { return *audio_; }

    std::shared_ptr<game::Level> pack(int index) {
        return app->GAMEDATA->levels.at(size_t(index - 1));
    }

    // Files played since the call with that mark, relative to the resources ("sounds/...").
    std::vector<std::string> soundsPlayedSince(size_t mark) const {
        const std::string resources = std::string(GLIMMERLO_RESOURCE_DIR) + "/";
        std::vector<std::string> files;
        const auto& calls = audio_->calls();
        for (size_t i = mark; i < calls.size(); ++i) {
            if (calls[i].what != "play" && calls[i].what != "event") continue;
            std::string file = calls[i].sound;
            if (file.rfind(resources, 0) == 0) file.erase(0, resources.size());
            files.push_back(file);
        }
        return files;
    }
    size_t soundMark() const { return audio_->calls().size(); }

    void touch(eng::TouchPhase phase, float x, float y) {
        eng::InputEvent event;
        event.type = eng::InputEvent::Type::Touch;
        event.touch.phase = phase;
        event.touch.x = x;
        event.touch.y = y;
        engine().inject(event);
        engine().step();
    }
    void tap(float x, float y) {
        touch(eng::TouchPhase::Began, x, y);
        touch(eng::TouchPhase::Ended, x, y);
    }
    // A press and release of a key, a frame each.
    void key(const std::string& name) {
        for (auto phase : {eng::KeyEvent::Phase::Down, eng::KeyEvent::Phase::Up}) {
            eng::InputEvent event;
            event.type = eng::InputEvent::Type::Key;
            event.key.name = name;
            event.key.phase = phase;
            engine().inject(event);
            engine().step();
        }
    }

    TempDir dir;
    std::unique_ptr<game::App> app;

  private:
    eng::FakeHttp* http_ = nullptr;
    eng::RecordingAudio* audio_ = nullptr;

    void start() {
        game::AppOptions options;
        options.engine.headless = true;
        options.engine.resourceDir = GLIMMERLO_RESOURCE_DIR;
        options.engine.documentsDir = dir.sub("documents");
        options.engine.temporaryDir = dir.sub("temporary");
        options.engine.http = [this](const eng::Clock& clock) {
            auto fake = std::make_unique<eng::FakeHttp>(clock);
            http_ = fake.get();
            return fake;
        };
        options.engine.audio = [this](const eng::Clock& clock) {
            auto recording = std::make_unique<eng::RecordingAudio>(clock);
            audio_ = recording.get();
            return recording;
        };
        std::string error;
        app = game::App::create(options, &error);
        ASSERT_TRUE(app) << error;
        app->main();
        // Past the settings request (unanswered here: it times out) and on to the title screen.
        app->engine().advance(3600);
    }
};

}  // namespace testing_support
