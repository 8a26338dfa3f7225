// Rounded and stroked rectangles drawn once in their colour: a plain blend blits them, where a
// white mask tinted on every draw takes the software renderer's slow modulating blitter.
#pragma once

#include <SDL.h>

namespace eng::sdl {

// The box is boxW x boxH pixels centred in the surface, with `pad` pixels of margin on each side
// (room for the outer half of a stroke). strokeWidth 0: the fill; otherwise the outline, centred
// on the edge. Coverage times `opacity` is each pixel's alpha; its colour is rgb (0xRRGGBB). Null
// when the surface cannot be made.
SDL_Surface* roundedBoxMask(float boxW, float boxH, float radius, float strokeWidth, int pad,
                            Uint32 rgb, float opacity);

}  // namespace eng::sdl
