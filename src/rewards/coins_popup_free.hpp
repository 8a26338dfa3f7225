// The free coins popup: the ways to earn coins without buying them, each a row with a coin icon
// and a button; the settings decide which rows exist, the player's progress which can be used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/timer.hpp"
#include "rewards/coins_popup.hpp"

namespace game {

class Button;
class CoinStackIcon;
enum class OneTimeReward;

// The daily gift button: the time left ("1h 0m 20s left"), or "Free Daily Coins" when due.
std::string dailyGiftButtonText(int64_t secondsLeft);

constexpr double kDelayedCreditMs = 2000;

class FreeCoinsPopup : public GrowingPopup {
  public:
    FreeCoinsPopup(CoinsPopup& shop, std::function<void()> onClose);
    const char* kind() const override { return "coins_popup_free"; }
    void destroy() override;
    // Builds, grows and starts the countdown; once it is owned.
    void start();

    // One run of the daily gift countdown (the timer does it every second).
    void updateCountdown();

    struct Row {
        std::string id;  // "rating", "fan page", "fb login", "ask friends", "daily gift"
        std::shared_ptr<eng::Group> group;
        std::shared_ptr<CoinStackIcon> icon;
        std::shared_ptr<Button> button;
        std::function<void()> iconTap;
    };
    const std::vector<Row>& rows() const { return rows_; }

  private:
    const ShopModules& modules_;
    std::vector<Row> rows_;
    eng::TimerHandle countdown_;

    void build();
    Row& addRow(const std::string& id, const std::string& amount, const std::string& label,
                std::function<void()> action);
    void setUsable(Row& row, bool usable);
    Row* findRow(const std::string& id);

    void takeRating();
    void takeFanPage();
    void takeFbLogin();
    void askFriends();
    void takeDailyGift();
    // Claims the reward with its coins now; the toast tells of them a moment later, even after
    // the popup is gone.
    void claimAndTellLater(OneTimeReward reward, int64_t coins);
};

// Opens the popup in the parent; onClose runs when it starts to close.
std::shared_ptr<FreeCoinsPopup> showFreeCoinsPopup(CoinsPopup& shop, eng::Group* parent,
                                                   std::function<void()> onClose);

}  // namespace game
