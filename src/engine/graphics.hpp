// Making the display objects that need the renderer: pictures from storage and measured texts.
#pragma once

#include <memory>
#include <string>

#include "engine/display.hpp"
#include "engine/storage.hpp"

namespace eng {

class Graphics {
  public:
    virtual ~Graphics() = default;

    // A picture shown at width x height content units; the "@2x"/"@4x" file is used when the
    // device scale calls for it and it exists. Null when no variant exists or none decodes, or
    // for a name that Storage::validName refuses. Area::kTemporary is not an image area.
    virtual std::shared_ptr<Image> newImage(const std::string& path, Area area, float width,
                                            float height) = 0;
    // The same at the picture's own size (its pixels divided by the variant's suffix scale).
    virtual std::shared_ptr<Image> newImage(const std::string& path, Area area) = 0;
    // Starts decoding a picture the first screen shows at that size on a thread of its own, so
    // that newImage finds it ready (or waits for the rest); a picture kept from a run before is
    // not decoded again.
    virtual void decodeAhead(const std::string& path, Area area, float width, float height) = 0;

    virtual std::shared_ptr<Text> newText(const TextStyle& style, const std::string& text) = 0;
    virtual TextSize measureText(const TextStyle& style, const std::string& text) = 0;

    // 1, 2 or 4: the suffix scale of the image variants this device prefers.
    virtual float imageSuffixScale() const = 0;
};

}  // namespace eng
