#include "engine/sdl/images.hpp"

#include <SDL_image.h>

#include <filesystem>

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
                       float suffixScale)
    : factory_(factory),
      resourceDir_(std::move(resourceDir)),
      documentsDir_(std::move(documentsDir)),
      suffixScale_(suffixScale) {}

LoadedImage ImageStore::load(const std::string& path, Area area) {
    if (area == Area::Temporary || !Storage::validName(path)) return {};
    const std::string& dir = area == Area::Resources ? resourceDir_ : documentsDir_;
    const std::string base = dir + "/" + path;
    for (float scale : {4.0f, 2.0f, 1.0f}) {
        if (scale > suffixScale_) continue;
        const std::string file = scale == 1 ? base : withSuffix(base, scale == 4 ? "@4x" : "@2x");
        if (!isFile(file)) continue;
        LoadedImage image = decode(file, scale);
        if (image.texture) return image;
    }
    return {};
}

LoadedImage ImageStore::decode(const std::string& file, float suffixScale) {
    auto it = cache_.find(file);
    if (it != cache_.end()) {
        if (auto texture = it->second.texture.lock()) return {texture, it->second.suffixScale};
    }
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) {
        SDL_Log("image %s does not decode: %s", file.c_str(), IMG_GetError());
        return {};
    }
    auto texture = factory_.upload(surface);
    SDL_FreeSurface(surface);
    if (!texture) return {};
    cache_[file] = {texture, suffixScale};
    return {texture, suffixScale};
}

}  // namespace eng::sdl
