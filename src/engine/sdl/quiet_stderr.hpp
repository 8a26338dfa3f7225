// Standard error sent nowhere for a while: the sound and display libraries that SDL tries in turn
// print their failures there (a dozen "ALSA lib" lines with no sound card, Wayland's
// "XDG_RUNTIME_DIR is invalid" with no display), which a newcomer reads as the game failing. The
// game says what came of it in one line of its own.
#pragma once

namespace eng::sdl {

class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;  // the real standard error, put back at the end
};

}  // namespace eng::sdl
