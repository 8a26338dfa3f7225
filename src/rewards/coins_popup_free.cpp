/*
 * Builds a column of reward rows from the settings, keeps the daily gift row counting down, and
 * turns a tap on a row into credited coins. start() runs build(), which fills rows_, then opens
 * the panel and starts the timer behind updateCountdown(). The take methods close the popup before
 * they turn to the outside service and the credit, while askFriends() leaves it open. Whether a
 * reward is still to be had is decided by progress, so the take methods ask it again at the tap
 * instead of relying on how the row looks.
 */
#include "rewards/coins_popup_free.hpp"

#include "engine/engine.hpp"
#include "engine/stage.hpp"
#include "rewards/rating.hpp"
#include "state/facebook_session.hpp"
#include "state/progress.hpp"
#include "state/settings.hpp"
#include "toolkit/buttons.hpp"
#include "toolkit/coin_stack_icon.hpp"
#include "toolkit/colors.hpp"
#include "toolkit/widgets.hpp"

namespace game {

namespace {

constexpr float kFreeWidth = 280;
constexpr float kFreeRowHeight = 56;
constexpr float kFreeTitleRoom = 70;
constexpr float kUnusableAlpha = 0.25f;
constexpr float kFreeButtonWidth = 170;

}  // namespace

// Hours are dropped when zero, and minutes only when the hours are zero too, so 7265 seconds give
// "2h 1m 5s left" and 45 give "45s left". Zero or less means the gift is due.
std::string dailyGiftButtonText(int64_t secondsLeft) {
    if (secondsLeft <= 0) return "Free Daily Coins";
    int64_t h = secondsLeft / 3600, m = secondsLeft / 60 % 60, s = secondsLeft % 60;
    std::string text;
    if (h > 0) text += std::to_string(h) + "h ";
    if (h > 0 || m > 0) text += std::to_string(m) + "m ";
    return text + std::to_string(s) + "s left";
}

FreeCoinsPopup::FreeCoinsPopup(CoinsPopup& shop, std::function<void()> onClose)
    : GrowingPopup(shop.modules().widgets, shop.modules().screen, shop.modules().skin, 0.77f,
                   std::move(onClose)),
      modules_(shop.modules()) {
    name = "coins_popup_free";
}

void FreeCoinsPopup::start() {
    build();
    open();
    if (!findRow("daily gift")) return;
    // The timer holds a weak pointer, so it doesn't keep the popup alive, and a run after the
    // popup is gone does nothing. weak_from_this() needs a shared_ptr owner, which is why this
    // can't be done in the constructor.
    std::weak_ptr<eng::DisplayObject> self = weak_from_this();
    countdown_ = widgets_.engine().timers().performWithDelay(
        1000,
        [self](int) {
            if (auto me = std::dynamic_pointer_cast<FreeCoinsPopup>(self.lock()))
                me->updateCountdown();
        },
        0);
}

void FreeCoinsPopup::build() {
    auto& settings = modules_.settings;
    auto& progress = modules_.progress;
    // The fallback values here are repeated in the take methods. They have to stay the same in
    // both places, or a row would promise a different amount from the one credited.
    int64_t rating = settings.getInt64("coins_earned_for_rating", 0);
    bool viaFb = settings.getBool("allow_coin_earning_via_fb", false);
    int64_t daily = settings.getInt64("coins_earned_for_daily_gift", 100);

    // The rows that exist decide the panel's height, so list them first.
    struct Plan {
        std::string id, amount, label;
        std::function<void()> action;
    };
    std::vector<Plan> plan;
    // A rating already rewarded removes its row altogether, while the fan page and log-in rows
    // stay and are dimmed further down.
    if (rating > 0 && !progress.alreadyEarned(OneTimeReward::kRating))
        plan.push_back(
            {"rating", std::to_string(rating), "Rate 5 stars", [this] { takeRating(); }});
    if (viaFb)
        plan.push_back({"fan page",
                        std::to_string(settings.getInt64("coins_earned_for_fb_like", 100)),
                        "Like us on FB", [this] { takeFanPage(); }});
    if (viaFb)
        plan.push_back({"fb login",
                        std::to_string(settings.getInt64("coins_earned_for_fb_login", 150)),
                        "Connect to FB", [this] { takeFbLogin(); }});
    if (viaFb && settings.getInt64("coins_from_friends", 50) > 0)
        plan.push_back({"ask friends", "50 +", "Ask FB friends", [this] { askFriends(); }});
    if (daily > 0)
        plan.push_back(
            {"daily gift", std::to_string(daily), "Free Daily Coins", [this] { takeDailyGift(); }});
    size_t slots = plan.size() + (settings.getInt64("coins_earned_for_offer", 100) > 0 ? 1 : 0);
    float height = kFreeTitleRoom + kFreeRowHeight * static_cast<float>(slots) + 10;

    addPanel(kFreeWidth, height);
    float top = -height / 2;
    addText("Free Coins", 30, colors::kYellow, 0, top + 36);
    for (size_t i = 0; i < plan.size(); ++i) {
        Row& row = addRow(plan[i].id, plan[i].amount, plan[i].label, plan[i].action);
        // Coordinates run from the panel's centre, and each row sits in the middle of its slot:
        // with a height of 192 top is -96, so the first row is at -96 + 70 + 28 = 2 and the next
        // at 58.
        row.group->y = top + kFreeTitleRoom + kFreeRowHeight * (static_cast<float>(i) + 0.5f);
    }
    if (Row* fan = findRow("fan page"))
        setUsable(*fan, !progress.alreadyEarned(OneTimeReward::kFbLike));
    if (Row* login = findRow("fb login"))
        setUsable(*login, !progress.alreadyEarned(OneTimeReward::kFbLogin));
    // The log-in state is read once here; of the rows, only the daily gift is brought up to date
    // while the popup is open.
    if (Row* ask = findRow("ask friends")) setUsable(*ask, modules_.facebook.isLoggedIn());
    if (Row* gift = findRow("daily gift"))
        setUsable(*gift, progress.secondsUntilNextDailyCoins() <= 0);
}

FreeCoinsPopup::Row& FreeCoinsPopup::addRow(const std::string& id, const std::string& amount,
                                            const std::string& label,
                                            std::function<void()> action) {
    Row row;
    row.id = id;
    row.group = std::make_shared<eng::Group>();
    row.group->name = id + " row";
    body().insert(row.group);
    row.iconTap = action;
    row.icon = widgets_.coinStackIcon(*row.group, amount, action);
    row.icon->name = id + " icon";
    row.icon->x = -kFreeWidth / 2 + 55;
    ButtonOptions o;
    o.fontSize = 20;
    o.bgColor = colors::kGlimmerloPurple;
    o.group = row.group.get();
    o.name = id + " button";
    o.fixedWidth = kFreeButtonWidth;
    row.button = modules_.buttons.newPlainText(label, action, o);
    row.button->x = 42;
    // The reference returned points into rows_, so it holds only until the next addRow(), which
    // may move the rows.
    rows_.push_back(std::move(row));
    return rows_.back();
}

FreeCoinsPopup::Row* FreeCoinsPopup::findRow(const std::string& id) {
    for (auto& row : rows_)
        if (row.id == id) return &row;
    return nullptr;
}

// Dims the whole row but takes the tap away from the icon only. The button still has its action,
// so the take methods have to check for themselves that the reward is open. iconTap keeps the
// icon's action for when the row becomes usable again.
void FreeCoinsPopup::setUsable(Row& row, bool usable) {
    row.group->alpha = usable ? 1 : kUnusableAlpha;
    row.icon->touchCallback = usable ? row.iconTap : nullptr;
}

void FreeCoinsPopup::updateCountdown() {
    Row* gift = findRow("daily gift");
    if (!gift) return;
    int64_t left = modules_.progress.secondsUntilNextDailyCoins();
    std::string text = dailyGiftButtonText(left);
    if (!gift->button->label() || gift->button->label()->text() != text)
        gift->button->setText(text);
    // When the wait runs out the row becomes usable without the popup being opened again.
    setUsable(*gift, left <= 0);
}

void FreeCoinsPopup::claimAndTellLater(OneTimeReward reward, int64_t coins) {
    if (!modules_.progress.claimOneTimeReward(reward, coins, false)) return;
    // The timer can fire after the popup is gone, so it captures progress and the amount and not
    // this.
    Progress& progress = modules_.progress;
    widgets_.engine().timers().performWithDelay(
        kDelayedCreditMs, [&progress, coins](int) { progress.showCoinsReceived(coins); });
}

void FreeCoinsPopup::takeRating() {
    // A second tap while the popup is closing ends here, before the rating is opened again.
    if (closing() || modules_.progress.alreadyEarned(OneTimeReward::kRating)) return;
    close();
    widgets_.engine().services().logEvent("Clicked Rate 5 Stars for Coins");
    modules_.rating.rateApp();
    claimAndTellLater(OneTimeReward::kRating,
                      modules_.settings.getInt64("coins_earned_for_rating", 0));
}

void FreeCoinsPopup::takeFanPage() {
    if (closing() || modules_.progress.alreadyEarned(OneTimeReward::kFbLike)) return;
    close();
    widgets_.engine().services().logEvent("Clicked FB Like for Coins");
    widgets_.engine().services().openURL(modules_.facebook.fanPageUrl());
    claimAndTellLater(OneTimeReward::kFbLike,
                      modules_.settings.getInt64("coins_earned_for_fb_like", 100));
}

void FreeCoinsPopup::takeFbLogin() {
    if (closing() || modules_.progress.alreadyEarned(OneTimeReward::kFbLogin)) return;
    close();
    // The popup is gone when the log-in answers.
    const ShopModules& m = modules_;
    // m refers to the shop's own set of modules and not to anything inside the popup, so the
    // callback can use it after the popup is destroyed, as long as the CoinsPopup lives.
    m.widgets.engine().services().logEvent("Clicked FB Login for Coins");
    m.facebook.loginThenRunFunction([&m] {
        if (m.progress.claimOneTimeReward(OneTimeReward::kFbLogin,
                                          m.settings.getInt64("coins_earned_for_fb_login", 150),
                                          true))
            m.widgets.engine().services().logEvent("Earned coins for FB Login");
    });
}

// The popup stays open; the row only looks unusable while the player is not logged in.
void FreeCoinsPopup::askFriends() {
    widgets_.engine().services().logEvent("Clicked Ask FB Friends");
    // The same number goes into the message, the title and the data: with 50 the data is
    // "request.coins.50".
    const std::string n = std::to_string(modules_.settings.getInt64("coins_from_friends", 50));
    eng::Json params = {{"message", "Can you please send me " + n +
                                        " free coins? I'll be sure to return the favor!"},
                        {"title", "Request " + n + " free coins"},
                        {"data", "request.coins." + n}};
    modules_.facebook.requestsDialog(std::move(params), {});
}

void FreeCoinsPopup::takeDailyGift() {
    if (closing() || modules_.progress.secondsUntilNextDailyCoins() > 0) return;
    close();
    if (modules_.progress.claimDailyGift(
            modules_.settings.getInt64("coins_earned_for_daily_gift", 100)))
        widgets_.engine().services().logEvent("Earned Daily Gift Coins");
}

void FreeCoinsPopup::destroy() {
    widgets_.engine().timers().cancel(countdown_);
    GrowingPopup::destroy();
}

std::shared_ptr<FreeCoinsPopup> showFreeCoinsPopup(CoinsPopup& shop, eng::Group* parent,
                                                   std::function<void()> onClose) {
    auto& engine = shop.modules().widgets.engine();
    engine.services().logEvent("coins_popup_free.show()");
    // The order matters: the popup is owned and inserted before start(), which builds it, lets it
    // grow and takes a weak pointer to it.
    auto popup = std::make_shared<FreeCoinsPopup>(shop, std::move(onClose));
    (parent ? *parent : engine.stage().overlay()).insert(popup);
    popup->start();
    return popup;
}

}  // namespace game
