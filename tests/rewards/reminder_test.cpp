/*
 * Checks the reminder times, their texts and the countdown on the daily gift button as plain
 * functions, with no game running.
 */
#include "rewards/coins_popup_free.hpp"
#include "rewards/notification_utils.hpp"

#include <gtest/gtest.h>

TEST(Reminders, ThreeAtThreeFourteenAndThirtyOneDays) {
    auto t = game::reminderTimes(1'700'000'000);
    EXPECT_EQ(t[0], 1'700'000'000 + 3 * 86400);
    EXPECT_EQ(t[1], 1'700'000'000 + 14 * 86400);
    EXPECT_EQ(t[2], 1'700'000'000 + 31 * 86400);
    EXPECT_EQ(game::reminderAlert(50), "Play now & get 50 free coins!");
    EXPECT_EQ(game::launchEventText(""), "launchArgs");
    EXPECT_EQ(game::launchEventText("Play now & get 100 free coins!"),
              "launchArgs: Play now & get 100 free coins!");
}

// The largest unit shown is the first that isn't zero, and smaller ones stay even at 0. For 86400
// - 3605 = 82795 seconds that is 22 h (79200), 59 m (3540) and 55 s. At zero or below the gift is
// offered.
TEST(DailyGiftButton, CountdownTexts) {
    struct Case {
        int64_t left;
        const char* text;
    } cases[] = {
        {86400 - 3605, "22h 59m 55s left"},
        {3620, "1h 0m 20s left"},
        {3600, "1h 0m 0s left"},
        {75, "1m 15s left"},
        {60, "1m 0s left"},
        {59, "59s left"},
        {1, "1s left"},
        {0, "Free Daily Coins"},
        {-40, "Free Daily Coins"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::dailyGiftButtonText(c.left), c.text) << c.left;
}
