// The reward shown when a puzzle is solved: a glass panel with a word of praise and one coin per
// coin earned. The coins pop in one by one; later the question screen has them raked into its coin
// icon and the word faded. The overlay only animates: the coins are paid by the question screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"
#include "engine/scope.hpp"
#include "engine/transition.hpp"

namespace eng {
class Engine;
}

namespace game {

class SuccessOverlay;
class Sounds;

class SuccessOverlayGroup : public eng::Group {
  public:
    // Its animations run in the scope of the screen that shows it.
    SuccessOverlayGroup(SuccessOverlay& module, eng::Scope& scope, int coins);

    std::shared_ptr<eng::Image> glassbox;
    std::shared_ptr<eng::Text> scoreText;
    std::vector<std::shared_ptr<eng::Image>> coinImages;

    // Sends the coins to a point of the content canvas.
    void rakeCoins(float x, float y);
    void fadeScoreText();
    void destroy();

  private:
    friend class SuccessOverlay;
    SuccessOverlay& module_;
    eng::Scope& scope_;

    void animate(const std::string& key, const eng::ObjectPtr& target, const eng::TweenProps& props,
                 const eng::TransitionOptions& options);
};

class SuccessOverlay {
  public:
    static constexpr float kCoinSpacing = 33;
    static constexpr double kAppearDelayMs = 300, kAppearMs = 200;
    static constexpr double kRakeStaggerMs = 100, kRakeMs = 300;
    static constexpr double kFadeMs = 300;

    SuccessOverlay(eng::Engine& engine, Sounds& sounds);

    // The overlay in the group, its coins starting to appear; coins is 1 to 5.
    std::shared_ptr<SuccessOverlayGroup> show(eng::Scope& scope, eng::Group& group, int coins);

    // "Good!" for 1 coin, "Great!" for 2, "Awesome!" for more.
    static std::string praiseFor(int coins);

  private:
    friend class SuccessOverlayGroup;
    eng::Engine& engine_;
    Sounds& sounds_;
};

}  // namespace game
