#include "engine/json.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

int jsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

int jsonDepth(const Json& value, int limit) {
    if (!value.is_structured()) return 0;
    if (limit <= 0) return 1;
    int deepest = 0;
    // The containers themselves: nlohmann's own iterator costs more than the walk.
    auto visit = [&](const Json& child) {
        if (child.is_structured()) deepest = std::max(deepest, jsonDepth(child, limit - 1));
        return deepest < limit;
    };
    if (value.is_object()) {
        for (const auto& field : value.get_ref<const Json::object_t&>())
            if (!visit(field.second)) break;
    } else {
        for (const Json& item : value.get_ref<const Json::array_t&>())
            if (!visit(item)) break;
    }
    return deepest + 1;
}

std::optional<Json> parseJson(std::string_view text, size_t maxBytes, int maxDepth) {
    if (text.size() > maxBytes || jsonNestingDepth(text) > maxDepth) return std::nullopt;
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::string dumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<int64_t> asInt(const Json& value, int64_t min, int64_t max) {
    if (value.is_number_unsigned()) {
        uint64_t n = value.get<uint64_t>();
        if (max < 0 || n > static_cast<uint64_t>(max)) return std::nullopt;
        int64_t s = static_cast<int64_t>(n);
        if (s < min) return std::nullopt;
        return s;
    }
    if (value.is_number_integer()) {
        int64_t n = value.get<int64_t>();
        if (n < min || n > max) return std::nullopt;
        return n;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // 2^63 bounds the conversion; beyond it the cast would be undefined.
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
        int64_t n = static_cast<int64_t>(d);
        if (n < min || n > max) return std::nullopt;
        return n;
    }
    return std::nullopt;
}

std::optional<double> asDouble(const Json& value, double min, double max) {
    if (!value.is_number()) return std::nullopt;
    double d = value.get<double>();
    if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
    return d;
}

const Json* getField(const Json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<int64_t> getInt(const Json& object, const std::string& key, int64_t min,
                              int64_t max) {
    const Json* field = getField(object, key);
    return field ? asInt(*field, min, max) : std::nullopt;
}

std::optional<double> getDouble(const Json& object, const std::string& key, double min,
                                double max) {
    const Json* field = getField(object, key);
    return field ? asDouble(*field, min, max) : std::nullopt;
}

std::optional<bool> getBool(const Json& object, const std::string& key) {
    const Json* field = getField(object, key);
    if (!field || !field->is_boolean()) return std::nullopt;
    return field->get<bool>();
}

std::optional<std::string> getString(const Json& object, const std::string& key) {
    const Json* field = getField(object, key);
    if (!field || !field->is_string()) return std::nullopt;
    return field->get<std::string>();
}

}  // namespace eng
