/*
 * Uploads surfaces into SDL textures and wraps each in an SdlTexture that owns it. TextureFactory
 * shares the flag alive_ with its textures and clears it when it is destroyed, so a texture that
 * outlives the factory leaves its handle to the renderer. upload() makes blended pictures,
 * canvas() makes render targets that are copied as they are, and both return null on failure.
 */
#include "engine/sdl/texture.hpp"

namespace eng::sdl {

namespace {
// TurnCache keys its turned pictures by this number, so a number must not come back during a run,
// as a freed texture's address could.
uint64_t nextTextureId = 1;
// No alpha channel, or 255 in every pixel's.
bool allOpaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (!f->Amask) return true;
    // In doubt the answer is false: that costs only a blend, while a wrong true would lose the
    // transparency.
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) return false;
    }
    return true;
}

}  // namespace

SdlTexture::SdlTexture(SDL_Texture* texture, SDL_Renderer* owner, std::shared_ptr<bool> alive,
                       int w, int h, SDL_Surface* pixels, bool opaque)
    : id_(nextTextureId++),
      pixels_(pixels),
      texture_(texture),
      owner_(owner),
      alive_(std::move(alive)),
      width_(w),
      height_(h),
      opaque_(opaque) {}

SdlTexture::~SdlTexture() {
    // Destroying a renderer frees its textures, so with the flag false the handle is left alone.
    // pixels_ belongs to this object either way and may be null.
    if (*alive_) SDL_DestroyTexture(texture_);
    SDL_FreeSurface(pixels_);
}

TextureFactory::TextureFactory(SDL_Renderer* renderer, Uint32 format, bool keepSmall)
    : renderer_(renderer),
      format_(format),
      keepSmall_(keepSmall),
      alive_(std::make_shared<bool>(true)) {}

TextureFactory::~TextureFactory() {
    *alive_ = false;
}

std::shared_ptr<SdlTexture> TextureFactory::upload(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Surface* converted = surface;
    if (surface->format->format != format_) {
        converted = SDL_ConvertSurfaceFormat(surface, format_, 0);
        if (!converted) return nullptr;
    }
    const int w = converted->w, h = converted->h;
    const bool opaque = allOpaque(converted);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, w, h);
    if (texture && SDL_LockSurface(converted) == 0) {
        const int rc = SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch);
        SDL_UnlockSurface(converted);
        if (rc != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    }
    // `converted` may be gone after this, so the kept copy below is made from the caller's
    // surface.
    if (converted != surface) SDL_FreeSurface(converted);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_Surface* kept = nullptr;
    if (keepSmall_ && w <= kKeptSide && h <= kKeptSide)
        kept = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    return std::make_shared<SdlTexture>(texture, renderer_, alive_, w, h, kept, opaque);
}

std::shared_ptr<SdlTexture> TextureFactory::canvas(int w, int h) {
    if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) return nullptr;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return std::make_shared<SdlTexture>(texture, renderer_, alive_, w, h, nullptr, true);
}

// A target without alpha gets the same channel order with alpha, and a 32-bit one with alpha is
// used as it is. Others, such as RGB565, fall back to ARGB8888.
Uint32 alphaFormatFor(Uint32 targetFormat) {
    switch (targetFormat) {
        case SDL_PIXELFORMAT_RGB888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
            return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888:
            return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888:
            return SDL_PIXELFORMAT_BGRA8888;
        default:
            break;
    }
    if (SDL_ISPIXELFORMAT_ALPHA(targetFormat) && SDL_BITSPERPIXEL(targetFormat) == 32)
        return targetFormat;
    return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace eng::sdl
