#include "engine/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

namespace {

// A string that needs no escaping is copied as it is; any other goes through nlohmann, which
// escapes it and replaces invalid UTF-8.
void appendString(std::string& out, const std::string& text) {
    bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

template <typename Number>
void appendChars(std::string& out, Number n) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

// Most saved numbers have a few decimals (positions to a tenth, opacities to a hundredth). Such a
// number is written from its whole multiple m of 10^-k, far cheaper than the general shortest
// form: m and 10^k are exact doubles, so reading the text back rounds m / 10^k just as the
// division checked here does.
bool appendFewDecimals(std::string& out, double d) {
    static constexpr double kScale[] = {1, 10, 100, 1000};
    for (int k = 0; k < 4; ++k) {
        double m = d * kScale[k];
        if (!(std::fabs(m) < 1e15) || m != std::nearbyint(m) || m / kScale[k] != d) continue;
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, uint64_t(std::fabs(m))).ptr;
        int length = int(end - digits);
        if (std::signbit(d)) out += '-';
        if (k == 0) {
            out.append(digits, end);
            out += ".0";
        } else if (length <= k) {
            out += "0.";
            out.append(size_t(k - length), '0');
            out.append(digits, end);
        } else {
            out.append(digits, end - k);
            out += '.';
            out.append(end - k, end);
        }
        return true;
    }
    return false;
}

// Otherwise the shortest text that reads back as the same double; a whole number keeps its ".0"
// so that it reads back as a double. JSON has no infinities or NaN: they are written as null, as
// nlohmann does.
void appendDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    if (appendFewDecimals(out, d)) return;
    size_t start = out.size();
#if defined(__EMSCRIPTEN__)
    // The browser build's C++ library has no floating-point to_chars: the fewest significant
    // digits that read back as the same double.
    char buffer[32];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, d);
        if (std::strtod(buffer, nullptr) == d) break;
    }
    out += buffer;
#else
    appendChars(out, d);
#endif
    if (out.find_first_of(".e", start) == std::string::npos) out += ".0";
}

void append(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            const char* separator = "";
            for (const auto& [key, field] : value.get_ref<const Json::object_t&>()) {
                out += separator;
                appendString(out, key);
                out += ':';
                append(out, field);
                separator = ",";
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            const char* separator = "";
            for (const Json& item : value.get_ref<const Json::array_t&>()) {
                out += separator;
                append(out, item);
                separator = ",";
            }
            out += ']';
            return;
        }
        case Json::value_t::string:
            return appendString(out, value.get_ref<const std::string&>());
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            return appendChars(out, value.get<int64_t>());
        case Json::value_t::number_unsigned:
            return appendChars(out, value.get<uint64_t>());
        case Json::value_t::number_float:
            return appendDouble(out, value.get<double>());
        default:  // null, and what only a binary format can hold
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
    }
}

}  // namespace

// Written here rather than by nlohmann's serializer, which costs about three times as much: the
// puzzle in play is saved every few seconds.
std::string dumpJson(const Json& value) {
    std::string out;
    append(out, value);
    return out;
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

std::optional<bool> asBool(const Json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

std::optional<std::string> asString(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<bool> getBool(const Json& object, const std::string& key) {
    const Json* field = getField(object, key);
    return field ? asBool(*field) : std::nullopt;
}

std::optional<std::string> getString(const Json& object, const std::string& key) {
    const Json* field = getField(object, key);
    return field ? asString(*field) : std::nullopt;
}

}  // namespace eng
