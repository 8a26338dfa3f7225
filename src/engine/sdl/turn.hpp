// Small pictures turned or resized once and kept: SDL's software renderer turns or stretches a
// sprite anew on every draw (most of a frame's time with the 324 splotches of the cover), while a
// kept one is a plain blit.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "engine/sdl/texture.hpp"

namespace eng::sdl {

// Where a turned picture goes: dst is w x h pixels with its top-left at -pivot, turned by degrees
// clockwise about the origin, flipped upside down first when `flipped`.
struct Turn {
    int w, h;
    int pivotX, pivotY;
    float degrees;
    bool flipped;
};

// The turned picture in ARGB8888, bilinear with soft edges; its top-left lies at (*left, *top)
// from the pivot. Null when no surface can be made.
SDL_Surface* turnPicture(const SDL_Surface* argb, const Turn& turn, int* left, int* top);

class TurnCache {
  public:
    explicit TurnCache(TextureFactory& textures) : textures_(textures) {}

    struct Turned {
        std::shared_ptr<SdlTexture> texture;
        int left = 0, top = 0;
    };
    // Null texture when the picture keeps no pixels to turn, or on the first draw of that turn.
    // A turn of 0 degrees about its top-left, unflipped, is the picture resized to w x h.
    Turned get(const SdlTexture& picture, const Turn& turn);

  private:
    using Key = std::tuple<uint64_t, int, int, int, int, int, bool>;
    TextureFactory& textures_;
    std::map<Key, Turned> turned_;
    size_t keptPixels_ = 0;

    void clear();
};

}  // namespace eng::sdl
