// The small builders the game's screens share: pictures that stand in a blank when their file is
// missing, centred texts in a numbered font, the press handler of image buttons, the coin stack
// icon and the pop of a changed widget.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/scope.hpp"

namespace eng {
class Engine;
}

namespace game {

class CoinStackIcon;
class Fonts;
class Sounds;

class Widgets {
  public:
    // The pop of a widget: grows to this scale and back, each way in this time.
    static constexpr double kPopMs = 150;
    static constexpr float kPopScale = 1.2f;

    Widgets(eng::Engine& engine, Sounds& sounds, const Fonts& fonts);

    eng::Engine& engine() { return engine_; }
    Sounds& sounds() { return sounds_; }

    // A picture of the resources at that size; a missing one is a blank of the size, with a
    // console line naming it.
    std::shared_ptr<eng::Image> image(const std::string& path, float width, float height);
    // A centred text in a numbered font, sitting where the font's own offset puts it.
    std::shared_ptr<eng::Text> text(int font, float size, const std::string& text,
                                    float wrapWidth = 0);

    // The touch pattern of image buttons: finger down plays snd_button, takes the touch focus and
    // tints the look grey; finger up plays snd_release, lets go, restores the look and acts.
    // While `enabled` says no, touches pass through.
    void attachPressHandler(const eng::ObjectPtr& target, std::shared_ptr<eng::Image> look,
                            std::function<bool()> enabled, std::function<void()> action);
    // A coin stack icon in the group; a tap runs `tap` (none: the icon lets touches through).
    std::shared_ptr<CoinStackIcon> coinStackIcon(eng::Group& group, const std::string& amount,
                                                 std::function<void()> tap);
    // Scales an object to the pop scale and back, under two names of the scope.
    void pop(eng::Scope& scope, const eng::ObjectPtr& obj, const std::string& growKey,
             const std::string& shrinkKey);

  private:
    eng::Engine& engine_;
    Sounds& sounds_;
    const Fonts& fonts_;
};

}  // namespace game
