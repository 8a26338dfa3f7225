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
    for (float scale : {4.0f, 2.0f, 1.0f}) {
        if (scale > suffixScale_) continue;
        const std::string name = scale == 1 ? path : withSuffix(path, scale == 4 ? "@4x" : "@2x");
        LoadedImage image =
            area == Area::Resources ? decodeResource(name, scale) : decodeDocument(name, scale);
        if (image.texture) return image;
    }
    return {};
}

LoadedImage ImageStore::decodeResource(const std::string& name, float suffixScale) {
    const std::string file = resourceDir_ + "/" + name;
    if (!isFile(file)) return {};
    if (LoadedImage image = cached(file); image.texture) return image;
    return upload(file, IMG_Load(file.c_str()), suffixScale);
}

// The player's folder may hold anything: the bytes come through the storage's safe open and are
// decoded from memory, so a planted link or FIFO is never opened by the decoder.
LoadedImage ImageStore::decodeDocument(const std::string& name, float suffixScale) {
    const std::string key = documentsDir_ + "/" + name;
    if (LoadedImage image = cached(key); image.texture) return image;
    ReadResult bytes = readBeneath(documentsDir_, name);
    if (!bytes.loaded()) return {};
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.text.data(), static_cast<int>(bytes.text.size()));
    return upload(key, rw ? IMG_Load_RW(rw, 1) : nullptr, suffixScale);
}

LoadedImage ImageStore::cached(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return {};
    if (auto texture = it->second.texture.lock()) return {texture, it->second.suffixScale};
    return {};
}

LoadedImage ImageStore::upload(const std::string& key, SDL_Surface* surface, float suffixScale) {
    if (!surface) {
        SDL_Log("image %s does not decode: %s", key.c_str(), IMG_GetError());
        return {};
    }
    auto texture = factory_.upload(surface);
    SDL_FreeSurface(surface);
    if (!texture) return {};
    cache_[key] = {texture, suffixScale};
    return {texture, suffixScale};
}

}  // namespace eng::sdl
