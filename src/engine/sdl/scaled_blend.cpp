#include "engine/sdl/scaled_blend.hpp"

#include <algorithm>
#include <cmath>

// The two inner loops are written for the compiler to vectorise (each pixel a lane, two channels
// at a time in its halves); on x86-64 a second copy for AVX2, chosen when the program loads,
// handles eight pixels at once and gathers the filter's texels.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define GLIMMERLO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GLIMMERLO_VECTOR_CLONES
#endif

namespace eng::sdl {

namespace {

constexpr uint32_t kLow = 0x00FF00FF;   // the first and third channels
constexpr uint32_t kHalf = 0x00800080;  // rounding, in both

// p and q mixed with weights that sum to at most 256, every channel at once.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t wp, uint32_t wq) {
    const uint32_t low = ((p & kLow) * wp + (q & kLow) * wq + kHalf) >> 8 & kLow;
    const uint32_t high = ((p >> 8 & kLow) * wp + (q >> 8 & kLow) * wq + kHalf) & ~kLow;
    return low | high;
}

// A premultiplied pixel over another: d * (255 - alpha) / 255, rounded, plus s.
inline uint32_t over(uint32_t s, uint32_t d, int alphaShift) {
    const uint32_t keep = 255 - (s >> alphaShift & 255);
    uint32_t low = (d & kLow) * keep + kHalf;
    low = (low + (low >> 8 & kLow)) >> 8 & kLow;
    uint32_t high = (d >> 8 & kLow) * keep + kHalf;
    high = (high + (high >> 8 & kLow)) & ~kLow;
    return s + (low | high);
}

// Row `texels` mixed across into out[0, n): out[i] takes texels first[i] and first[i] + 1.
GLIMMERLO_VECTOR_CLONES
void mixAcross(const uint32_t* __restrict texels, const int* __restrict first,
               const uint32_t* __restrict weight, int n, uint32_t* __restrict out) {
    for (int i = 0; i < n; ++i) {
        const uint32_t w = weight[i];
        out[i] = mix(texels[first[i]], texels[first[i] + 1], 256 - w, w);
    }
}

// Two mixed rows mixed down (weights summing to the opacity, 0 to 256) and put over out[0, n).
GLIMMERLO_VECTOR_CLONES
void mixDownOver(const uint32_t* __restrict upper, const uint32_t* __restrict lower,
                 uint32_t wUpper, uint32_t wLower, int alphaShift, int n,
                 uint32_t* __restrict out) {
    for (int i = 0; i < n; ++i)
        out[i] = over(mix(upper[i], lower[i], wUpper, wLower), out[i], alphaShift);
}

// Where target pixels [begin, end) of a side `to` long fall on a side `from` texels long: the
// first of the two texels each takes, and the second's weight (0 to 256).
struct Taps {
    std::vector<int> first;
    std::vector<uint32_t> weight;
};

Taps tapsFor(int from, int to, int begin, int end) {
    Taps taps;
    const double ratio = double(from) / to;
    for (int i = begin; i < end; ++i) {
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, from - 1.0);
        const int t = static_cast<int>(centre);
        taps.first.push_back(t);
        taps.weight.push_back(static_cast<uint32_t>(std::lround((centre - t) * 256)));
    }
    return taps;
}

// The target columns whose texels reach into [first, end) of a row.
std::pair<int, int> reach(const Taps& across, int first, int end) {
    if (first >= end) return {0, 0};
    const auto b = std::lower_bound(across.first.begin(), across.first.end(), first - 1);
    const auto e = std::upper_bound(b, across.first.end(), end - 1);
    return {int(b - across.first.begin()), int(e - across.first.begin())};
}

std::pair<int, int> unite(std::pair<int, int> a, std::pair<int, int> b) {
    if (a.first >= a.second) return b;
    if (b.first >= b.second) return a;
    return {std::min(a.first, b.first), std::max(a.second, b.second)};
}

// A picture row mixed across, over the columns any target row that takes it reaches.
struct MixedRow {
    int row = -1;
    std::pair<int, int> columns{0, 0};
    std::vector<uint32_t> pixels;
};

}  // namespace

PremultipliedPicture::PremultipliedPicture(const SDL_Surface* picture) {
    if (!picture || picture->w <= 0 || picture->h <= 0) return;
    const SDL_PixelFormat* f = picture->format;
    if (f->BytesPerPixel != 4 || !f->Amask || SDL_MUSTLOCK(picture)) return;
    width_ = picture->w;
    height_ = picture->h;
    alphaShift_ = f->Ashift;
    const size_t stride = size_t(width_) + 1;
    pixels_.resize(stride * size_t(height_ + 1));
    spans_.resize(size_t(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch);
        uint32_t* out = pixels_.data() + size_t(y) * stride;
        Span span{width_, 0};
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = in[x], a = p >> alphaShift_ & 255;
            uint32_t premultiplied = a << alphaShift_;
            for (int shift = 0; shift < 32; shift += 8)
                if (shift != alphaShift_)
                    premultiplied |= ((p >> shift & 255) * a + 127) / 255 << shift;
            out[x] = premultiplied;
            if (a) span = {std::min(span.first, x), x + 1};
        }
        out[width_] = out[width_ - 1];
        spans_[size_t(y)] = span.first < span.end ? span : Span{};
    }
    std::copy_n(row(height_ - 1), stride, pixels_.data() + size_t(height_) * stride);
    spans_[size_t(height_)] = spans_[size_t(height_) - 1];
}

void blendScaled(const PremultipliedPicture& picture, const SDL_Rect& to, float opacity,
                 const SDL_Rect& area, uint32_t* target, int pitch) {
    if (!picture.ok() || to.w <= 0 || to.h <= 0 || area.w <= 0 || area.h <= 0) return;
    const auto strength = static_cast<uint32_t>(std::lround(std::clamp(opacity, 0.0f, 1.0f) * 256));
    if (strength == 0) return;
    const Taps across = tapsFor(picture.width(), to.w, area.x - to.x, area.x - to.x + area.w);
    const Taps down = tapsFor(picture.height(), to.h, area.y - to.y, area.y - to.y + area.h);
    // Each picture row's reach, found once: rows first - 1 to last + 2 are asked for.
    const int top = std::max(0, down.first.front() - 1);
    const int bottom = std::min(picture.height(), down.first.back() + 2);
    std::vector<std::pair<int, int>> reaches;
    for (int row = top; row <= bottom; ++row)
        reaches.push_back(reach(across, picture.first(row), picture.end(row)));
    const auto reachOf = [&](int row) {
        return row < top || row > bottom ? std::pair<int, int>{0, 0} : reaches[size_t(row - top)];
    };
    MixedRow kept[2];
    const auto mixed = [&](int row, int other) -> const MixedRow& {
        for (const MixedRow& m : kept)
            if (m.row == row) return m;
        MixedRow& m = kept[0].row == other ? kept[1] : kept[0];
        m.row = row;
        // Wide enough for the rows above and below it, so both target rows that take it can.
        m.columns = unite(unite(reachOf(row - 1), reachOf(row)), reachOf(row + 1));
        m.pixels.resize(size_t(area.w));
        const int b = m.columns.first, n = m.columns.second - b;
        if (n > 0)
            mixAcross(picture.row(row), across.first.data() + b, across.weight.data() + b, n,
                      m.pixels.data() + b);
        return m;
    };
    for (int y = 0; y < area.h; ++y) {
        const int row = down.first[size_t(y)];
        const auto [b, e] = unite(reachOf(row), reachOf(row + 1));
        if (b >= e) continue;
        const MixedRow& upper = mixed(row, row + 1);
        const MixedRow& lower = mixed(row + 1, row);
        const uint32_t wLower = (down.weight[size_t(y)] * strength + 128) >> 8;
        mixDownOver(upper.pixels.data() + b, lower.pixels.data() + b, strength - wLower, wLower,
                    picture.alphaShift(), e - b, target + size_t(y) * size_t(pitch) + b);
    }
}

}  // namespace eng::sdl
