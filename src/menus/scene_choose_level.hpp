// The pack chooser: the packs as rows of a scrolling list, a rate row, the coins in the header.
#pragma once

#include <optional>
#include <string>

namespace game {

constexpr float kHeaderHeight = 50;
constexpr float kPackRowHeight = 135;
constexpr float kRateRowHeight = 88;
constexpr double kRowTouchDelayMs = 500;
constexpr float kRowDragThreshold = 5;

// The opening scroll's time, kept between 400 and 1000 ms.
double scrollViewSpeedMod(double timeMs);
double tableViewSpeedMod(double timeMs);

struct ListArea {
    float width = 300, height = 410;
    std::string mask;
};
// The list's size by the visible screen; taller screens get a taller list, wide ones a wider.
ListArea listAreaFor(double screenWidth, double screenHeight);

struct OpeningScroll {
    std::optional<int> jumpToRow;  // placed at the top at once, before the scroll
    int row = 1;                   // scrolled to the top
    double timeMs = 0;
};
// lastPlayed: the index of the pack last played, if any; firstNotCompleted: the first pack not
// yet completed, -1 when all are.
OpeningScroll openingScroll(std::optional<int> lastPlayed, int firstNotCompleted, int numPacks);

}  // namespace game
