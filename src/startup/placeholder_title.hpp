// Where start-up lands until the real title screen exists: the background and the logo.
#pragma once

#include "engine/scene.hpp"

namespace game {

class App;

class PlaceholderTitle : public eng::Scene {
  public:
    explicit PlaceholderTitle(App& app) : app_(app) {}
    void create(eng::Group& view) override;

  private:
    App& app_;
};

}  // namespace game
