/*
 * Works out the pack list's size and its opening scroll as plain calculations from the arguments,
 * with no state kept.
 */
#include "menus/scene_choose_level.hpp"

#include <algorithm>

namespace game {

double scrollViewSpeedMod(double timeMs) {
    return std::clamp(timeMs, 400.0, 1000.0);
}

double tableViewSpeedMod(double timeMs) {
    return scrollViewSpeedMod(timeMs);
}

ListArea listAreaFor(double screenWidth, double screenHeight) {
    // Later checks overwrite earlier ones: 320 by 568 ends at 300 by 495, while a width above 340
    // gives 340 by 410 at any height.
    ListArea area{300, 410, "images/mask300x410_304x414.png"};
    if (screenHeight >= 510) area = {300, 430, "images/mask300x430_304x434.png"};
    if (screenHeight >= 530) area = {300, 460, "images/mask300x460_304x464.png"};
    if (screenHeight >= 565) area = {300, 495, "images/mask300x495_304x499.png"};
    if (screenWidth > 340) area = {340, 410, "images/mask340x410_344x414.png"};
    return area;
}

OpeningScroll openingScroll(std::optional<int> lastPlayed, int firstNotCompleted, int numPacks) {
    auto toRow = [numPacks](int k) {
        // With 10 packs, 10 becomes 9, and its 2700 ms is cut to 1000; the outer max keeps 1 when
        // there is only one pack.
        k = std::max(1, std::min(k, numPacks - 1));
        return OpeningScroll{std::nullopt, k, tableViewSpeedMod(k * 300.0)};
    };
    if (lastPlayed && *lastPlayed > 1) return toRow(*lastPlayed);
    if (firstNotCompleted == 1 || firstNotCompleted == -1) {
        // A first visit shows that the list goes on: start further down, then come back.
        if (numPacks >= 5) return {6, 1, scrollViewSpeedMod(1500)};
        return {};
    }
    return toRow(firstNotCompleted);
}

}  // namespace game
