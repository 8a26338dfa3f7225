#include "engine/sdl/images.hpp"

#include <SDL_image.h>

#include <filesystem>

#include "engine/sdl/scale.hpp"

namespace eng::sdl {

namespace {

bool isFile(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

std::string withSuffix(const std::string& path, const std::string& suffix) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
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
                       std::string keptDir, float suffixScale, float deviceScale)
    : factory_(factory),
      resourceDir_(std::move(resourceDir)),
      documentsDir_(std::move(documentsDir)),
      kept_(std::move(keptDir)),
      suffixScale_(suffixScale),
      deviceScale_(deviceScale) {}

LoadedImage ImageStore::load(const std::string& path, Area area, float width, float height) {
    if (area == Area::Temporary || !Storage::validName(path)) return {};
    for (float scale : {4.0f, 2.0f, 1.0f}) {
        if (scale > suffixScale_) continue;
        const std::string name = scale == 1 ? path : withSuffix(path, scale == 4 ? "@4x" : "@2x");
        const Request request{"", width, height, scale};
        LoadedImage image =
            area == Area::Resources ? decodeResource(name, request) : decodeDocument(name, request);
        if (image.texture) return image;
    }
    return {};
}

LoadedImage ImageStore::decodeResource(const std::string& name, Request request) {
    request.file = resourceDir_ + "/" + name;
    if (!isFile(request.file)) return {};
    if (LoadedImage image = cached(request); image.texture) return image;
    int fileW = 0, fileH = 0;
    if (SDL_Surface* kept = kept_.find(request.file, sizeAsked(request), &fileW, &fileH)) {
        filePixels_[request.file] = {fileW, fileH};
        if (std::pair{kept->w, kept->h} == drawnPixels(request, fileW, fileH))
            return upload(request, kept, false);
        SDL_FreeSurface(kept);
    }
    return upload(request, IMG_Load(request.file.c_str()), true);
}

std::string ImageStore::sizeAsked(const Request& request) const {
    return std::to_string(request.width) + 'x' + std::to_string(request.height) + '@' +
           std::to_string(deviceScale_) + '/' + std::to_string(request.suffixScale);
}

// The player's folder may hold anything: the bytes come through the storage's safe open and are
// decoded from memory, so a planted link or FIFO is never opened by the decoder.
LoadedImage ImageStore::decodeDocument(const std::string& name, Request request) {
    request.file = documentsDir_ + "/" + name;
    if (LoadedImage image = cached(request); image.texture) return image;
    ReadResult bytes = readBeneath(documentsDir_, name);
    if (!bytes.loaded()) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    return upload(request, rw ? IMG_Load_RW(rw, 1) : nullptr, false);
}

std::pair<int, int> ImageStore::drawnPixels(const Request& request, int w, int h) const {
    const auto pixels = [&](float content, int own) {
        const float drawn = (content > 0 ? content : own / request.suffixScale) * deviceScale_;
        // Beyond any screen's size a copy would only cost memory: the file is drawn as it is.
        if (!(drawn >= 0.5f && drawn <= kMostDrawnSide)) return own;
        return static_cast<int>(std::lround(drawn));
    };
    return {pixels(request.width, w), pixels(request.height, h)};
}

std::string ImageStore::cacheKey(const Request& request) const {
    auto own = filePixels_.find(request.file);
    if (own == filePixels_.end()) return "";
    const auto [w, h] = drawnPixels(request, own->second.first, own->second.second);
    return request.file + '\n' + std::to_string(w) + 'x' + std::to_string(h);
}

LoadedImage ImageStore::cached(const Request& request) {
    auto it = cache_.find(cacheKey(request));
    if (it == cache_.end()) return {};
    return shown(request, it->second.lock());
}

LoadedImage ImageStore::upload(const Request& request, SDL_Surface* surface, bool keepCopy) {
    if (!surface) {
        SDL_Log("image %s does not decode: %s", request.file.c_str(), IMG_GetError());
        return {};
    }
    // A kept copy's file size is known already; a decoded file's is its surface's.
    const auto [fileW, fileH] =
        filePixels_.try_emplace(request.file, surface->w, surface->h).first->second;
    const auto [w, h] = drawnPixels(request, fileW, fileH);
    if (w != surface->w || h != surface->h) {
        // Scaled once here, so that no frame scales it again; the full size is let go.
        if (SDL_Surface* scaled = scalePicture(surface, w, h)) {
            SDL_FreeSurface(surface);
            surface = scaled;
            if (keepCopy && KeptPictures::worthKeeping(fileW, fileH))
                kept_.keep(request.file, sizeAsked(request), surface, fileW, fileH);
        }
    }
    auto texture = factory_.upload(surface);
    SDL_FreeSurface(surface);
    if (!texture) return {};
    cache_[cacheKey(request)] = texture;
    return shown(request, texture);
}

LoadedImage ImageStore::shown(const Request& request, std::shared_ptr<SdlTexture> texture) const {
    if (!texture) return {};
    const auto own = filePixels_.at(request.file);
    return {std::move(texture), request.width > 0 ? request.width : own.first / request.suffixScale,
            request.height > 0 ? request.height : own.second / request.suffixScale};
}

}  // namespace eng::sdl
