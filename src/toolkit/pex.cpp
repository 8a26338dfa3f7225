/*
 * Scans the XML text for tags and flattens their attributes into one JSON record. parse cuts out
 * each tag and readTag splits it into name and value pairs, which fieldName turns into record
 * keys. It is a light scan and not a full XML parser: nesting is ignored, and numeric values are
 * the ones stored, apart from the texture name.
 */
#include "toolkit/pex.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace game {

namespace {

// Point and minus count as token characters so that "-12.5" stays in one piece.
bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

// Quotes, equals signs and blanks all separate, so x="160.0" y="-3" yields x, 160.0, y, -3.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    std::string current;
    for (char c : text) {
        if (isTokenChar(c)) {
            current += c;
        } else if (!current.empty()) {
            out.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

std::optional<double> number(const std::string& token) {
    const char* begin = token.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // The whole token must be a finite number: "12px", "nan" and an overflowing "1e999" are all
    // refused.
    if (end == begin || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Element startColor with attribute red gives startColorRed, duration with value gives duration,
// and x and y are appended in lower case. The attribute must not be empty, which tokens ensures.
std::string fieldName(const std::string& element, const std::string& attribute) {
    if (attribute == "value") return element;
    if (attribute == "x" || attribute == "y") return element + attribute;
    std::string upper = attribute;
    upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
    return element + upper;
}

void readTag(const std::string& tag, eng::Json& record, std::string& textureName) {
    size_t nameEnd = 0;
    while (nameEnd < tag.size() && !std::isspace(static_cast<unsigned char>(tag[nameEnd])) &&
           tag[nameEnd] != '/')
        ++nameEnd;
    std::string element = tag.substr(0, nameEnd);
    if (element.empty() || element == "particleEmitterConfig") return;
    std::vector<std::string> parts = tokens(tag.substr(nameEnd));
    // Tokens are taken in pairs; a last one without a partner is ignored.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& attribute = parts[i];
        const std::string& value = parts[i + 1];
        if (element == "texture") {
            if (attribute == "name") textureName = value;
            continue;
        }
        if (attribute == "data") continue;
        std::string field = fieldName(element, attribute);
        if (auto n = number(value)) {
            record[field] = *n;
        } else {
            // A value that is not a number also removes what an earlier tag stored under the same
            // field; a later number replaces it.
            record.erase(field);
        }
    }
}

}  // namespace

Pex::Pex(eng::Storage& storage) : storage_(storage) {}

std::optional<eng::Json> Pex::load(const std::string& path, const std::string& textureFileName) {
    auto text = storage_.read(eng::Area::kResources, path);
    if (!text) return std::nullopt;
    return parse(*text, textureFileName);
}

eng::Json Pex::parse(const std::string& text, const std::string& textureFileName) {
    eng::Json record = eng::Json::object();
    std::string textureName;
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
        size_t end = text.find('>', pos);
        // An unclosed tag ends the scan, and what was read so far is kept.
        if (end == std::string::npos) break;
        std::string tag = text.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        // Closing tags, the XML declaration and comments carry no parameters.
        if (tag.empty() || tag[0] == '/' || tag[0] == '?' || tag[0] == '!') continue;
        readTag(tag, record, textureName);
    }
    // The value is copied to the spelling Particles reads, particleLifespan, and the original key
    // stays. A life of 0 becomes 1 under both keys. get<double> holds here because readTag stores
    // only numbers in these fields.
    auto life = record.find("particleLifeSpan");
    if (life != record.end()) {
        if (life->get<double>() == 0) *life = 1.0;
        record["particleLifespan"] = *life;
    }
    std::string texture = textureFileName.empty() ? textureName : textureFileName;
    if (!texture.empty()) record["textureFileName"] = texture;
    return record;
}

}  // namespace game
