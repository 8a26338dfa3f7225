// An empty screen a menu leaves for: as each of the game's screens does, it drops the hidden ones
// as it shows.
#pragma once

#include "engine/scene.hpp"

class StandInScreen : public eng::Scene {
  public:
    explicit StandInScreen(eng::SceneManager& scenes) : scenes_(scenes) {}
    void show(eng::Phase phase) override {
        if (phase == eng::Phase::Did) scenes_.removeHidden();
    }

  private:
    eng::SceneManager& scenes_;
};
