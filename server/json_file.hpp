#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace srv {

// A JSON file that must hold one object: its text as written and its decoded value.
struct JsonFile {
    std::string text;
    nlohmann::json value;
};

// Reads and decodes the file. On failure returns false and says why in `error`.
bool loadJsonObject(const std::string& path, JsonFile& out, std::string& error);

// Reads a whole file. Returns false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace srv
