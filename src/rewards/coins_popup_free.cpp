#include "rewards/coins_popup_free.hpp"

namespace game {

std::string dailyGiftButtonText(int64_t secondsLeft) {
    if (secondsLeft <= 0) return "Free Daily Coins";
    int64_t h = secondsLeft / 3600, m = secondsLeft / 60 % 60, s = secondsLeft % 60;
    std::string text;
    if (h > 0) text += std::to_string(h) + "h ";
    if (h > 0 || m > 0) text += std::to_string(m) + "m ";
    return text + std::to_string(s) + "s left";
}

}  // namespace game
