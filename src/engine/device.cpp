/*
 * Builds a DeviceProfile from the running system or from a text description, and writes such
 * descriptions from what a browser reports. A description is a preset name followed by key=value
 * settings separated by commas: presetProfile() picks the base profile, then override() applies
 * the settings from left to right. Because browserDevice() produces the same format, it passes
 * outside text through descriptionValue(), which drops the separators. The functions keep no state
 * between calls; the device identifier is made and checked here, but the caller stores it and
 * passes it in.
 */
#include "engine/device.hpp"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

namespace eng {

namespace {

// Empty text gives no parts, and a separator at the end adds none: "a,b," gives two. An empty part
// in the middle is kept, so presetProfile() rejects "android,,arch=x" for lacking key=value.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    return parts;
}

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char holding a non-ASCII byte can
    // have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A second identifier tied to the device one, for the advertising id of the iOS preset.
std::string derivedId(const std::string& id) {
    // Takes the digits in reverse, so the result depends on the id alone: one ending in 4401 gives
    // an identifier starting with 1044.
    std::string hex;
    for (auto it = id.rbegin(); it != id.rend(); ++it)
        if (*it != '-') hex += *it;
    // Padding or cutting to 32 digits keeps the substr calls below in range for an id of another
    // length.
    hex.resize(32, '0');
    return upper(hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                 hex.substr(16, 4) + "-" + hex.substr(20, 12));
}

// The whole text must be a number, so "2.6in" is refused. Empty text needs its own test, since
// strtod leaves end on its terminator. The negated range check also turns away NaN, and out is
// written only on success.
bool parseInches(const std::string& text, double* out) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(v >= 0 && v < 100)) return false;
    *out = v;
    return true;
}

// Lets a caller set the reason and return in one statement. error must not be null, which
// presetProfile() ensures.
bool fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

// Stores most values unchecked; only ifate, width and height can be refused. A repeated key
// overwrites the earlier value, and locale replaces country and language together.
bool override(DeviceProfile& p, const std::string& key, const std::string& value,
              std::string* error) {
    if (key == "model") {
        p.model = value;
    } else if (key == "version") {
        p.platformVersion = value;
    } else if (key == "arch") {
        p.arch = value;
    } else if (key == "locale") {
        applyLocale(p, value);
    } else if (key == "uuid") {
        p.uuid = value;
    } else if (key == "ifa") {
        p.ifa = value;
    } else if (key == "ifv") {
        p.ifv = value;
    } else if (key == "ifate") {
        if (value == "true")
            p.ifate = true;
        else if (value == "false")
            p.ifate = false;
        else if (value == "none")
            p.ifate.reset();
        else
            return fail(error, "ifate must be true, false or none");
    } else if (key == "width" || key == "height") {
        if (!parseInches(value, key == "width" ? &p.widthInches : &p.heightInches))
            return fail(error, key + " must be a size in inches");
    } else {
        return fail(error, "unknown device setting '" + key + "'");
    }
    return true;
}

}  // namespace

std::string newDeviceId() {
    std::random_device random;
    std::uniform_int_distribution<int> digit(0, 15);
    static const char hex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        // i counts digits, not characters, so dashes before digits 8, 12, 16 and 20 give the
        // 8-4-4-4-12 form.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        int d = digit(random);
        if (i == 12) d = 4;            // version 4: random
        // Two bits stay random: d = 13 gives 8 | 1 = 9, and the digit ends up as 8, 9, a or b.
        if (i == 16) d = 8 | (d & 3);  // the RFC 4122 variant
        id += hex[d];
    }
    return id;
}

// Checks the form only: capitals pass, and the version and variant digits are not looked at. The
// dash positions count characters, so they run ahead of the digit counts in newDeviceId().
bool validDeviceId(const std::string& id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Catches both a missing dash and one in the wrong place.
        if (dash != (id[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

// "pt_BR.UTF-8" is cut to "pt_BR" and gives pt and BR; a browser's "en-us" gives en and US. Both
// fields are cleared first, so a name without a country does not keep the preset's.
void applyLocale(DeviceProfile& profile, const std::string& locale) {
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    profile.language.clear();
    profile.country.clear();
    // Tested after the cut, so "C.UTF-8" counts as "C".
    if (name.empty() || name == "C" || name == "POSIX") return;
    size_t sep = name.find_first_of("_-");
    profile.language = name.substr(0, sep);
    if (sep != std::string::npos) profile.country = upper(name.substr(sep + 1));
}

DeviceProfile desktopProfile(const std::string& deviceId) {
    DeviceProfile p;
    utsname u{};
    if (uname(&u) == 0) {
        p.platformName = u.sysname;
        p.platformVersion = u.release;
        p.arch = u.machine;
    } else {
        p.platformName = "Linux";
    }
    p.model = "Desktop";
    // In POSIX order of precedence. The first variable that is not empty decides, even when it is
    // "C" and so yields no language.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) {
            applyLocale(p, value);
            break;
        }
    }
    p.uuid = deviceId;
    return p;
}

namespace {

// A value safe inside a description: no separators, and within sane length.
std::string descriptionValue(std::string text) {
    // The cast keeps UTF-8 bytes, which as negative chars would be dropped as control characters.
    // Removing separators stops a value from adding settings of its own: "a,uuid=b" becomes
    // "auuidb".
    std::string out;
    for (char c : text) {
        if (c == ',' || c == '=' || static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    return out.substr(0, 40);
}

// The text after marker up to the first of the stops, or "".
std::string after(const std::string& text, const std::string& marker, const char* stops) {
    // When no stop follows, the count is huge and substr clamps it to the end of the text.
    const size_t at = text.find(marker);
    if (at == std::string::npos) return "";
    const size_t from = at + marker.size();
    return text.substr(from, text.find_first_of(stops, from) - from);
}

// 390 pixels at 160 an inch is 2.4375 and gives "2.4". Zero or less means unknown and gives "".
std::string inches(int cssPixels, double perInch) {
    if (cssPixels <= 0) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", cssPixels / perInch);
    return text;
}

}  // namespace

std::string browserDevice(const BrowserFacts& facts) {
    const std::string& ua = facts.userAgent;
    std::string description;
    // A phone's browser counts about 160 CSS pixels an inch, a desktop's 96.
    double perInch = 160;
    if (ua.find("Android") != std::string::npos) {
        description = "android";
        const std::string version = descriptionValue(after(ua, "Android ", ";)"));
        if (!version.empty()) description += ",version=" + version;
        // "Android 13; Pixel 7 Build/..." or "Android 13; Pixel 7)"
        std::string model = descriptionValue(after(ua, "Android " + version + "; ", ";)"));
        // Without " Build", find returns npos and the model stays whole.
        model = model.substr(0, model.find(" Build"));
        if (!model.empty()) description += ",model=" + model;
    } else if (ua.find("iPhone") != std::string::npos || ua.find("iPad") != std::string::npos ||
               ua.find("iPod") != std::string::npos) {
        description = "ios";
        // "CPU iPhone OS 9_3 like Mac OS X" gives "9_3", and then "9.3".
        std::string version = descriptionValue(after(ua, " OS ", " ;)"));
        std::replace(version.begin(), version.end(), '_', '.');
        if (!version.empty()) description += ",version=" + version;
        description += ua.find("iPad") != std::string::npos ? ",model=iPad" : ",model=iPhone";
    } else {
        description = "desktop";
        perInch = 96;
    }
    const std::string language = descriptionValue(facts.language);
    if (!language.empty()) description += ",locale=" + language;
    const std::string width = inches(facts.screenWidth, perInch);
    const std::string height = inches(facts.screenHeight, perInch);
    // Sent only as a pair: one unknown side drops both.
    if (!width.empty() && !height.empty()) description += ",width=" + width + ",height=" + height;
    return description;
}

std::optional<DeviceProfile> presetProfile(const std::string& description,
                                           const std::string& deviceId, std::string* error) {
    std::string ignored;
    // Lets the code below write a reason without testing for null.
    if (!error) error = &ignored;
    std::vector<std::string> parts = split(description, ',');
    std::string preset = parts.empty() ? "" : parts[0];
    DeviceProfile p;
    if (preset == "desktop") {
        p = desktopProfile(deviceId);
    } else if (preset == "android") {
        // Positional, in the order of DeviceProfile's fields, with country before language. Most
        // are strings, so a swapped pair would still compile.
        p = {"Android", "9", "Pixel 3", "arm64-v8a",  "US", "en",
             deviceId,  "",  "",        std::nullopt, 2.6,  4.6};
    } else if (preset == "ios") {
        // Both advertising and vendor identifiers come from deviceId here, before the settings
        // apply; a uuid setting changes neither.
        p = {"iPhone OS",         "9.3",           "iPhone", "iPhone8,1", "US", "en", deviceId,
             derivedId(deviceId), upper(deviceId), true,     2.3,         4.1};
    } else {
        *error = "unknown device '" + preset + "' (android, ios or desktop)";
        return std::nullopt;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        // Only the first '=' splits, so a value may contain more of them.
        size_t eq = parts[i].find('=');
        if (eq == std::string::npos) {
            *error = "device setting '" + parts[i] + "' needs key=value";
            return std::nullopt;
        }
        if (!override(p, parts[i].substr(0, eq), parts[i].substr(eq + 1), error))
            return std::nullopt;
    }
    return p;
}

}  // namespace eng
