// Reads the XML form (".pex") of particle emitter descriptions into a flat parameter record.
#pragma once

#include <optional>
#include <string>

#include "engine/json.hpp"
#include "engine/storage.hpp"

namespace game {

class Pex {
  public:
    explicit Pex(eng::Storage& storage);

    // The record read from a resource file; nothing when the file cannot be read.
    std::optional<eng::Json> load(const std::string& path, const std::string& textureFileName = "");

    // The same from the file's text. A given texture file name wins over the file's own.
    static eng::Json parse(const std::string& text, const std::string& textureFileName = "");

  private:
    eng::Storage& storage_;
};

}  // namespace game
