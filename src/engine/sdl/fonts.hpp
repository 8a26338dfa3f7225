// Fonts opened once per (file, pixel size), and texts laid out in lines: measured in content
// units and rendered white (the colour is a colour mod, so a recoloured text keeps its texture).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.hpp"

namespace eng::sdl {

class FontCache : public TextLayout {
  public:
    // scale: pixels per content unit at which texts are measured.
    FontCache(std::string resourceDir, float scale);
    ~FontCache() override;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    TextSize measure(const TextStyle& style, const std::string& text) override;

    // White glyphs on transparent pixels at `scale`, laid out as measure() does; null for empty
    // text or a font that does not open. The caller frees the surface.
    SDL_Surface* render(const TextStyle& style, const std::string& text, float scale);

    // The pixel size a style's font is opened at.
    static int pixelSize(const TextStyle& style, float scale);

  private:
    std::string resourceDir_;
    float scale_;
    bool ready_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> failed_;

    TTF_Font* font(const std::string& file, int pixelSize);
};

// Breaks a text into lines no wider than wrapPixels (0: only at newlines); a word too long for a
// line is broken between characters.
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int wrapPixels);

}  // namespace eng::sdl
