// The "Need a Hint?" popup over the question screen: the three hints with their prices and a way
// to more coins. It only presents and dispatches; the hints, their prices and the paying belong to
// the question screen.
#pragma once

#include <functional>
#include <memory>

#include "engine/display.hpp"
#include "engine/scope.hpp"

namespace eng {
class Engine;
}

namespace game {

class Button;
class Buttons;
class CoinStackIcon;
class HintsPopup;
class Settings;
class Widgets;
struct ScreenMetrics;
struct Skin;

// What the rows run: the question screen's hint functions.
struct HintActions {
    std::function<void()> revealFullPic;
    std::function<void()> revealCorrectLetter;
    std::function<void()> removeUselessLetters;
    std::function<void()> showCoinsPurchasePopup;
};

class HintsPopupGroup : public eng::Group {
  public:
    // Its animations run in the scope of the screen that shows it.
    HintsPopupGroup(HintsPopup& module, eng::Scope& scope, std::function<void()> onClose);

    std::shared_ptr<eng::Rect> dimming;
    std::shared_ptr<eng::Rect> panel;
    std::shared_ptr<eng::DisplayObject> closeBtn;
    std::shared_ptr<eng::Text> title;
    std::shared_ptr<Button> uncoverBtn;
    std::shared_ptr<CoinStackIcon> uncoverStack;
    std::shared_ptr<Button> revealLetterBtn;
    std::shared_ptr<CoinStackIcon> revealStack;
    std::shared_ptr<Button> removeLettersBtn;
    std::shared_ptr<CoinStackIcon> removeStack;
    std::shared_ptr<Button> getCoinsBtn;

    // Shrinks away and is destroyed; the on-close function runs at once. Closing twice does
    // nothing more.
    void close();
    void destroy();
    bool closing() const { return closing_; }

  private:
    friend class HintsPopup;
    HintsPopup& module_;
    eng::Scope& scope_;
    std::function<void()> onClose_;
    bool closing_ = false;
};

class HintsPopup {
  public:
    static constexpr double kGrowMs = 150, kShrinkMs = 150;
    static constexpr float kSmall = 0.01f;

    HintsPopup(eng::Engine& engine, const ScreenMetrics& screen, const Skin& skin, Buttons& buttons,
               Settings& settings, Widgets& widgets);

    // The popup, inserted into the group when one is given, growing in on the next timer tick.
    // A row whose flag is false is dimmed and does not respond.
    std::shared_ptr<HintsPopupGroup> show(eng::Scope& scope, eng::Group* group,
                                          std::function<void()> onClose, bool uncoverAvailable,
                                          bool revealAvailable, bool removeAvailable,
                                          HintActions actions);

  private:
    friend class HintsPopupGroup;
    eng::Engine& engine_;
    const ScreenMetrics& screen_;
    const Skin& skin_;
    Buttons& buttons_;
    Settings& settings_;
    Widgets& widgets_;

    void addRow(HintsPopupGroup& popup, const char* label, const char* costSetting, int defaultCost,
                float y, float fontSize, bool available, std::function<void()> action,
                std::shared_ptr<Button>& button, std::shared_ptr<CoinStackIcon>& stack);
    void addCloseButton(HintsPopupGroup& popup);
};

}  // namespace game
