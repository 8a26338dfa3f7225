// The SDL_mixer sink. Headless it uses SDL's dummy audio driver, and so does a desktop without a
// sound device, so the game always has a working sink.
#pragma once

#include <memory>
#include <string>

#include "engine/audio.hpp"

namespace eng {

// Null, with the reason in *error, only when SDL's audio cannot start even on the dummy driver.
std::unique_ptr<AudioSink> createSdlAudio(bool headless, std::string* error);

}  // namespace eng
