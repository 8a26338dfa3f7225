// Pictures from storage: the "@2x"/"@4x" variant the device scale asks for, decoded once,
// resampled to the size it is drawn at (its full-size pixels freed) and shared while any image
// shows it at that size.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/sdl/kept_pictures.hpp"
#include "engine/sdl/texture.hpp"
#include "engine/storage.hpp"

namespace eng::sdl {

struct LoadedImage {
    std::shared_ptr<SdlTexture> texture;
    float width = 0, height = 0;  // content units
};

class ImageStore {
  public:
    // temporaryDir: large pictures are kept there at their drawn size between runs (empty:
    // nowhere).
    ImageStore(TextureFactory& factory, std::string resourceDir, std::string documentsDir,
               std::string temporaryDir, float suffixScale, float deviceScale);

    // Shown at width x height content units, or with none given at the file's own size (its
    // pixels divided by the variant's suffix scale). Null texture when the name is refused, no
    // variant exists or none decodes.
    LoadedImage load(const std::string& path, Area area, float width = 0, float height = 0);

    // Decodes and shrinks a resource on a thread of its own; load() of the same request takes it
    // from there. Only resources far larger than drawn are worth it: others load at once.
    void decodeAhead(const std::string& path, Area area, float width, float height);

    float suffixScale() const { return suffixScale_; }
    // Device pixels per content unit, at which pictures loaded from now on are kept.
    void setDeviceScale(float scale) { deviceScale_ = scale; }

  private:
    // What is asked of one file: the content size (0 x 0: its own) and its suffix scale.
    struct Request {
        std::string file;  // the full name, of the variant
        float width, height, suffixScale;
        std::string name = "";  // of a resource's variant, within the resources
    };
    static constexpr float kMostDrawnSide = 4096;
    // A picture decoded ahead: shrunk to its drawn size, with its file's own size.
    using Decoded = KeptPictures::Found;
    TextureFactory& factory_;
    std::string resourceDir_, documentsDir_;
    KeptPictures kept_;
    float suffixScale_, deviceScale_;
    // By the variant's full file name and the size in pixels it was kept at.
    std::map<std::string, std::weak_ptr<SdlTexture>> cache_;
    // Each decoded file's own size in pixels, so the next request finds its kept copy first.
    std::map<std::string, std::pair<int, int>> filePixels_;
    // By file and size asked.
    std::map<std::string, std::future<Decoded>> ahead_;

    LoadedImage decodeResource(const std::string& name, Request request);
    // Decoded and shrunk to its drawn size, or read from its kept copy; mayKeep when a copy is
    // worth writing.
    static Decoded decodeShrunk(const Request& request, float deviceScale, const KeptPictures& kept,
                                const std::string& size);
    // The file decoded at its drawn size, with its own size; false (said on the console) when it
    // does not decode.
    static bool decodeAtSize(const Request& request, float deviceScale, Decoded& out);
    LoadedImage decodeDocument(const std::string& name, Request request);
    LoadedImage cached(const Request& request);
    // Takes a surface at its drawn size and keeps its texture.
    LoadedImage upload(const Request& request, SDL_Surface* surface);
    // The surface itself at that size, or its scaled copy (the surface then freed).
    static SDL_Surface* atSize(SDL_Surface* surface, int w, int h);
    static std::string variantName(const std::string& path, float suffixScale);
    // What a request asks for beside its file, as the kept copies are named.
    std::string sizeAsked(const Request& request) const;
    // The request's size in device pixels for a file of w x h pixels.
    static std::pair<int, int> drawnPixels(const Request& request, float deviceScale, int w, int h);
    std::string cacheKey(const Request& request) const;
    LoadedImage shown(const Request& request, std::shared_ptr<SdlTexture> texture) const;
};

// "images/coin.png" -> "images/coin@2x.png".
std::string withSuffix(const std::string& path, const std::string& suffix);

// 4 at a device scale of 4 or more, 2 at 2 or more, else 1.
float suffixScaleFor(float deviceScale);

}  // namespace eng::sdl
