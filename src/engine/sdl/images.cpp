/*
 * Turns a picture's name into a texture already at the pixel size it will be drawn at. load()
 * tries the suffixed variants from the largest permitted down to the plain file; decodeResource()
 * or decodeDocument() asks the texture cache first, then decodes, resizes and passes the surface
 * to upload(). decodeAhead() starts the same work early and leaves its future in ahead_, where a
 * later load() finds it by file and size asked. Both decode paths record the file's own size in
 * filePixels_ before upload(), because cacheKey() and shown() depend on it. The decoding thread
 * gets copies of its arguments and a reference to kept_, and touches none of the maps.
 */
#include "engine/sdl/images.hpp"

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

#include "engine/sdl/png_rows.hpp"
#include "engine/sdl/scale.hpp"

namespace eng::sdl {

namespace {

// The error_code overload does not throw: a missing or unreachable file is simply false.
bool isFile(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

std::string withSuffix(const std::string& path, const std::string& suffix) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/coin" has its dot at 1 and its slash
    // at 3, so the suffix goes at the end, "a.b/coin@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

float suffixScaleFor(float deviceScale) {
    if (deviceScale >= 4) return 4;
    if (deviceScale >= 2) return 2;
    return 1;
}

ImageStore::ImageStore(TextureFactory& factory, std::string resourceDir, std::string documentsDir,
                       std::string temporaryDir, float suffixScale, float deviceScale)
    : factory_(factory),
      resourceDir_(std::move(resourceDir)),
      documentsDir_(std::move(documentsDir)),
      kept_(std::move(temporaryDir)),
      suffixScale_(suffixScale),
      deviceScale_(deviceScale) {}

LoadedImage ImageStore::load(const std::string& path, Area area, float width, float height) {
    if (area == Area::kTemporary || !Storage::validName(path)) return {};
    // With suffixScale_ at 2 the 4 is skipped, then the "@2x" file and the plain one are tried. A
    // variant that exists but does not decode also falls through to the next.
    for (float scale : {4.0f, 2.0f, 1.0f}) {
        if (scale > suffixScale_) continue;
        const Request request{"", width, height, scale};
        LoadedImage image = area == Area::kResources
                                ? decodeResource(variantName(path, scale), request)
                                : decodeDocument(variantName(path, scale), request);
        if (image.texture) return image;
    }
    return {};
}

std::string ImageStore::variantName(const std::string& path, float suffixScale) {
    return suffixScale == 1 ? path : withSuffix(path, suffixScale == 4 ? "@4x" : "@2x");
}

namespace {
// The browser build has no threads: a picture asked for ahead is decoded when it is shown.
#ifdef __EMSCRIPTEN__
constexpr std::launch kDecodeAhead = std::launch::deferred;
#else
constexpr std::launch kDecodeAhead = std::launch::async;
#endif
}  // namespace

// Starts the first variant that exists and stops there. If that one turns out not to decode,
// load() gets an empty result from the future and goes on to the smaller variants itself.
void ImageStore::decodeAhead(const std::string& path, Area area, float width, float height) {
    if (area != Area::kResources || !Storage::validName(path)) return;
    for (float scale : {4.0f, 2.0f, 1.0f}) {
        if (scale > suffixScale_) continue;
        const std::string name = variantName(path, scale);
        const Request request{resourceDir_ + "/" + name, width, height, scale, name};
        if (!isFile(request.file)) continue;
        const std::string size = sizeAsked(request);
        // The key must be built exactly as decodeResource() builds it. The size holds the device
        // scale, so after setDeviceScale() a load no longer matches this entry and decodes for
        // itself.
        auto& decoding = ahead_[request.file + '\n' + size];
        // A new map entry holds an invalid future; a valid one means this request is already under
        // way. The thread reads kept_ by reference, which holds because ahead_ is the last member
        // declared: it is destroyed first, and the futures of std::async wait for their threads.
        if (!decoding.valid())
            decoding = std::async(kDecodeAhead, decodeShrunk, request, deviceScale_,
                                  std::cref(kept_), size);
        return;
    }
}

ImageStore::Decoded ImageStore::decodeShrunk(const Request& request, float deviceScale,
                                             const KeptPictures& kept, const std::string& size) {
    Decoded out = kept.find(request.file, request.name, size);
    // A copy counts only if it has the size that would be drawn now; otherwise the file is decoded
    // and the copy's picture replaced.
    if (out.picture && std::pair{out.picture->w, out.picture->h} ==
                           drawnPixels(request, deviceScale, out.fileW, out.fileH)) {
        out.mayKeep = false;  // it is kept already
        return out;
    }
    if (!decodeAtSize(request, deviceScale, out)) return out;
    const auto [w, h] = drawnPixels(request, deviceScale, out.fileW, out.fileH);
    // The size is compared too, because atSize() returns the full picture when scaling fails, and
    // that must not be kept as the small one. By pixel count a 2048 x 2048 file qualifies, a 1000
    // x 1000 one does not.
    out.mayKeep = out.mayKeep && KeptPictures::worthKeeping(out.fileW, out.fileH) &&
                  std::pair{out.picture->w, out.picture->h} == std::pair{w, h};
    return out;
}

bool ImageStore::decodeAtSize(const Request& request, float deviceScale, Decoded& out) {
    const auto drawn = [&](int w, int h) { return drawnPixels(request, deviceScale, w, h); };
#ifndef __EMSCRIPTEN__
    // A PNG is resampled as its rows are read; the browser's SDL_image reads it whole.
    if (PngPicture png = decodePngAtSize(request.file, drawn); png.png) {
        if (!png.picture)
            SDL_Log("image %s does not decode: %s", request.file.c_str(), png.error.c_str());
        out.picture = std::move(png.picture);
        out.fileW = png.fileW;
        out.fileH = png.fileH;
        // Once the PNG reader has taken the file its answer is final: a failure is not tried again
        // through IMG_Load.
        return out.picture != nullptr;
    }
#endif
    out.picture.reset(IMG_Load(request.file.c_str()));
    if (!out.picture) {
        SDL_Log("image %s does not decode: %s", request.file.c_str(), IMG_GetError());
        return false;
    }
    // Read before atSize(), which may free the full-size surface.
    out.fileW = out.picture->w;
    out.fileH = out.picture->h;
    const auto [w, h] = drawn(out.fileW, out.fileH);
    out.picture.reset(atSize(out.picture.release(), w, h));
    return true;
}

LoadedImage ImageStore::decodeResource(const std::string& name, Request request) {
    request.file = resourceDir_ + "/" + name;
    request.name = name;
    if (!isFile(request.file)) return {};
    if (LoadedImage image = cached(request); image.texture) return image;
    const std::string size = sizeAsked(request);
    Decoded decoded;
    if (auto ahead = ahead_.find(request.file + '\n' + size); ahead != ahead_.end()) {
        // Waits for the thread if it is still busy, or decodes right here when deferred. A future
        // gives its result once, so the entry is erased.
        decoded = ahead->second.get();
        ahead_.erase(ahead);
    } else {
        decoded = decodeShrunk(request, deviceScale_, kept_, size);
    }
    if (!decoded.picture) return {};
    // Written here, not on the decoding thread: the game's files change only as it plays.
    if (decoded.mayKeep)
        kept_.keep(request.file, name, size, decoded.picture.get(), decoded.fileW, decoded.fileH);
    // Must come before upload(), whose cache key and content size are worked out from this entry.
    filePixels_[request.file] = {decoded.fileW, decoded.fileH};
    return upload(request, decoded.picture.release());
}

std::string ImageStore::sizeAsked(const Request& request) const {
    char size[96];
    // 225 x 225 units at device scale 2 from an "@2x" file give "225x225-2-2". The text also
    // becomes part of the kept copy's file name.
    std::snprintf(size, sizeof size, "%gx%g-%g-%g", request.width, request.height, deviceScale_,
                  request.suffixScale);
    return size;
}

// The player's folder may hold anything: the bytes come through the storage's safe open and are
// decoded from memory, so a planted link or FIFO is never opened by the decoder.
LoadedImage ImageStore::decodeDocument(const std::string& name, Request request) {
    request.file = documentsDir_ + "/" + name;
    if (LoadedImage image = cached(request); image.texture) return image;
    ReadResult bytes = readBeneath(documentsDir_, name);
    if (!bytes.loaded()) return {};
    // SDL reads from these bytes without copying them, so they must live until the decode is over.
    // The 1 passed to IMG_Load_RW closes rw on failure as well.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        SDL_Log("image %s does not decode: %s", request.file.c_str(), IMG_GetError());
        return {};
    }
    filePixels_[request.file] = {surface->w, surface->h};
    const auto [w, h] = drawnPixels(request, deviceScale_, surface->w, surface->h);
    return upload(request, atSize(surface, w, h));
}

std::pair<int, int> ImageStore::drawnPixels(const Request& request, float deviceScale, int w,
                                            int h) {
    const auto pixels = [&](float content, int own) {
        // Each side is worked out alone: an "@2x" file 200 pixels wide, no width given, at device
        // scale 3 is drawn 200 / 2 * 3 = 300 wide. The negated test below also turns away NaN, and
        // its lower bound keeps a side from rounding to 0.
        const float drawn = (content > 0 ? content : own / request.suffixScale) * deviceScale;
        // Beyond any screen's size a copy would only cost memory: the file is drawn as it is.
        if (!(drawn >= 0.5f && drawn <= kMostDrawnSide)) return own;
        return static_cast<int>(std::lround(drawn));
    };
    return {pixels(request.width, w), pixels(request.height, h)};
}

SDL_Surface* ImageStore::atSize(SDL_Surface* surface, int w, int h) {
    if (w == surface->w && h == surface->h) return surface;
    // Scaled once here, so that no frame scales it again; the full size is let go.
    SDL_Surface* scaled = scalePicture(surface, w, h);
    // If scaling fails the full-size surface is still good to draw, so it is handed back instead
    // of nothing.
    if (!scaled) return surface;
    SDL_FreeSurface(surface);
    return scaled;
}

std::string ImageStore::cacheKey(const Request& request) const {
    auto own = filePixels_.find(request.file);
    if (own == filePixels_.end()) return "";
    // Keyed by the pixels drawn, not the units asked: a 200-pixel "@2x" file at device scale 2
    // shares one texture between a request for 100 units and one with no width.
    const auto [w, h] = drawnPixels(request, deviceScale_, own->second.first, own->second.second);
    return request.file + '\n' + std::to_string(w) + 'x' + std::to_string(h);
}

LoadedImage ImageStore::cached(const Request& request) {
    auto it = cache_.find(cacheKey(request));
    if (it == cache_.end()) return {};
    // lock() gives null once no image holds the texture any more; shown() turns that into an empty
    // result and the caller decodes again.
    return shown(request, it->second.lock());
}

// Takes a surface already at its drawn size.
LoadedImage ImageStore::upload(const Request& request, SDL_Surface* surface) {
    auto texture = factory_.upload(surface);
    SDL_FreeSurface(surface);
    if (!texture) return {};
    // Only a weak reference is stored, so the cache never keeps a texture alive by itself.
    cache_[cacheKey(request)] = texture;
    return shown(request, texture);
}

LoadedImage ImageStore::shown(const Request& request, std::shared_ptr<SdlTexture> texture) const {
    if (!texture) return {};
    // at() throws for a file never recorded. A side not given is the file's own, not in proportion
    // to the other.
    const auto own = filePixels_.at(request.file);
    return {std::move(texture), request.width > 0 ? request.width : own.first / request.suffixScale,
            request.height > 0 ? request.height : own.second / request.suffixScale};
}

}  // namespace eng::sdl
