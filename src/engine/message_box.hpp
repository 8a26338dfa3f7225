// A message for the player while the game has no window (it is refusing to start, say).
#pragma once

#include <string>

namespace eng {

// Shows a native box with the title, the message and an "OK" button, and waits until it is
// closed. False when no display can show it.
bool showMessageWithoutWindow(const std::string& title, const std::string& message);

}  // namespace eng
