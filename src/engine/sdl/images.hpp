// Pictures from storage: the "@2x"/"@4x" variant the device scale asks for, decoded once and
// shared while any image shows it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/sdl/texture.hpp"
#include "engine/storage.hpp"

namespace eng::sdl {

struct LoadedImage {
    std::shared_ptr<SdlTexture> texture;
    float suffixScale = 1;  // of the file that was found: its pixels per content unit
};

class ImageStore {
  public:
    ImageStore(TextureFactory& factory, std::string resourceDir, std::string documentsDir,
               float suffixScale);

    // Null texture when the name is refused, no variant exists or none decodes.
    LoadedImage load(const std::string& path, Area area);

    float suffixScale() const { return suffixScale_; }

  private:
    struct Entry {
        std::weak_ptr<SdlTexture> texture;
        float suffixScale;
    };
    TextureFactory& factory_;
    std::string resourceDir_, documentsDir_;
    float suffixScale_;
    std::map<std::string, Entry> cache_;  // by the full file name of the variant

    LoadedImage decodeResource(const std::string& name, float suffixScale);
    LoadedImage decodeDocument(const std::string& name, float suffixScale);
    LoadedImage cached(const std::string& key);
    // Takes the surface (null when it did not decode) and keeps its texture under key.
    LoadedImage upload(const std::string& key, SDL_Surface* surface, float suffixScale);
};

// "images/coin.png" -> "images/coin@2x.png".
std::string withSuffix(const std::string& path, const std::string& suffix);

// 4 at a device scale of 4 or more, 2 at 2 or more, else 1.
float suffixScaleFor(float deviceScale);

}  // namespace eng::sdl
