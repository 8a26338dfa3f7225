/*
 * Resizes pictures by weighted averages, first across and then down, taking the source one row at
 * a time from top to bottom. The weights for both directions are worked out once, when the scaler
 * is built. Each incoming row is shrunk or stretched to the target width, added to the sums of the
 * target rows it touches, and those rows are written out as soon as their last source row is in.
 * Colours are summed multiplied by alpha and divided by it again on writing. The finished surface
 * is handed over only after every source row has been given.
 */
#include "engine/sdl/scale.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::sdl {

namespace {

using Taps = RowScaler::Taps;
using Pixel = RowScaler::Pixel;

// Shrinking: the share of each texel inside the pixel's footprint. Growing: linear between the
// two texels around the pixel's centre, the edge texels stretched outwards.
std::vector<Taps> tapsFor(int from, int to) {
    std::vector<Taps> taps(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        Taps& t = taps[static_cast<size_t>(i)];
        if (ratio > 1) {
            // From 5 texels to 2 the ratio is 2.5: pixel 0 covers 0 to 2.5 and weighs texels 0, 1,
            // 2 by 0.4, 0.4, 0.2; pixel 1 weighs texels 2, 3, 4 by 0.2, 0.4, 0.4. Texel 2 is
            // shared, and each pixel's weights add up to 1.
            const double x0 = i * ratio, x1 = (i + 1) * ratio;
            t.first = static_cast<int>(std::floor(x0));
            // The cap keeps a rounding error in x1 from reaching one texel past the end.
            const int last = std::min(from - 1, static_cast<int>(std::ceil(x1)) - 1);
            for (int s = t.first; s <= last; ++s)
                t.weights.push_back(static_cast<float>(
                    (std::min<double>(s + 1, x1) - std::max<double>(s, x0)) / ratio));
        } else {
            // From 2 texels to 4, pixel 1 has its centre at 1.5 * 0.5 - 0.5 = 0.25, so it takes
            // 0.75 of texel 0 and 0.25 of texel 1.
            const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
            // Stops at the last pair, so the second tap stays inside the source; a centre on the
            // last texel then gets weights 0 and 1.
            t.first = std::min(static_cast<int>(centre), std::max(from - 2, 0));
            const float f = static_cast<float>(centre - t.first);
            t.weights = from > 1 ? std::vector<float>{1 - f, f} : std::vector<float>{1};
        }
    }
    return taps;
}

void add(Pixel& sum, const Pixel& p, float w) {
    sum.a += p.a * w;
    sum.r += p.r * w;
    sum.g += p.g * w;
    sum.b += p.b * w;
}

Uint32 packed(const Pixel& p) {
    // Such an alpha rounds to 0 anyway, and leaving here also avoids dividing by zero below.
    if (p.a < 0.5f) return 0;
    const auto channel = [&](float v) {
        return static_cast<Uint32>(std::clamp(std::lround(v / p.a * 255), 0l, 255l));
    };
    const auto alpha = static_cast<Uint32>(std::clamp(std::lround(p.a), 0l, 255l));
    return alpha << 24 | channel(p.r) << 16 | channel(p.g) << 8 | channel(p.b);
}

// A 32-bit picture with alpha, in any channel order; others are converted first.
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
    const SDL_PixelFormat* format() const { return picture_->format; }
    const Uint32* row(int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture_->pixels) +
                                               y * picture_->pitch);
    }

  private:
    const SDL_Surface* picture_;
    SDL_Surface* converted_ = nullptr;
};

// The last source row a target pixel takes.
int lastTap(const Taps& t) {
    return t.first + static_cast<int>(t.weights.size()) - 1;
}

}  // namespace

SDL_Surface* scalePicture(const SDL_Surface* picture, int w, int h) {
    if (!picture || w <= 0 || h <= 0) return nullptr;
    const Source source(picture);
    if (!source.ok()) return nullptr;
    RowScaler scaler(source.w(), source.h(), w, h);
    for (int y = 0; y < source.h(); ++y) scaler.addRow(source.row(y), source.format());
    return scaler.finish();
}

RowScaler::RowScaler(int fromW, int fromH, int w, int h) : fromH_(fromH), target_(nullptr) {
    // With target_ left null, addRow ignores its rows and finish returns null; a surface that
    // can't be created ends the same way.
    if (fromW < 1 || fromH < 1 || w < 1 || h < 1) return;
    across_ = tapsFor(fromW, w);
    down_ = tapsFor(fromH, h);
    shrunk_.resize(static_cast<size_t>(w));
    target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}

RowScaler::~RowScaler() {
    SDL_FreeSurface(target_);
}

// Each target row sums its source rows, each shrunk across first, in the order they come: a
// shrinking source row serves at most two target rows.
void RowScaler::addRow(const Uint32* texels, const SDL_PixelFormat* f) {
    if (!target_ || rowsIn_ >= fromH_) return;
    const int s = rowsIn_++;
    for (size_t x = 0; x < across_.size(); ++x) {
        const Taps& t = across_[x];
        Pixel sum;
        for (size_t k = 0; k < t.weights.size(); ++k) {
            const Uint32 p = texels[t.first + k];
            const float a = static_cast<float>(p >> f->Ashift & 255);
            // Weighting colour by alpha keeps a transparent texel's hidden colour out of the
            // average: opaque red beside a clear texel, half each, comes out as full red at alpha
            // 128.
            const float scale = a / 255;
            add(sum,
                {a, (p >> f->Rshift & 255) * scale, (p >> f->Gshift & 255) * scale,
                 (p >> f->Bshift & 255) * scale},
                t.weights[k]);
        }
        shrunk_[x] = sum;
    }
    const int h = target_->h;
    // First taps never decrease with y, so the loop can stop at the first target row that starts
    // below this source row.
    for (int y = firstOpen_; y < h && down_[static_cast<size_t>(y)].first <= s; ++y) {
        const Taps& t = down_[static_cast<size_t>(y)];
        // open_[0] holds the sums of target row firstOpen_, the next entry those of the row after
        // it, and so on.
        const auto i = static_cast<size_t>(y - firstOpen_);
        if (i == open_.size()) open_.emplace_back(shrunk_.size());
        if (s > lastTap(t)) continue;
        const float weight = t.weights[static_cast<size_t>(s - t.first)];
        for (size_t x = 0; x < shrunk_.size(); ++x) add(open_[i][x], shrunk_[x], weight);
    }
    // Target rows whose every source row is in are done.
    while (firstOpen_ < h && !open_.empty() &&
           lastTap(down_[static_cast<size_t>(firstOpen_)]) <= s) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) +
                                              firstOpen_ * target_->pitch);
        for (size_t x = 0; x < shrunk_.size(); ++x) row[x] = packed(open_.front()[x]);
        // Dropped together with the step of firstOpen_, or the sums would no longer line up with
        // their rows.
        open_.erase(open_.begin());
        ++firstOpen_;
    }
}

SDL_Surface* RowScaler::finish() {
    if (!target_ || rowsIn_ != fromH_ || firstOpen_ != target_->h) return nullptr;
    SDL_Surface* done = target_;
    // The caller now owns the surface, so the destructor must not free it; a second call returns
    // null.
    target_ = nullptr;
    return done;
}

}  // namespace eng::sdl
