// A whole game at full size, started through the entry sequence to the title screen, the network
// unanswered. Tests drive it in process, as a player would, or reach into its modules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/gamedata.hpp"
#include "content/pack.hpp"
#include "content/thing.hpp"
#include "support/headless_app.hpp"
#include "support/played_sounds.hpp"

namespace testing_support {

class GameFixture : public HeadlessApp {
  public:
    GameFixture() { restart(); }

    // Another run of the game on the same documents folder, as after a restart.
    void restart() {
        game::AppOptions o = options();
        o.engine.headlessScale = 2;  // the pictures as a phone shows them
        create(std::move(o));
        if (!app) return;
        app->main();
        // Past the settings request (unanswered here: it times out) and on to the title screen.
        advance(3600);
    }

    game::App& game() { return *app; }

    std::shared_ptr<game::Pack> pack(int index) {
        return app->gamedata->packs.at(size_t(index - 1));
    }

    // Files played since the call with that mark, relative to the resources ("sounds/...").
    std::vector<std::string> soundsPlayedSince(size_t mark) const {
        return testing_support::soundsPlayedSince(*audio, mark);
    }
    size_t soundMark() const { return audio->calls().size(); }

    // A touch and a key, each delivered by a frame of its own.
    void touch(eng::TouchPhase phase, float x, float y) { touchInFrame(engine(), phase, x, y); }
    void tap(float x, float y) { tapInFrames(engine(), x, y); }
    void key(const std::string& name) { keyInFrames(engine(), name); }
};

}  // namespace testing_support
