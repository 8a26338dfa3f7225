// An empty screen a screen under test leaves for: as each of the game's screens does, it drops the
// hidden ones as it shows.
#pragma once

#include <initializer_list>
#include <memory>

#include "engine/scene.hpp"

class StandInScreen : public eng::Scene {
  public:
    explicit StandInScreen(eng::SceneManager& scenes) : scenes_(scenes) {}
    void show(eng::Phase phase) override {
        if (phase == eng::Phase::kDid) scenes_.removeHidden();
    }

  private:
    eng::SceneManager& scenes_;
};

// The screens of those names, all stand-ins.
inline void registerStandIns(eng::SceneManager& scenes, std::initializer_list<const char*> names) {
    for (const char* name : names)
        scenes.registerScene(name, [&scenes] { return std::make_unique<StandInScreen>(scenes); });
}
