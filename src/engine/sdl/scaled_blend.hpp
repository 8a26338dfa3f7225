// A large picture drawn at a size that changes every frame (the title's pulsing emblem), scaled
// and blended in one pass straight into a kept picture. SDL's software renderer stretches it into
// a temporary surface and blends that; a copy kept per size would cost a megabyte each.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace eng::sdl {

// A picture's pixels with their colour premultiplied by alpha, in its own channel order, and
// where each row is not fully clear.
class PremultipliedPicture {
  public:
    // From a 32-bit picture with an alpha channel (else ok() is false).
    explicit PremultipliedPicture(const SDL_Surface* picture);

    bool ok() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int alphaShift() const { return alphaShift_; }
    // Row y (0 to height), one pixel wider than the picture: the last column and row are repeated,
    // so a filter's second texel always exists.
    const uint32_t* row(int y) const { return pixels_.data() + size_t(y) * size_t(width_ + 1); }
    // The columns [first, end) of row y holding a pixel that is not fully clear; first == end
    // when none does.
    int first(int y) const { return spans_[size_t(y)].first; }
    int end(int y) const { return spans_[size_t(y)].end; }
    size_t bytes() const { return pixels_.size() * sizeof(uint32_t); }

  private:
    struct Span {
        int first = 0, end = 0;
    };
    int width_ = 0, height_ = 0, alphaShift_ = 24;
    std::vector<uint32_t> pixels_;
    std::vector<Span> spans_;
};

// Draws the picture stretched over the whole-pixel box `to` (bilinear, the edge texels stretched
// outwards, as SDL's linear scaling does), at an opacity of 0 to 1, over the pixels of `area` (a
// part of `to`). `target` holds area's pixels, row after row `pitch` pixels apart, in the
// picture's channel order; what is there is kept where the picture is clear.
void blendScaled(const PremultipliedPicture& picture, const SDL_Rect& to, float opacity,
                 const SDL_Rect& area, uint32_t* target, int pitch);

}  // namespace eng::sdl
