// The title screen: the logo, the pulsing emblem, "Play!" and "More Apps". Each time it has
// appeared it gives an advert or the rating question their turn and refreshes the packs' scores.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/graphics.hpp"
#include "engine/scene.hpp"
#include "engine/scope.hpp"

namespace eng {
class Engine;
}

namespace game {

class Buttons;
class Popups;
class Progress;
class Settings;
class Sounds;
class Pulses;
class Utils;
class FacebookSession;
class FbApprequestsPopup;
struct Config;
struct CurrentPuzzle;
struct Gamedata;
struct ScreenMetrics;
struct Skin;

// What the title remembers between its showings in one run.
struct TitleState {
    bool fbConnectOfferShown = false;  // the offer comes once a run
};

// What the title screen works with; the composition root hands it over.
struct TitleModules {
    eng::Engine& engine;
    const ScreenMetrics& screen;
    const Config& config;
    Skin& skin;
    CurrentPuzzle& current;
    Gamedata& gamedata;
    TitleState& state;
    Progress& progress;
    Settings& settings;
    Sounds& sounds;
    Utils& utils;
    Pulses& pulses;
    Buttons& buttons;
    Popups& popups;
    // The social session: whether the player is logged in, and the log-in for the offer's coins.
    FacebookSession& facebook;
    // The friends' requests, fetched and shown each time the title appears.
    FbApprequestsPopup& friendRequests;
    // Each time the title has appeared: an advert, or the rating question, may take its turn.
    std::function<void()> afterShow;
    // The address of the maker's other games.
    std::function<std::string()> moreAppsAddress;
};

class SceneTitle : public eng::Scene {
  public:
    static constexpr double kLogoGrowMs = 500;
    static constexpr double kLogoShrinkDelayMs = 660;
    static constexpr double kLogoShrinkMs = 200;

    explicit SceneTitle(TitleModules modules);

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
    TitleModules m_;  // what it works with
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
