// The coin stack icon: a coin and an amount on a base, that pops when the amount changes and acts
// when tapped.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/scope.hpp"
#include "toolkit/widgets.hpp"

namespace game {

class CoinStackIcon : public eng::Group {
  public:
    static constexpr double kPopMs = Widgets::kPopMs;
    static constexpr float kPopScale = Widgets::kPopScale;
    static constexpr float kWidth = 75, kHeight = 30;
    // What a screen leaves free for the icon, so that its pop stays on screen.
    static constexpr float kPoppedWidth = kWidth * kPopScale;

    CoinStackIcon(Widgets& widgets, const std::string& amount, std::function<void()> touchCallback);

    std::string coins;      // the amount it was made with
    std::string coinValue;  // the amount shown now
    std::function<void()> touchCallback;
    std::shared_ptr<eng::Image> base;
    std::shared_ptr<eng::Image> coin;
    std::shared_ptr<eng::Text> amountText;

    const std::string& getCoinAmountDisplayed() const { return coinValue; }
    // Shows the amount and pops the icon, in the scope of the screen that asks.
    void updateCoinAmount(const std::string& amount, eng::Scope& scope);
    void destroy();

  private:
    Widgets& widgets_;

    // Shrinks the amount until it fits between the coin and the base's right end.
    void fitAmount();
};

}  // namespace game
