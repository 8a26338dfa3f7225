// The finish of a solved puzzle on the question screen: the success overlay fades in with its
// coins, which are then raked into the coin icon while the rack slides away and the puzzle's
// caption slides in; the "Continue >" button fades in last and breathes. Only display: the coins
// are paid by the screen before this starts.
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

class Button;
class CoinStackIcon;
class SuccessOverlay;
class SuccessOverlayGroup;
class Pulses;
class Widgets;
struct ScreenMetrics;

// The screen's pieces that the finish moves.
struct FinishStage {
    std::shared_ptr<eng::Group> content;
    std::shared_ptr<CoinStackIcon> coinIcon;
    std::shared_ptr<eng::Group> rack;
    std::shared_ptr<eng::Image> trashButton;
    std::shared_ptr<Button> continueButton;
    float overlayX = 0, overlayY = 0;  // where the overlay sits
    float captionY = 0;
    std::string caption;
};

class FinishSequence {
  public:
    static constexpr double kBaseMs = 1200, kPerCoinMs = 300, kAddPerCoinMs = 100;
    static constexpr double kContinueAfterMs = 300;
    static constexpr double kOverlayFadeMs = 500, kSlideMs = 500, kContinueFadeMs = 300;

    // Its work runs in the screen's scope.
    FinishSequence(eng::Engine& engine, SuccessOverlay& overlays, Pulses& pulses, Widgets& widgets,
                   const ScreenMetrics& screen, eng::Scope& scope);

    // `shown` runs when the raked coins have reached the icon.
    void start(FinishStage stage, int coins, std::function<void()> shown);
    // Lets go of the pieces (the screen takes them off).
    void clear();

  private:
    eng::Engine& engine_;
    SuccessOverlay& overlays_;
    Pulses& pulses_;
    Widgets& widgets_;
    const ScreenMetrics& screen_;
    eng::Scope& scope_;
    FinishStage stage_;
    std::shared_ptr<SuccessOverlayGroup> overlay_;
    std::shared_ptr<eng::Group> caption_;

    void rake();
    void showCaption();
    void showContinue();
};

}  // namespace game
