// Pictures resampled once to the size they are drawn at: a steady frame then copies them 1:1
// instead of SDL stretching them again on every draw.
#pragma once

#include <SDL.h>

namespace eng::sdl {

// The picture at w x h pixels in ARGB8888, with alpha premultiplied while filtering so clear
// pixels do not darken the edges: each target pixel averages the source area it covers when
// shrinking, and blends its nearest four when growing. Null when no surface can be made.
SDL_Surface* scalePicture(const SDL_Surface* picture, int w, int h);

}  // namespace eng::sdl
