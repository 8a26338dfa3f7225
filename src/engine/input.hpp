// Input as the engine hands it to the frame loop: from the window, or injected by automation and
// tests.
#pragma once

#include <string>

#include "engine/display.hpp"

namespace eng {

struct KeyEvent {
    enum class Phase { Down, Up };
    std::string name;  // "back", "a".."z", "backspace", ...
    Phase phase = Phase::Down;
};

struct InputEvent {
    enum class Type { Touch, Key, Quit, Suspend, Resume };
    Type type = Type::Touch;
    TouchEvent touch;  // Type::Touch, in content units
    KeyEvent key;      // Type::Key
};

}  // namespace eng
