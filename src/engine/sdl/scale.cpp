#include "engine/sdl/scale.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::sdl {

namespace {

// The source texels one target pixel takes, with their weights (summing to 1).
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Shrinking: the share of each texel inside the pixel's footprint. Growing: linear between the
// two texels around the pixel's centre, the edge texels stretched outwards.
std::vector<Taps> tapsFor(int from, int to) {
    std::vector<Taps> taps(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        Taps& t = taps[static_cast<size_t>(i)];
        if (ratio > 1) {
            const double x0 = i * ratio, x1 = (i + 1) * ratio;
            t.first = static_cast<int>(std::floor(x0));
            const int last = std::min(from - 1, static_cast<int>(std::ceil(x1)) - 1);
            for (int s = t.first; s <= last; ++s)
                t.weights.push_back(static_cast<float>(
                    (std::min<double>(s + 1, x1) - std::max<double>(s, x0)) / ratio));
        } else {
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            t.first = std::min(static_cast<int>(centre), std::max(from - 2, 0));
            const float f = static_cast<float>(centre - t.first);
            t.weights = from > 1 ? std::vector<float>{1 - f, f} : std::vector<float>{1};
        }
    }
    return taps;
}

struct Pixel {
    float a = 0, r = 0, g = 0, b = 0;  // colour premultiplied by alpha
};

void add(Pixel& sum, const Pixel& p, float w) {
    sum.a += p.a * w;
    sum.r += p.r * w;
    sum.g += p.g * w;
    sum.b += p.b * w;
}

Uint32 packed(const Pixel& p) {
    if (p.a < 0.5f) return 0;
    const auto channel = [&](float v) {
        return static_cast<Uint32>(std::clamp(std::lround(v / p.a * 255), 0l, 255l));
    };
    const auto alpha = static_cast<Uint32>(std::clamp(std::lround(p.a), 0l, 255l));
    return alpha << 24 | channel(p.r) << 16 | channel(p.g) << 8 | channel(p.b);
}

// Reads a 32-bit picture in any channel order; others are converted first.
class Source {
  public:
    explicit Source(const SDL_Surface* picture) : picture_(picture) {
        const SDL_PixelFormat* f = picture->format;
        if (f->BytesPerPixel != 4 || !f->Amask) {
            // SDL reads the surface it converts without changing it.
            converted_ = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(picture),
                                                  SDL_PIXELFORMAT_ARGB8888, 0);
            picture_ = converted_;
        }
    }
    ~Source() { SDL_FreeSurface(converted_); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    bool ok() const { return picture_ != nullptr; }
    int w() const { return picture_->w; }
    int h() const { return picture_->h; }

    // Row y shrunk or grown across to the taps' width.
    void row(int y, const std::vector<Taps>& across, std::vector<Pixel>& out) const {
        const SDL_PixelFormat* f = picture_->format;
        const auto* texels = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(picture_->pixels) + y * picture_->pitch);
        for (size_t x = 0; x < across.size(); ++x) {
            const Taps& t = across[x];
            Pixel sum;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const Uint32 p = texels[t.first + k];
                const float a = static_cast<float>(p >> f->Ashift & 255);
                const float scale = a / 255;
                add(sum,
                    {a, (p >> f->Rshift & 255) * scale, (p >> f->Gshift & 255) * scale,
                     (p >> f->Bshift & 255) * scale},
                    t.weights[k]);
            }
            out[x] = sum;
        }
    }

  private:
    const SDL_Surface* picture_;
    SDL_Surface* converted_ = nullptr;
};

}  // namespace

SDL_Surface* scalePicture(const SDL_Surface* picture, int w, int h) {
    if (!picture || w <= 0 || h <= 0) return nullptr;
    const Source source(picture);
    if (!source.ok()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Each target row sums its source rows, each shrunk across first: a shrinking source row
    // serves at most two target rows, and only one row is held at a time.
    const std::vector<Taps> across = tapsFor(source.w(), w), down = tapsFor(source.h(), h);
    std::vector<Pixel> shrunk(static_cast<size_t>(w)), sum(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        const Taps& t = down[static_cast<size_t>(y)];
        std::fill(sum.begin(), sum.end(), Pixel{});
        for (size_t k = 0; k < t.weights.size(); ++k) {
            source.row(t.first + static_cast<int>(k), across, shrunk);
            for (int x = 0; x < w; ++x) add(sum[x], shrunk[x], t.weights[k]);
        }
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) row[x] = packed(sum[x]);
    }
    return out;
}

}  // namespace eng::sdl
