// One line of the automation protocol, checked and decoded.
#pragma once

#include <cstddef>
#include <string>

#include "engine/input.hpp"
#include "engine/push_service.hpp"

namespace game {

// The longest line the protocol reads; a longer one is answered as an error.
constexpr size_t kMaxCommandBytes = 64 * 1024;

struct AutomationCommand {
    enum class Kind {
        kAdvance,
        kTouch,
        kKey,
        kWheel,
        kTree,
        kState,
        kAlert,
        kScreenshot,
        kPush,
        kQuit
    };
    Kind kind = Kind::kState;
    double ms = 0;          // Advance
    eng::TouchEvent touch;  // Touch
    eng::KeyEvent key;      // Key
    eng::WheelEvent wheel;  // Wheel
    std::string press;      // Alert: the button to press, empty to only read the alert
    std::string file;       // Screenshot
    eng::PushMessage push;  // Push
};

struct ParsedCommand {
    AutomationCommand command;
    std::string error;  // empty when the line is a good command
};

ParsedCommand parseAutomationCommand(const std::string& line);

}  // namespace game
