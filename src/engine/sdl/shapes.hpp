// Rounded and stroked rectangles as white coverage masks, drawn once and tinted when shown.
#pragma once

#include <SDL.h>

namespace eng::sdl {

// The box is boxW x boxH pixels centred in the surface, with `pad` pixels of margin on each side
// (room for the outer half of a stroke). strokeWidth 0: the fill; otherwise the outline, centred
// on the edge. Null when the surface cannot be made.
SDL_Surface* roundedBoxMask(float boxW, float boxH, float radius, float strokeWidth, int pad);

}  // namespace eng::sdl
