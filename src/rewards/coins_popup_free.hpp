// The free coins popup: the ways to earn coins without buying them.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The daily gift button: the time left ("1h 0m 20s left"), or "Free Daily Coins" when due.
std::string dailyGiftButtonText(int64_t secondsLeft);

}  // namespace game
