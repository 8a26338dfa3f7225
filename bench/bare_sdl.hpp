// What the benchmarks that set a screen beside a bare loop of SDL calls share: textures made as
// the engine makes them, the comparison of the two pictures, and the report of the ratio.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/sdl/scale.hpp"
#include "engine/sdl/turn.hpp"

namespace bench_support {

// A texture in the target's format (ARGB8888), blended; frees `loaded`.
inline SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* loaded) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, argb->w, argb->h);
    SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
    SDL_FreeSurface(argb);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// As a careful SDL program makes a texture: once, at the w x h pixels it is drawn at (resampled
// as the engine does, so the pictures agree), copied 1:1 with nearest filtering. Frees `loaded`.
inline SDL_Texture* uploadAt(SDL_Renderer* r, SDL_Surface* loaded, int w, int h) {
    if (!loaded) return nullptr;
    if (loaded->w != w || loaded->h != h) {
        SDL_Surface* sized = eng::sdl::scalePicture(loaded, w, h);
        SDL_FreeSurface(loaded);
        loaded = sized;
    }
    SDL_Texture* t = loaded ? upload(r, loaded) : nullptr;
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

// A picture turned once into a texture of its own (the engine's turning, so the pictures
// agree), copied 1:1 from then on; its top-left lies at (*left, *top) from the pivot.
inline SDL_Texture* turnedOnce(SDL_Renderer* r, SDL_Surface* picture, const eng::sdl::Turn& turn,
                               int* left, int* top) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* turned = argb ? eng::sdl::turnPicture(argb, turn, left, top) : nullptr;
    SDL_FreeSurface(argb);
    SDL_Texture* t = turned ? upload(r, turned) : nullptr;
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

struct Difference {
    double pixels = 0;  // whose colour differs by more than 8 in a channel
    double mean = 0;    // of every channel of every pixel, 0 to 255
};

// The engine's frame (0xAARRGGBB rows, as Video::readPixels gives them) against the bare loop's
// target surface; -1 for both when the sizes differ.
inline Difference difference(const std::vector<uint32_t>& px, int w, int h,
                             const SDL_Surface* bare) {
    if (w != bare->w || h != bare->h) return {-1, -1};
    Difference d;
    double total = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(bare->pixels) + y * bare->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = px[static_cast<size_t>(y) * w + x], q = row[x];
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                const int apart = std::abs(static_cast<int>(p >> shift & 255) -
                                           static_cast<int>(q >> shift & 255));
                total += apart;
                most = std::max(most, apart);
            }
            if (most > 8) ++d.pixels;
        }
    }
    d.mean = total / (3.0 * w * h);
    return d;
}

// The usual table, then a line made from the CPU times of two benchmarks (a single run, or the
// median of repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    using Line = std::function<void(double first, double second)>;
    RatioReporter(std::string first, std::string second, Line line)
        : first_(std::move(first)), second_(std::move(second)), line_(std::move(line)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double a = cpu_[first_], b = cpu_[second_];
        if (a > 0 && b > 0) line_(a, b);
    }

  private:
    std::string first_, second_;
    Line line_;
    std::map<std::string, double> cpu_;
};

}  // namespace bench_support
