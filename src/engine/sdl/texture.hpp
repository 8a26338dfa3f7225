// Textures of one renderer, always in the pixel format of the surface they are drawn on (a
// mismatch makes every software blit convert pixels).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/display.hpp"
#include "engine/sdl/scaled_blend.hpp"

namespace eng::sdl {

class SdlTexture : public Texture {
  public:
    // `alive` turns false when the renderer goes; the texture then is already gone with it.
    SdlTexture(SDL_Texture* texture, SDL_Renderer* owner, std::shared_ptr<bool> alive, int w, int h,
               SDL_Surface* pixels, bool opaque);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int pixelWidth() const override { return width_; }
    int pixelHeight() const override { return height_; }
    void* native(const void* renderer) const override {
        return *alive_ && renderer == owner_ ? texture_ : nullptr;
    }
    // Never the same for two textures of a run.
    uint64_t id() const { return id_; }
    // A copy of the pixels in ARGB8888 that small pictures keep for turning; else null.
    const SDL_Surface* pixels() const { return pixels_; }
    // Every pixel fully opaque: copied without blending when drawn at full opacity.
    bool opaque() const { return opaque_; }
    // Its pixels premultiplied, for drawing it at sizes other than its own; null until made.
    // Made by whoever draws it (which only has it as const) and kept as long as the texture.
    const PremultipliedPicture* premultiplied() const { return premultiplied_.get(); }
    void keepPremultiplied(std::unique_ptr<PremultipliedPicture> kept) const {
        premultiplied_ = std::move(kept);
    }
    // Counts its draws at other sizes; the count so far.
    int drawnScaled() const { return ++scaledDraws_; }

  private:
    uint64_t id_;
    SDL_Surface* pixels_;
    SDL_Texture* texture_;
    SDL_Renderer* owner_;
    std::shared_ptr<bool> alive_;
    int width_, height_;
    bool opaque_;
    mutable std::unique_ptr<PremultipliedPicture> premultiplied_;
    mutable int scaledDraws_ = 0;
};

class TextureFactory {
  public:
    // keepSmall: pictures of up to kKeptSide pixels a side keep their pixels (see TurnCache).
    TextureFactory(SDL_Renderer* renderer, Uint32 format, bool keepSmall);
    static constexpr int kKeptSide = 256;
    ~TextureFactory();  // marks every texture of the renderer dead
    TextureFactory(const TextureFactory&) = delete;
    TextureFactory& operator=(const TextureFactory&) = delete;

    // Converts to the target format and uploads, with linear filtering; null on failure. The
    // surface stays the caller's.
    std::shared_ptr<SdlTexture> upload(SDL_Surface* surface);
    // A picture to draw into, w x h pixels, copied 1:1 without blending; null when the renderer
    // cannot draw into textures.
    std::shared_ptr<SdlTexture> canvas(int w, int h);

    SDL_Renderer* renderer() const { return renderer_; }
    Uint32 format() const { return format_; }
    // The renderer draws on the processor (small pictures keep their pixels).
    bool software() const { return keepSmall_; }

  private:
    SDL_Renderer* renderer_;
    Uint32 format_;
    bool keepSmall_;
    std::shared_ptr<bool> alive_;
};

// The format with alpha that matches a target's layout (XRGB8888 -> ARGB8888).
Uint32 alphaFormatFor(Uint32 targetFormat);

}  // namespace eng::sdl
