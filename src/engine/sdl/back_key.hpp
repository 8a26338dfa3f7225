// The platform's back key, pressed from outside the window's own events (a browser's back
// gesture), as a key press the next frame reads like any other.
#pragma once

namespace eng::sdl {

void pushBackKey();

}  // namespace eng::sdl
