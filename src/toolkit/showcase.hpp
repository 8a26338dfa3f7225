// A screen of toolkit samples, to look at them together and to script them: a toast, three log
// lines, a plain and a graphical button, a generic popup with title, text, ok and cancel, a
// word-wrapped text and a running particle emitter. The scene is named "showcase".
#pragma once

#include <memory>

#include "engine/scene.hpp"

namespace game {

class App;
class Popup;

class Showcase : public eng::Scene {
  public:
    static constexpr const char* kName = "showcase";

    explicit Showcase(App& app) : app_(app) {}

    void create(eng::Group& view) override;
    void show(eng::Phase phase) override;
    void hide(eng::Phase phase) override;

  private:
    App& app_;
    std::weak_ptr<Popup> popup_;
};

// Registers the scene with the scene manager.
void registerShowcase(App& app);

}  // namespace game
