// "window.txt": where the desktop window was when the game last ended, so that the next run opens
// it there. A saved document as the others are; a phone has no window and no such file.
#pragma once

#include <optional>

#include "engine/video.hpp"

namespace game {

class Saver;

constexpr const char* kWindowDocument = "window.txt";

// The remembered place; absent when there is none or the record is not a sensible one.
std::optional<eng::WindowPlace> loadWindowPlace(Saver& saver);
bool saveWindowPlace(Saver& saver, const eng::WindowPlace& place);

}  // namespace game
