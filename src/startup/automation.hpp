// The automation session: JSON commands a line on one stream, one answer a line on the other.
#pragma once

#include <functional>
#include <iosfwd>

#include "engine/json.hpp"

namespace eng {
class Alert;
class Engine;
}  // namespace eng

namespace game {

// What a session drives: the engine, its alerts, and the game's state as "state" reports it.
struct AutomationTarget {
    eng::Engine& engine;
    eng::Alert& alert;
    std::function<eng::Json()> state;
};

// The answer to "tree": every visible display object, as a script sees the screen.
eng::Json treeAnswer(const AutomationTarget& target);

// Runs until "quit" or the end of the input; returns the exit status.
int runAutomation(const AutomationTarget& target, std::istream& in, std::ostream& out);

}  // namespace game
