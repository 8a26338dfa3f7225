// Pictures resampled once to their drawn size.
#include "engine/sdl/scale.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Owns the SDL surface and frees it at the end of the scope, also when an assertion leaves the
// test early; SDL accepts null there. at() reads four bytes a pixel, so it suits only 32-bit
// surfaces.
struct Surface {
    SDL_Surface* s;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t at(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                 y * s->pitch)[x];
    }
};

// A picture of w x h from rows of 0xAARRGGBB, in the given format.
Surface picture(int w, int h, const std::vector<uint32_t>& argb, Uint32 format) {
    Surface plain(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(plain.s->pixels) +
                                        y * plain.s->pitch)[x] = argb[size_t(y * w + x)];
    // The conversion makes a new surface, so the plain one can be freed on return.
    return Surface(SDL_ConvertSurfaceFormat(plain.s, format, 0));
}

int channel(uint32_t p, int shift) {
    return int(p >> shift & 255);
}

TEST(ScalePicture, ShrinkingAveragesTheAreaEachPixelCovers) {
    // Black and white stripes, one texel wide: halved, every pixel is their mean grey.
    std::vector<uint32_t> stripes;
    // Rows are four texels wide, an even number, so each starts with black and the stripes run
    // down the picture. Every 2 x 2 block then holds two black and two white texels, with a mean
    // of 127.5.
    for (int i = 0; i < 16; ++i) stripes.push_back(i % 2 ? 0xFFFFFFFF : 0xFF000000);
    for (Uint32 format :
         {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGB24}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        Surface source = picture(4, 4, stripes, format);
        Surface half(eng::sdl::scalePicture(source.s, 2, 2));
        ASSERT_TRUE(half.s);
        ASSERT_EQ(half.s->w, 2);
        ASSERT_EQ(half.s->h, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                // Alpha is in the top byte of the result for all three sources, and the one
                // without alpha comes out opaque.
                EXPECT_EQ(channel(half.at(x, y), 24), 255);
                for (int shift : {0, 8, 16}) EXPECT_NEAR(channel(half.at(x, y), shift), 128, 1);
            }
    }
}

TEST(ScalePicture, ClearTexelsDoNotDarkenAnEdge) {
    // An opaque white texel beside a clear black one: their mean is half-clear white, not grey.
    Surface source = picture(2, 1, {0xFFFFFFFF, 0x00000000}, SDL_PIXELFORMAT_ARGB8888);
    Surface one(eng::sdl::scalePicture(source.s, 1, 1));
    ASSERT_TRUE(one.s);
    EXPECT_NEAR(channel(one.at(0, 0), 24), 128, 1);
    // The colour is weighted by alpha: (255 * 255 + 0 * 0) / (255 + 0) = 255. An unweighted mean
    // would give 128, a dark fringe.
    for (int shift : {0, 8, 16}) EXPECT_EQ(channel(one.at(0, 0), shift), 255);
}

TEST(ScalePicture, GrowingBlendsNeighboursAndKeepsTheEnds) {
    Surface source = picture(2, 1, {0xFF000000, 0xFFFFFFFF}, SDL_PIXELFORMAT_ARGB8888);
    Surface grown(eng::sdl::scalePicture(source.s, 4, 2));
    ASSERT_TRUE(grown.s);
    // Pixel centres map to (x + 0.5) * 2 / 4 - 0.5, which is -0.25, 0.25, 0.75 and 1.25. Held to
    // the range 0 to 1 and multiplied by 255, these give the four values. Both rows match, as the
    // source has only one.
    const int expected[4] = {0, 64, 191, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_NEAR(channel(grown.at(x, y), 8), expected[x], 1) << x;
}

TEST(ScalePicture, RefusesEmptySizes) {
    Surface source = picture(2, 1, {0xFF000000, 0xFFFFFFFF}, SDL_PIXELFORMAT_ARGB8888);
    // A zero width or a missing source gives null instead of an empty surface.
    EXPECT_EQ(eng::sdl::scalePicture(source.s, 0, 4), nullptr);
    EXPECT_EQ(eng::sdl::scalePicture(nullptr, 4, 4), nullptr);
}

}  // namespace
