#include "engine/sdl/turn.hpp"

#include <algorithm>
#include <cmath>

#include "engine/sdl/scale.hpp"

namespace eng::sdl {

namespace {

// Room for every whole degree of a few sprites; a sprite that spins without end refills it.
constexpr size_t kMostPixels = 8 << 20;
constexpr size_t kMostTurns = 16384;

struct Premultiplied {
    float a = 0, r = 0, g = 0, b = 0;
};

void accumulate(const SDL_Surface* s, int x, int y, float weight, Premultiplied& sum) {
    if (weight <= 0) return;
    x = std::clamp(x, 0, s->w - 1);
    y = std::clamp(y, 0, s->h - 1);
    const Uint32 p =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    const float a = (p >> 24) * weight;
    sum.a += a;
    sum.r += (p >> 16 & 255) * a;
    sum.g += (p >> 8 & 255) * a;
    sum.b += (p & 255) * a;
}

// Bilinear sample at texel coordinates (texel centres at whole numbers), the edge texels
// stretched outwards; `coverage` of the pixel scales the alpha.
Uint32 sample(const SDL_Surface* s, float x, float y, float coverage) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    Premultiplied sum;
    accumulate(s, x0, y0, (1 - fx) * (1 - fy), sum);
    accumulate(s, x0 + 1, y0, fx * (1 - fy), sum);
    accumulate(s, x0, y0 + 1, (1 - fx) * fy, sum);
    accumulate(s, x0 + 1, y0 + 1, fx * fy, sum);
    if (sum.a * coverage < 0.5f) return 0;
    const auto channel = [&](float v) { return static_cast<Uint32>(std::lround(v / sum.a)); };
    return static_cast<Uint32>(std::lround(sum.a * coverage)) << 24 | channel(sum.r) << 16 |
           channel(sum.g) << 8 | channel(sum.b);
}

}  // namespace

SDL_Surface* turnPicture(const SDL_Surface* argb, const Turn& turn, int* left, int* top) {
    const float rad = turn.degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // The turned box's corners, from the pivot.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int corner = 0; corner < 4; ++corner) {
        const float x = (corner & 1 ? turn.w : 0) - turn.pivotX;
        const float y = (corner & 2 ? turn.h : 0) - turn.pivotY;
        const float tx = x * cs - y * sn, ty = x * sn + y * cs;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    *left = static_cast<int>(std::floor(minX));
    *top = static_cast<int>(std::floor(minY));
    const int w = static_cast<int>(std::ceil(maxX)) - *left;
    const int h = static_cast<int>(std::ceil(maxY)) - *top;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    const float toTexelX = static_cast<float>(argb->w) / turn.w;
    const float toTexelY = static_cast<float>(argb->h) / turn.h;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            // Turn the pixel's centre back into the unturned box.
            const float px = *left + x + 0.5f, py = *top + y + 0.5f;
            const float u = px * cs + py * sn + turn.pivotX;
            float v = -px * sn + py * cs + turn.pivotY;
            if (turn.flipped) v = turn.h - v;
            // Edges smoothed over one pixel of the screen, whatever the picture's scale.
            const float inside = std::min(std::min(u, turn.w - u), std::min(v, turn.h - v));
            const float coverage = std::clamp(inside + 0.5f, 0.0f, 1.0f);
            row[x] =
                coverage > 0 ? sample(argb, u * toTexelX - 0.5f, v * toTexelY - 0.5f, coverage) : 0;
        }
    }
    return out;
}

void TurnCache::clear() {
    turned_.clear();
    keptPixels_ = 0;
}

TurnCache::Turned TurnCache::get(const SdlTexture& picture, const Turn& turn) {
    const SDL_Surface* pixels = picture.pixels();
    if (!pixels) return {};
    const Key key{picture.id(), turn.w,      turn.h,
                  turn.pivotX,  turn.pivotY, static_cast<int>(std::lround(turn.degrees * 100)),
                  turn.flipped};
    // Turned the first time by the caller: a picture that spins to a new angle every frame
    // would gain nothing from being kept, and pays only this look-up.
    auto it = turned_.find(key);
    if (it == turned_.end()) {
        if (turned_.size() >= kMostTurns) clear();
        turned_[key] = {};
        return {};
    }
    if (it->second.texture) return it->second;
    Turned made;
    SDL_Surface* surface =
        turn.degrees == 0 && !turn.flipped && turn.pivotX == 0 && turn.pivotY == 0
            ? scalePicture(pixels, turn.w, turn.h)
            : turnPicture(pixels, turn, &made.left, &made.top);
    if (!surface) return {};
    const size_t size = static_cast<size_t>(surface->w) * surface->h;
    if (keptPixels_ + size > kMostPixels) clear();
    made.texture = textures_.upload(surface);
    SDL_FreeSurface(surface);
    keptPixels_ += size;
    turned_[key] = made;
    return made;
}

}  // namespace eng::sdl
