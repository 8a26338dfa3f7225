// JSON for untrusted text (saved documents, server answers, description files): parsing that never
// throws and refuses oversized or deeply nested input before building it, getters that check type
// and range, and a dump that survives invalid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;
// Keeps its fields in the order they were added, for a file meant to be read.
using OrderedJson = nlohmann::ordered_json;

constexpr int kJsonMaxDepth = 64;
constexpr size_t kJsonMaxBytes = 8 * 1024 * 1024;

// The deepest nesting of arrays and objects in the text, brackets inside strings not counted.
int jsonNestingDepth(std::string_view text);
// The same count for a value, as its dumped text would give it; past limit it stops counting and
// returns limit + 1, so a deep value costs no more than a shallow one.
int jsonDepth(const Json& value, int limit = kJsonMaxDepth);

// The parsed value, or nullopt for invalid JSON, text over maxBytes or nesting over maxDepth.
std::optional<Json> parseJson(std::string_view text, size_t maxBytes = kJsonMaxBytes,
                              int maxDepth = kJsonMaxDepth);

// Compact text; invalid UTF-8 in strings becomes U+FFFD instead of throwing.
std::string dumpJson(const Json& value);

// A whole number in [min, max]: an integer, or a float with no fraction. Anything else is nullopt.
std::optional<int64_t> asInt(const Json& value, int64_t min, int64_t max);
std::optional<double> asDouble(const Json& value, double min, double max);
std::optional<bool> asBool(const Json& value);
std::optional<std::string> asString(const Json& value);

// Field getters: nullopt when the value is not an object, the key is missing, or the field has the
// wrong type or range.
std::optional<int64_t> getInt(const Json& object, const std::string& key, int64_t min, int64_t max);
std::optional<double> getDouble(const Json& object, const std::string& key, double min, double max);
std::optional<bool> getBool(const Json& object, const std::string& key);
std::optional<std::string> getString(const Json& object, const std::string& key);
// The field itself, or nullptr when the value is not an object or has no such key.
const Json* getField(const Json& object, const std::string& key);

}  // namespace eng
