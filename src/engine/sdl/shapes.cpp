/*
 * Rasterises a filled or outlined rounded box into a new ARGB8888 surface, turning each pixel
 * centre's signed distance from the box's edge into alpha.
 */
#include "engine/sdl/shapes.hpp"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

// Signed distance from (px, py) to a box of half size (hw, hh) centred on 0 with corner radius r.
float boxDistance(float px, float py, float hw, float hh, float r) {
    const float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
    // At most one term is non-zero: `outside` beyond the inner box left after taking r off each
    // side, the negative min() within it.
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

// The caller owns the result, null on failure. A stroke straddles the edge, so a pad under
// strokeWidth / 2 can clip its outer half.
SDL_Surface* roundedBoxMask(float boxW, float boxH, float radius, float strokeWidth, int pad,
                            Uint32 rgb, float opacity) {
    const int w = static_cast<int>(std::ceil(boxW)) + 2 * pad;
    const int h = static_cast<int>(std::ceil(boxH)) + 2 * pad;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const float hw = boxW / 2, hh = boxH / 2;
    const float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            // Pixel centres, relative to the box centre.
            const float d = boxDistance(x + 0.5f - w / 2.0f, y + 0.5f - h / 2.0f, hw, hh, r);
            // The edge fades over one pixel: a fill goes from 1 at d = -0.5 to 0 at d = 0.5; a
            // stroke of 2 is full up to |d| = 0.5 and gone at 1.5.
            const float coverage =
                strokeWidth > 0 ? strokeWidth / 2 + 0.5f - std::fabs(d) : 0.5f - d;
            const auto a = static_cast<Uint32>(std::lround(std::clamp(coverage, 0.0f, 1.0f) *
                                                           std::clamp(opacity, 0.0f, 1.0f) * 255));
            // The colour is not premultiplied: clear pixels carry it too.
            row[x] = (a << 24) | (rgb & 0x00FFFFFFu);
        }
    }
    return out;
}

}  // namespace eng::sdl
