// The pack being played and the puzzle on the question screen: set by the screens that lead to a
// puzzle, read by the question screen and by automation.
#pragma once

#include <memory>

namespace game {

struct Pack;
struct Thing;

struct CurrentPuzzle {
    std::shared_ptr<Pack> pack;    // the pack being played or last played
    std::shared_ptr<Thing> thing;  // the puzzle on the question screen
};

}  // namespace game
