#include "rewards/coins_popup.hpp"

#include "app.hpp"
#include "gameplay/gameplay_utils.hpp"
#include "rewards/coins_popup_free.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/fonts.hpp"
#include "toolkit/sounds.hpp"
#include "toolkit/utils.hpp"

namespace game {

namespace {

constexpr std::array<int64_t, 5> kDefaultPacks = {10000, 4500, 2000, 750, 350};
constexpr float kShopWidth = 280, kShopHeight = 380;
constexpr float kShopRowSpacing = 52;
constexpr float kShopButtonWidth = 170;
}  // namespace

std::string coinPackLabel(int64_t coins) {
    return "Get " + Utils::format_num(static_cast<double>(coins), 0) + " coins";
}

GrowingPopup::GrowingPopup(App& app, float dimAlpha, std::function<void()> onClose)
    : app_(app), onClose_(std::move(onClose)) {
    const auto& s = app_.screen;
    auto dim = std::make_shared<eng::Rect>(s.screenWidth, s.screenHeight);
    dim->anchorX = dim->anchorY = 0;
    dim->x = s.screenLeft;
    dim->y = s.screenTop;
    dim->fill = colors::black;
    dim->alpha = dimAlpha;
    dim->onTouch = [](const eng::TouchEvent&) { return true; };
    insert(dim);
    body_ = std::make_shared<eng::Group>();
    body_->x = s.W2;
    body_->y = s.H2;
    insert(body_);
}

void GrowingPopup::open() {
    body_->xScale = body_->yScale = kPopupStartScale;
    app_.sounds->play("popup", 3);  // as loud as the hints popup's
    app_.engine().transitions().to(body_, eng::TweenProps().setScale(1),
                                   eng::TransitionOptions(kPopupGrowMs));
}

void GrowingPopup::close() {
    if (closing_) return;
    closing_ = true;
    auto onClose = std::move(onClose_);
    eng::TransitionOptions shrink(kPopupGrowMs);
    std::weak_ptr<eng::DisplayObject> self = weak_from_this();
    shrink.onComplete = [self] {
        if (auto me = std::dynamic_pointer_cast<GrowingPopup>(self.lock())) me->destroy();
    };
    app_.engine().transitions().to(body_, eng::TweenProps().setScale(kPopupStartScale), shrink);
    if (onClose) onClose();
}

void GrowingPopup::destroy() {
    closing_ = true;
    app_.engine().transitions().cancelAll(*body_);
    removeAll();
    removeSelf();
}

void GrowingPopup::addPanel(float width, float height) {
    auto panel = std::make_shared<eng::Rect>(width, height);
    panel->fill = colors::black;
    panel->strokeColor = colors::lightgray;
    panel->strokeWidth = 3;
    panel->cornerRadius = 5;
    // Touches on the panel stop here too.
    panel->onTouch = [](const eng::TouchEvent&) { return true; };
    body_->insert(panel);
    // The close button on the panel's top-right corner.
    auto& skin = app_.skin.closeDialogButton;
    auto button =
        app_.engine().video().newImage(skin.file, eng::Area::Resources, skin.width, skin.height);
    if (!button) return;
    button->name = "close button";
    button->x = width / 2 - skin.width / 4;
    button->y = -height / 2 + skin.height / 4;
    std::weak_ptr<eng::Image> weakButton = button;
    button->onTouch = [this, weakButton](const eng::TouchEvent& e) {
        auto b = weakButton.lock();
        if (!b) return false;
        auto& stage = app_.engine().stage();
        if (e.phase == eng::TouchPhase::Began) {
            app_.sounds->play("snd_button");
            stage.setFocus(b);
            b->xScale = b->yScale = 1.1f;
        } else if (e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled) {
            if (stage.focus() != b) return true;
            app_.sounds->play("snd_release");
            stage.setFocus(nullptr);
            b->xScale = b->yScale = 1;
            if (e.phase == eng::TouchPhase::Ended) close();
        }
        return true;
    };
    body_->insert(button);
}

std::shared_ptr<eng::Text> GrowingPopup::addText(const std::string& text, float size,
                                                 const eng::Color& color, float x, float y) {
    eng::TextStyle style;
    style.font = Fonts::fontFile(5);
    style.size = size;
    auto t = app_.engine().video().newText(style, text);
    t->color = color;
    t->x = x;
    t->y = y;
    t->name = text;
    body_->insert(t);
    return t;
}

CoinShop::CoinShop(App& app, std::function<void()> onClose)
    : GrowingPopup(app, 0.8f, std::move(onClose)) {
    name = "coins_popup";
}

void CoinShop::start() {
    build();
    open();
}

void CoinShop::build() {
    addPanel(kShopWidth, kShopHeight);
    float top = -kShopHeight / 2;
    addText("Get More Coins!", 30, colors::yellow, 0, top + 38);
    const auto& prices = app_.coins_popup->coin_prices;
    for (size_t i = 0; i < prices.size(); ++i) {
        int64_t coins = prices[i];
        float y = top + 95 + kShopRowSpacing * static_cast<float>(i);
        auto choose = [this, coins] { choosePack(coins); };
        auto icon =
            app_.gameplayUtils->makeCoinStackIcon(body(), Utils::format_num(coins, 0), choose);
        icon->name = "coin pack " + std::to_string(i + 1) + " icon";
        icon->x = -kShopWidth / 2 + 55;
        icon->y = y;
        ButtonOptions o;
        o.fontSize = 18;
        o.bgColor = colors::glimmerlo_purple;
        o.group = &body();
        o.name = "coin pack " + std::to_string(i + 1);
        o.fixedWidth = kShopButtonWidth;
        auto button = app_.buttons->newPlainText(coinPackLabel(coins), choose, o);
        button->x = 45;
        button->y = y;
    }
    ButtonOptions o;
    o.fontSize = 20;
    o.group = &body();
    auto free = app_.buttons->newPlainText(
        "Free Coins", [this] { openFreeCoins(); }, o);
    free->x = 0;
    free->y = kShopHeight / 2 - 36;
}

void CoinShop::choosePack(int64_t coins) {
    // Past the coin limit the pack is not bought and the shop stays open.
    if (closing() || !app_.progress->creditCoins(coins, true)) return;
    close();
}

void CoinShop::openFreeCoins() {
    if (closing() || freeCoins()) return;
    std::weak_ptr<eng::DisplayObject> self = weak_from_this();
    auto popup = showFreeCoinsPopup(app_, parent(), [self] {
        if (auto me = self.lock()) me->isVisible = true;
    });
    freeCoins_ = popup;
    isVisible = false;
}

void CoinShop::destroy() {
    if (auto free = freeCoins()) free->destroy();
    GrowingPopup::destroy();
}

CoinsPopup::CoinsPopup(App& app) : app_(app) {
    for (size_t i = 0; i < coin_prices.size(); ++i) {
        coin_prices[i] = app_.settings->getInt64(
            "iap_coin_pack_" + std::to_string(i + 1) + "_coins", kDefaultPacks[i]);
    }
}

std::shared_ptr<CoinShop> CoinsPopup::show(eng::Group* parent, std::function<void()> onClose) {
    app_.engine().services().logEvent("coins_popup.show()");
    auto shop = std::make_shared<CoinShop>(app_, std::move(onClose));
    (parent ? *parent : app_.engine().stage().overlay()).insert(shop);
    shop->start();
    return shop;
}

CoinsPopup& loadCoinsPopup(App& app) {
    if (!app.coins_popup) app.coins_popup = std::make_unique<CoinsPopup>(app);
    return *app.coins_popup;
}

}  // namespace game
