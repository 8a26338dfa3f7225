/*
 * Builds the icon as layers in one group, base first, then coin, then amount, all placed around
 * the group's centre. The amount goes through fitAmount at construction and after each change, so
 * its size follows the text it shows.
 */
#include "toolkit/coin_stack_icon.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/string_extensions.hpp"

namespace game {

namespace {

// The amount sits right of the coin and fills the rest of the base, short of its rounded end.
constexpr float kAmountSize = 16;
constexpr float kAmountX = 12;
// Centred on x = 12, a room of 44 spans -10 to 34: clear of the coin, which ends at -12, and of
// the base's edge at 37.5.
constexpr double kAmountRoom = 44;

}  // namespace

CoinStackIcon::CoinStackIcon(Widgets& widgets, const std::string& amount,
                             std::function<void()> touchCallback)
    : coins(amount), coinValue(amount), touchCallback(std::move(touchCallback)), widgets_(widgets) {
    base = widgets_.image("images/coin_bank_base_150x60.png", kWidth, kHeight);
    insert(base);
    coin = widgets_.image("images/coin_80x80.png", 16, 16);
    coin->x = -20;
    insert(coin);
    eng::TextStyle style;
    style.font = Fonts::fontFile(Fonts::kGame);
    style.size = kAmountSize;
    amountText = widgets_.engine().video().newText(style, amount);
    amountText->x = kAmountX;
    insert(amountText);
    fitAmount();
}

void CoinStackIcon::fitAmount() {
    auto& video = widgets_.engine().video();
    // The search starts from kAmountSize and not from the current size, so a short amount gets its
    // full size back after a long one.
    amountText->setFontSize(static_cast<float>(strings::getFontSizeThatFit(
        amountText->text(), kAmountSize, kAmountRoom, 5, Fonts::textWidth(video))));
}

void CoinStackIcon::updateCoinAmount(const std::string& amount, eng::Scope& scope) {
    coinValue = amount;
    amountText->setText(amount);
    fitAmount();
    // shared_from_this needs the icon to be held by a shared_ptr already, so this method can't be
    // called from a constructor.
    widgets_.pop(scope, shared_from_this(), "coinStackIcon grow", "coinStackIcon shrink");
}

void CoinStackIcon::destroy() {
    onTouch = nullptr;
    touchCallback = nullptr;
    removeAll();
    removeSelf();
}

}  // namespace game
