// Input as the engine hands it to the frame loop: from the window, or injected by automation and
// tests.
#pragma once

#include <string>

#include "engine/display.hpp"

namespace eng {

struct KeyEvent {
    enum class Phase { kDown, kUp };
    std::string name;  // "back", "a".."z", "backspace", ...
    Phase phase = Phase::kDown;
};

// The mouse wheel or a touchpad's two-finger scroll over a point.
struct WheelEvent {
    float x = 0, y = 0;  // content units
    float dy = 0;        // notches as SDL reports them: positive away from the player (up)
};

struct InputEvent {
    enum class Type { kTouch, kKey, kWheel, kQuit, kSuspend, kResume };
    Type type = Type::kTouch;
    TouchEvent touch;  // Type::kTouch, in content units
    KeyEvent key;      // Type::kKey
    WheelEvent wheel;  // Type::kWheel
};

}  // namespace eng
