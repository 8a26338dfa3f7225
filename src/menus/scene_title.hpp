// The title screen: the logo, the pulsing emblem, "Play!" and "More Apps". Each time it has
// appeared it gives an advert or the rating question their turn and refreshes the packs' scores.
#pragma once

#include <memory>

#include "engine/graphics.hpp"
#include "engine/scene.hpp"
#include "engine/scope.hpp"
#include "state/adverts.hpp"

namespace game {

class App;

class SceneTitle : public eng::Scene {
  public:
    static constexpr double kLogoGrowMs = 500;
    static constexpr double kLogoShrinkDelayMs = 660;
    static constexpr double kLogoShrinkMs = 200;

    SceneTitle(App& app, Adverts& adverts);

    // The largest pictures (the emblem, four times larger than drawn, and the background) are
    // decoded while the game starts.
    static void decodeAhead(eng::Graphics& graphics);

    void create(eng::Group& view) override;
    void show(eng::Phase phase) override;
    void hide(eng::Phase phase) override;
    void destroy() override;

    // "Play!": to the pack chooser (or straight into a lone pack's unfinished puzzle).
    void play();
    void moreApps();

    // A scene change asked for by "Play!" and not yet made.
    bool queuedGotoScene() const { return queuedGotoScene_; }

  private:
    App& app_;
    Adverts& adverts_;
    // What this showing started; cancelled when the screen hides.
    eng::Scope scope_;
    bool queuedGotoScene_ = false;
    eng::ObjectPtr logo_, emblem_;

    void addBackground(eng::Group& view);
    void addLogo(eng::Group& view);
    void addButtons(eng::Group& view);
    void offerFacebookConnect();
    void connectForCoins();
    void showFriendsRequests();
    void addFaintLabels(eng::Group& view);
    void animate();
};

}  // namespace game
