/*
 * Checks the chooser's pure calculations, with no engine or screen: the limits on scroll times,
 * where the list starts and scrolls to on opening, and the list's size for a screen. Each test
 * compares plain inputs with exact results.
 */
#include "menus/scene_choose_pack.hpp"

#include <gtest/gtest.h>

// Both hold the value to at most 1000; the scroll view's also raises 300 to its floor of 400.
TEST(ChooserScroll, SpeedIsClamped) {
    EXPECT_EQ(game::tableViewSpeedMod(2100), 1000);
    EXPECT_EQ(game::tableViewSpeedMod(600), 600);
    EXPECT_EQ(game::scrollViewSpeedMod(300), 400);
    EXPECT_EQ(game::scrollViewSpeedMod(1500), 1000);
}

// The times without a jump fit 300 ms a row, held to 400 to 1000: row 3 takes 900, row 7 takes
// 1000 and row 1 takes 400. Only the opening on row 1 of four packs takes no time.
TEST(ChooserScroll, OpeningScrollByWhereThePlayerCameFrom) {
    struct Case {
        std::optional<int> lastPlayed;
        int firstNotCompleted, numPacks;
        std::optional<int> jump;
        int row;
        double ms;
    } cases[] = {
        {7, 1, 11, std::nullopt, 7, 1000},    // back from pack 7
        {2, 1, 11, std::nullopt, 2, 600},     // back from pack 2
        {11, 1, 11, std::nullopt, 10, 1000},  // the last pack: the row before it
        {std::nullopt, 1, 11, 6, 1, 1000},    // first visit: down, then back up
        {1, 1, 11, 6, 1, 1000},               // pack 1 counts as no earlier pack
        {std::nullopt, -1, 11, 6, 1, 1000},   // every pack complete
        {std::nullopt, 1, 4, std::nullopt, 1, 0},
        {std::nullopt, 3, 11, std::nullopt, 3, 900},
        {std::nullopt, 11, 11, std::nullopt, 10, 1000},
        {std::nullopt, 2, 2, std::nullopt, 1, 400},
    };
    for (const Case& c : cases) {
        auto s = game::openingScroll(c.lastPlayed, c.firstNotCompleted, c.numPacks);
        // A missing last pack prints as 0 in the failure message.
        EXPECT_EQ(s.jumpToRow, c.jump) << c.lastPlayed.value_or(0) << " " << c.firstNotCompleted;
        EXPECT_EQ(s.row, c.row) << c.lastPlayed.value_or(0) << " " << c.firstNotCompleted;
        EXPECT_EQ(s.timeMs, c.ms) << c.lastPlayed.value_or(0) << " " << c.firstNotCompleted;
    }
}

// Height picks among four list heights until the screen is wide: 340 still gives a list 300 wide,
// 360 gives 340 by 410 even at height 568.
TEST(ChooserLayout, ListAreaByScreenSize) {
    struct Case {
        double w, h;
        float listW, listH;
    } cases[] = {
        {320, 480, 300, 410}, {320, 510, 300, 430}, {320, 530, 300, 460},
        {320, 568, 300, 495}, {340, 568, 300, 495}, {360, 568, 340, 410},  // wide wins over tall
    };
    for (const Case& c : cases) {
        auto a = game::listAreaFor(c.w, c.h);
        EXPECT_EQ(a.width, c.listW) << c.w << "x" << c.h;
        EXPECT_EQ(a.height, c.listH) << c.w << "x" << c.h;
    }
}
