// PNG files read row by row with libpng and resampled as the rows come, so a file far larger than
// it is drawn (the 2048-pixel emblem drawn at 450) never has its full-size pixels in memory.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace eng::sdl {

struct PngPicture {
    bool png = false;  // the file is a PNG (false: some other kind, or not readable)
    // At the drawn size: ARGB8888 when resampled, RGBA32 at the file's own size. Null with an
    // error when the PNG is damaged or cut short.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture{nullptr, SDL_FreeSurface};
    int fileW = 0, fileH = 0;
    std::string error;
};

// The size in pixels a picture of the given size is drawn at.
using DrawnSize = std::function<std::pair<int, int>(int w, int h)>;

// The PNG file decoded at the size drawnSize gives for its own, resampled as scalePicture does.
PngPicture decodePngAtSize(const std::string& file, const DrawnSize& drawnSize);

}  // namespace eng::sdl
