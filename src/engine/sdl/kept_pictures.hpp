// Pictures far larger than they are drawn (the title's 2048-pixel emblem drawn at 450), kept at
// their drawn size in a folder of the machine: the next start reads a few hundred kilobytes
// instead of decoding and shrinking the whole file again. A copy that does not match its file
// (changed since, cut short, damaged) is ignored and made again.
#pragma once

#include <SDL.h>

#include <string>

namespace eng::sdl {

class KeptPictures {
  public:
    // Files of this many pixels or more are kept.
    static constexpr long kLargePixels = 1024 * 1024;

    // folder: where the copies go; empty keeps none.
    explicit KeptPictures(std::string folder) : folder_(std::move(folder)) {}

    static bool worthKeeping(int fileW, int fileH) { return long(fileW) * fileH >= kLargePixels; }

    // The copy of the file kept for `size` (the request, as text), in ARGB8888, or null; *fileW
    // and *fileH get the file's own size.
    SDL_Surface* find(const std::string& file, const std::string& size, int* fileW,
                      int* fileH) const;
    // Keeps an ARGB8888 picture made from the file; a failure only costs the next start time.
    void keep(const std::string& file, const std::string& size, const SDL_Surface* picture,
              int fileW, int fileH) const;

  private:
    std::string folder_;

    std::string copyName(const std::string& file, const std::string& size) const;
};

}  // namespace eng::sdl
