// A picture scaled and blended in one pass agrees with the plain definition: premultiplied
// bilinear sampling with the edge texels stretched outwards, put over what is there.
#include "engine/sdl/scaled_blend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using eng::sdl::blendScaled;
using eng::sdl::PremultipliedPicture;

// Owns a 32-bit ARGB surface and frees it with the scope. at() returns a reference, so the tests
// paint through it as well as read.
struct Surface {
    SDL_Surface* s;
    explicit Surface(int w, int h)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t& at(int x, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
    }
};

// 0xAARRGGBB as four floats 0 to 1 (a, r, g, b), colour premultiplied.
std::array<double, 4> premultiplied(uint32_t p) {
    // A half-clear red, 0x80FF0000, becomes about 0.5 in both alpha and red. A clear texel becomes
    // all zeros whatever its colour bytes, so it adds no colour when neighbours are mixed.
    const double a = (p >> 24) / 255.0;
    return {a, (p >> 16 & 255) / 255.0 * a, (p >> 8 & 255) / 255.0 * a, (p & 255) / 255.0 * a};
}

// The definition, pixel by pixel in floating point.
void reference(Surface& picture, const SDL_Rect& to, double opacity, const SDL_Rect& area,
               std::vector<uint32_t>& target) {
    const int w = picture.s->w, h = picture.s->h;
    auto texel = [&](int x, int y) {
        // Holding the coordinates inside the picture lets the sampling below ask for x0 + 1 or y0
        // + 1 at the last texel and get the edge again.
        return premultiplied(picture.at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)));
    };
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x) {
            // Maps the centre of a target pixel to a place among texel centres. In the grown case,
            // 9 texels over 23 pixels from x = 2, pixel 13 gives 11.5 * 9 / 23 - 0.5 = 4, exactly
            // texel 4. Pixel 2 gives about -0.3 and is held at 0, as are the area's pixels left of
            // the box, which therefore repeat the edge.
            const double u = std::clamp((area.x + x - to.x + 0.5) * w / to.w - 0.5, 0.0, w - 1.0);
            const double v = std::clamp((area.y + y - to.y + 0.5) * h / to.h - 0.5, 0.0, h - 1.0);
            const int x0 = int(u), y0 = int(v);
            const double fx = u - x0, fy = v - y0;
            std::array<double, 4> s{};
            // The four weights add up to 1. Opacity scales alpha and colour alike, which keeps the
            // sample premultiplied.
            for (int i = 0; i < 4; ++i)
                s[size_t(i)] = opacity * ((1 - fx) * (1 - fy) * texel(x0, y0)[size_t(i)] +
                                          fx * (1 - fy) * texel(x0 + 1, y0)[size_t(i)] +
                                          (1 - fx) * fy * texel(x0, y0 + 1)[size_t(i)] +
                                          fx * fy * texel(x0 + 1, y0 + 1)[size_t(i)]);
            uint32_t& d = target[size_t(y * area.w + x)];
            uint32_t out = 0;
            for (int i = 0; i < 4; ++i) {
                const int shift = 24 - 8 * i;
                const double under = (d >> shift & 255) / 255.0;
                // Source over target: s[0] is the sample's alpha, so what is underneath keeps the
                // remaining share. Alpha follows the same formula, and an opaque target stays
                // opaque.
                const double c = s[size_t(i)] + under * (1 - s[0]);
                out |= uint32_t(std::lround(std::clamp(c, 0.0, 1.0) * 255)) << shift;
            }
            d = out;
        }
}

// Compares byte by byte, since the difference of two whole pixels would mix the channels. Both
// pictures must have the same number of pixels.
int largestApart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255)));
    return most;
}

enum class Fill { kPattern, kClear, kOpaque };

// A picture with clear margins, soft edges and colour that changes across it.
void paint(Surface& picture, Fill fill) {
    for (int y = 0; y < picture.s->h; ++y)
        for (int x = 0; x < picture.s->w; ++x) {
            // Alpha is 0 in the left column and the bottom row and from 40 to 255 elsewhere; at
            // (1, 0) it is 40 + 37 = 77.
            uint32_t a = x == 0 || y == picture.s->h - 1 ? 0 : 40 + (x * 37 + y * 53) % 216;
            // The colour bytes stay in place under zero alpha, so a blend that let hidden colour
            // through would show up.
            if (fill == Fill::kClear) a = 0;
            if (fill == Fill::kOpaque) a = 255;
            const uint32_t r = (x * 29) & 255, g = (y * 41) & 255, b = (x * y * 7) & 255;
            picture.at(x, y) = a << 24 | r << 16 | g << 8 | b;
        }
}

// Both rectangles are in target coordinates. The box may start at negative positions or reach past
// the area, which is how clipping is tried.
struct Case {
    const char* what;
    int w, h;       // the picture
    SDL_Rect to;    // where it is drawn
    SDL_Rect area;  // the part of the target drawn
    float opacity;
    Fill fill;
};

TEST(ScaledBlend, AgreesWithBilinearPremultipliedDrawing) {
    const Case cases[] = {
        {"grown", 9, 7, {2, 3, 23, 17}, {0, 0, 28, 24}, 1, Fill::kPattern},
        {"shrunk", 31, 23, {1, 2, 17, 12}, {0, 0, 20, 16}, 1, Fill::kPattern},
        {"own size", 12, 10, {3, 3, 12, 10}, {0, 0, 18, 16}, 1, Fill::kPattern},
        {"clipped at the target's edges",
         16,
         16,
         {-5, -7, 30, 29},
         {0, 0, 20, 18},
         1,
         Fill::kPattern},
        {"clipped inside", 16, 16, {0, 0, 37, 37}, {9, 11, 13, 8}, 1, Fill::kPattern},
        {"half opaque", 10, 10, {0, 0, 15, 13}, {0, 0, 15, 13}, 0.5f, Fill::kPattern},
        {"fully clear", 10, 10, {0, 0, 14, 14}, {0, 0, 14, 14}, 1, Fill::kClear},
        {"fully opaque", 10, 10, {1, 1, 13, 12}, {0, 0, 15, 15}, 0.8f, Fill::kOpaque},
        {"one texel", 1, 1, {0, 0, 5, 4}, {0, 0, 5, 4}, 1, Fill::kOpaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface picture(c.w, c.h);
        paint(picture, c.fill);
        const PremultipliedPicture kept(picture.s);
        ASSERT_TRUE(kept.ok());
        std::vector<uint32_t> under(size_t(c.area.w * c.area.h));
        // An opaque ground whose colour changes from pixel to pixel, so that a wrong share of it
        // or a shifted row is noticed.
        for (size_t i = 0; i < under.size(); ++i)
            under[i] = 0xFF000000 | uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
        std::vector<uint32_t> drawn = under, expected = under;
        // The pointer stands for the area's top left pixel, not the target's, and the last
        // argument is the row length in pixels.
        blendScaled(kept, c.to, c.opacity, c.area, drawn.data(), c.area.w);
        reference(picture, c.to, c.opacity, c.area, expected);
        EXPECT_LE(largestApart(drawn, expected), 2);
        if (c.fill == Fill::kClear) {
            // A clear picture must leave the ground exactly as it was; the tolerance of 2 is not
            // enough here.
            EXPECT_EQ(drawn, under);
        }
    }
}

TEST(ScaledBlend, LeavesThePixelsOutsideItsBoxAndAreaAlone) {
    Surface picture(8, 8);
    paint(picture, Fill::kOpaque);
    const PremultipliedPicture kept(picture.s);
    // A target of 12 x 12; the picture's box covers 4..9 across and down, the area the upper half.
    std::vector<uint32_t> target(144, 0xFF102030);
    const SDL_Rect to{4, 4, 6, 6};
    const SDL_Rect area{4, 4, 6, 3};
    // The area starts at (4, 4), which is index 4 * 12 + 4 = 52, and rows of the whole target are
    // 12 pixels apart.
    blendScaled(kept, to, 1, area, target.data() + 4 * 12 + 4, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inside = x >= 4 && x < 10 && y >= 4 && y < 7;
            // Checks both ways: pixels in columns 4 to 9 of rows 4 to 6 must all have changed, and
            // the rest must not. The picture is opaque, so the ground can't show through inside.
            EXPECT_EQ(target[size_t(y * 12 + x)] == 0xFF102030, !inside) << x << "," << y;
        }
}

TEST(ScaledBlend, KnowsWhereEachRowIsClear) {
    Surface picture(6, 3);
    paint(picture, Fill::kClear);
    picture.at(2, 1) = 0x80FFFFFF;
    // Black with an alpha of 1 still counts as drawn. Texel 3 between the two stays clear, yet
    // lies inside the row's span.
    picture.at(4, 1) = 0x01000000;
    const PremultipliedPicture kept(picture.s);
    // A clear row is an empty span: first and end are equal, whatever their value.
    EXPECT_EQ(kept.first(0), kept.end(0));
    EXPECT_EQ(kept.first(1), 2);
    // The end is one past the last texel that is not clear, here 4 + 1.
    EXPECT_EQ(kept.end(1), 5);
    EXPECT_EQ(kept.first(2), kept.end(2));
    // Without an alpha channel there is nothing to keep.
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888);
    EXPECT_FALSE(PremultipliedPicture(plain).ok());
    SDL_FreeSurface(plain);
}

}  // namespace
