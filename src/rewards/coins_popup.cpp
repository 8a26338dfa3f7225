/*
 * Shows the coin shop, a popup with one row for each coin pack and a way to the free coins.
 * CoinsPopup lives on between openings and holds the packs' amounts; each show() makes a new
 * CoinShop that reads them. Choosing a pack credits the coins and closes the shop, while the free
 * coins popup hides it until that popup is done.
 */
#include "rewards/coins_popup.hpp"

#include "engine/engine.hpp"
#include "engine/stage.hpp"
#include "rewards/coins_popup_free.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/number_format.hpp"
#include "toolkit/widgets.hpp"

namespace game {

namespace {

// Used where the settings name no amount; the entry at 0 stands in for pack 1, the largest.
constexpr std::array<int64_t, 5> kDefaultPacks = {10000, 4500, 2000, 750, 350};
constexpr float kShopWidth = 280, kShopHeight = 380;
constexpr float kShopRowSpacing = 52;
constexpr float kShopButtonWidth = 170;
}  // namespace

std::string coinPackLabel(int64_t coins) {
    return "Get " + numbers::formatNum(static_cast<double>(coins), 0) + " coins";
}

CoinShop::CoinShop(CoinsPopup& module, std::function<void()> onClose)
    : GrowingPopup(module.modules().widgets, module.modules().screen, module.modules().skin, 0.8f,
                   std::move(onClose)),
      module_(module) {
    name = "coins_popup";
}

void CoinShop::start() {
    build();
    open();
}

void CoinShop::build() {
    addPanel(kShopWidth, kShopHeight);
    float top = -kShopHeight / 2;
    addText("Get More Coins!", 30, colors::kYellow, 0, top + 38);
    const auto& prices = module_.coinPrices;
    // Positions are measured from the panel's middle: its top is -190, so the five rows fall at
    // -95, -43, 9, 61 and 113, clear of the "Free Coins" button at 154.
    for (size_t i = 0; i < prices.size(); ++i) {
        int64_t coins = prices[i];
        float y = top + 95 + kShopRowSpacing * static_cast<float>(i);
        auto choose = [this, coins] { choosePack(coins); };
        auto icon = widgets_.coinStackIcon(body(), numbers::formatNum(coins, 0), choose);
        icon->name = "coin pack " + std::to_string(i + 1) + " icon";
        icon->x = -kShopWidth / 2 + 55;
        icon->y = y;
        ButtonOptions o;
        o.fontSize = 18;
        o.bgColor = colors::kGlimmerloPurple;
        o.group = &body();
        o.name = "coin pack " + std::to_string(i + 1);
        o.fixedWidth = kShopButtonWidth;
        auto button = module_.modules().buttons.newPlainText(coinPackLabel(coins), choose, o);
        button->x = 45;
        button->y = y;
    }
    ButtonOptions o;
    o.fontSize = 20;
    o.group = &body();
    auto free = module_.modules().buttons.newPlainText(
        "Free Coins", [this] { openFreeCoins(); }, o);
    free->x = 0;
    free->y = kShopHeight / 2 - 36;
}

void CoinShop::choosePack(int64_t coins) {
    // Past the coin limit the pack is not bought and the shop stays open.
    if (closing() || !module_.modules().progress.creditCoins(coins, true)) return;
    close();
}

// The new popup goes into the shop's parent, not the shop itself, or hiding the shop would hide it
// too. The callback holds the shop weakly, as it may be gone by then.
void CoinShop::openFreeCoins() {
    if (closing() || freeCoins()) return;
    std::weak_ptr<eng::DisplayObject> self = weak_from_this();
    auto popup = showFreeCoinsPopup(module_, parent(), [self] {
        if (auto me = self.lock()) me->isVisible = true;
    });
    freeCoins_ = popup;
    isVisible = false;
}

// The free coins popup is the shop's sibling, so it has to be destroyed separately.
void CoinShop::destroy() {
    if (auto free = freeCoins()) free->destroy();
    GrowingPopup::destroy();
}

CoinsPopup::CoinsPopup(ShopModules modules) : modules_(std::move(modules)) {}

// Reads the settings once; amounts changed later are not picked up by this object.
void CoinsPopup::loadPrices() {
    if (pricesLoaded_) return;
    pricesLoaded_ = true;
    for (size_t i = 0; i < coinPrices.size(); ++i) {
        coinPrices[i] = modules_.settings.getInt64(
            "iap_coin_pack_" + std::to_string(i + 1) + "_coins", kDefaultPacks[i]);
    }
}

std::shared_ptr<CoinShop> CoinsPopup::show(eng::Group* parent, std::function<void()> onClose) {
    loadPrices();
    auto& engine = modules_.widgets.engine();
    engine.services().logEvent("coins_popup.show()");
    auto shop = std::make_shared<CoinShop>(*this, std::move(onClose));
    (parent ? *parent : engine.stage().overlay()).insert(shop);
    // Building waits until the shop is owned by a shared pointer and inserted, since
    // openFreeCoins() needs both weak_from_this() and parent().
    shop->start();
    return shop;
}

}  // namespace game
