// A screen of toolkit samples, to look at them together and to script them: a toast, three log
// lines, a plain and a graphical button, a generic popup with title, text, ok and cancel, a
// word-wrapped text and a running particle emitter. The scene is named "showcase".
#pragma once

#include <memory>

#include "engine/scene.hpp"
#include "setup/screen.hpp"

namespace game {

class Buttons;
class Log;
class Particles;
class Popup;
class Popups;
class Toast;
class TextEffects;

// The modules whose samples the screen shows.
struct ShowcaseModules {
    Buttons& buttons;
    Log& log;
    Particles& particles;
    Popups& popups;
    Toast& toast;
    TextEffects& textEffects;
    const ScreenMetrics& screen;
};

class Showcase : public eng::Scene {
  public:
    static constexpr const char* kName = "showcase";

    explicit Showcase(const ShowcaseModules& modules) : m_(modules) {}

    void create(eng::Group& view) override;
    void show(eng::Phase phase) override;
    void hide(eng::Phase phase) override;

  private:
    ShowcaseModules m_;
    std::weak_ptr<Popup> popup_;
};

// Registers the scene with the scene manager.
void registerShowcase(eng::SceneManager& scenes, const ShowcaseModules& modules);

}  // namespace game
