// Pictures far larger than they are drawn (the title's 2048-pixel emblem drawn at 450), kept at
// their drawn size in the temporary folder: the next start reads a few hundred kilobytes instead
// of decoding and shrinking the whole file again. A copy that does not match its file (changed
// since, cut short, damaged) is made again; one that is not a file of ours (a planted link or
// FIFO) is neither read nor replaced.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace eng::sdl {

class KeptPictures {
  public:
    // Files of this many pixels or more are kept.
    static constexpr long kLargePixels = 1024 * 1024;

    // temporaryDir: the copies go under its "pictures" folder; empty keeps none.
    explicit KeptPictures(std::string temporaryDir) : dir_(std::move(temporaryDir)) {}

    static bool worthKeeping(int fileW, int fileH) { return long(fileW) * fileH >= kLargePixels; }

    struct Found {
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> picture{nullptr, SDL_FreeSurface};
        int fileW = 0, fileH = 0;
        bool mayKeep = false;  // no copy, or a stale one of ours: a new one may be written
    };
    // The copy of the resource `name` (whose file is `file`) kept for `size`, in ARGB8888.
    Found find(const std::string& file, const std::string& name, const std::string& size) const;
    // Keeps an ARGB8888 picture made from the file; a failure only costs the next start time.
    void keep(const std::string& file, const std::string& name, const std::string& size,
              const SDL_Surface* picture, int fileW, int fileH) const;

  private:
    std::string dir_;

    // False, said on the console, when the temporary folder is something else (a planted link).
    bool usable() const;
};

}  // namespace eng::sdl
