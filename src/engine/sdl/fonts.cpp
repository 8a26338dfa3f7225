/*
 * Lays out text in lines, measures it and draws it with SDL_ttf. measure() and render() both take
 * a font from the cache and break the text with layoutLines(), which splits at newlines and then
 * wraps each paragraph by words. measure() works at the cache's own scale and returns content
 * units, while render() works at the scale it is given and returns a surface in pixels.
 */
#include "engine/sdl/fonts.hpp"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length of the UTF-8 sequence that starts with byte c (1 for a stray continuation byte).
size_t sequenceLength(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Empty parts are kept, so there is always at least one: "a  b" split at spaces gives "a", "" and
// "b", and empty text gives one empty part.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Appends a word that does not fit a line by itself as several lines; returns the rest.
std::string breakWord(TTF_Font* font, const std::string& word, int wrapPixels,
                      std::vector<std::string>& lines) {
    std::string piece;
    for (size_t i = 0; i < word.size();) {
        const size_t n = std::min(sequenceLength(word[i]), word.size() - i);
        const std::string next = piece + word.substr(i, n);
        // A piece takes its first character even if that alone is too wide, so the loop cannot
        // push empty lines. With characters 10 pixels wide and a limit of 25, "abcde" pushes "ab"
        // and "cd" and returns "e".
        if (!piece.empty() && textWidth(font, next) > wrapPixels) {
            lines.push_back(piece);
            piece = word.substr(i, n);
        } else {
            piece = next;
        }
        i += n;
    }
    return piece;
}

// Fills each line with as many words as fit. The rest of a broken word stays as the current line,
// so the next word can follow it.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int wrapPixels,
                   std::vector<std::string>& lines) {
    std::string line;
    for (const std::string& word : splitOn(paragraph, ' ')) {
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(font, candidate) <= wrapPixels) {
            line = candidate;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line =
            textWidth(font, word) <= wrapPixels ? word : breakWord(font, word, wrapPixels, lines);
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    lines.push_back(line);
}

// Lays white glyphs into the white canvas by coverage; a plain blend would darken the edges.
void mergeCoverage(SDL_Surface* glyphs, SDL_Surface* canvas, int left, int top) {
    for (int y = 0; y < glyphs->h; ++y) {
        const int cy = top + y;
        if (cy < 0 || cy >= canvas->h) continue;
        const auto* src = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch);
        auto* dst =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + cy * canvas->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            const int cx = left + x;
            if (cx < 0 || cx >= canvas->w) continue;
            // Where glyphs overlap the stronger coverage wins: 0x40 laid over 0x80 leaves 0x80.
            // Both surfaces must be ARGB8888, with alpha in the top byte.
            const Uint32 a = std::max(src[x] >> 24, dst[cx] >> 24);
            dst[cx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}

}  // namespace

std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int wrapPixels) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : splitOn(text, '\n')) {
        if (wrapPixels <= 0)
            lines.push_back(paragraph);
        else
            wrapParagraph(font, paragraph, wrapPixels, lines);
    }
    return lines;
}

FontCache::FontCache(std::string resourceDir, float scale)
    : resourceDir_(std::move(resourceDir)), scale_(scale), ready_(TTF_Init() == 0) {
    if (!ready_) SDL_Log("fonts are not available: %s", TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL_ttf is still running.
    for (auto& entry : fonts_) TTF_CloseFont(entry.second);
    if (ready_) TTF_Quit();
}

int FontCache::pixelSize(const TextStyle& style, float scale) {
    // At least one pixel, however small the scale; size 12 at scale 1.5 gives 18.
    return std::max(1, static_cast<int>(std::lround(style.size * scale)));
}

// The cache owns the font, so callers must not close it. A path that fails is logged once but
// tried again on later calls.
TTF_Font* FontCache::font(const std::string& file, int pixelSize) {
    if (!ready_ || file.empty()) return nullptr;
    const auto key = std::make_pair(file, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string path = file[0] == '/' ? file : resourceDir_ + "/" + file;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (failed_.insert(path).second)
            SDL_Log("font %s does not open: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

TextSize FontCache::measure(const TextStyle& style, const std::string& text) {
    TTF_Font* f = font(style.font, pixelSize(style, scale_));
    if (!f) return {};
    const int wrap = static_cast<int>(std::lround(style.wrapWidth * scale_));
    const auto lines = layoutLines(f, text, wrap);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, textWidth(f, line));
    // The last line takes the full font height and the ones before it a line skip each: height 20,
    // skip 22 and three lines make 64 pixels, or 32 units at scale 2. Even empty text has one
    // line, so the subtraction cannot wrap around.
    const int height = TTF_FontHeight(f) + TTF_FontLineSkip(f) * static_cast<int>(lines.size() - 1);
    // A wrapped text is as wide as its box, so alignment inside it shows.
    const float width = style.wrapWidth > 0 ? style.wrapWidth : widest / scale_;
    return {width, height / scale_};
}

SDL_Surface* FontCache::render(const TextStyle& style, const std::string& text, float scale) {
    TTF_Font* f = font(style.font, pixelSize(style, scale));
    if (!f || text.empty()) return nullptr;
    const int wrap = static_cast<int>(std::lround(style.wrapWidth * scale));
    const auto lines = layoutLines(f, text, wrap);
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& line : lines) {
        widths.push_back(textWidth(f, line));
        widest = std::max(widest, widths.back());
    }
    // A text of newlines alone has no width, yet the surface needs at least one pixel.
    const int width = std::max(1, wrap > 0 ? wrap : widest);
    const int skip = TTF_FontLineSkip(f);
    const int height = TTF_FontHeight(f) + skip * static_cast<int>(lines.size() - 1);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Transparent but white, as mergeCoverage() leaves it, so that pixels differ in alpha alone.
    SDL_FillRect(out, nullptr, 0x00FFFFFFu);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank line draws nothing but still takes up its height, since the position comes from
        // the index.
        if (lines[i].empty()) continue;
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(f, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        SDL_Surface* glyphs =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(rendered);
        if (!glyphs) continue;
        int left = 0;
        // In a box of 200 a line of 150 starts at 25 when centred and at 50 when right-aligned. A
        // line wider than the box gets a negative start and is clipped by mergeCoverage().
        if (style.align == TextAlign::kCenter) left = (width - widths[i]) / 2;
        if (style.align == TextAlign::kRight) left = width - widths[i];
        mergeCoverage(glyphs, out, left, static_cast<int>(i) * skip);
        SDL_FreeSurface(glyphs);
    }
    return out;
}

}  // namespace eng::sdl
