/*
 * Turns the raw device facts into the platform flags and device globals that other modules read.
 * configure copies most facts as they are, lower-cases the platform name before comparing it, and
 * takes the device generation from the hardware identifier.
 */
#include "setup/config.hpp"

#include <algorithm>
#include <cctype>

namespace game {

namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string orNone(const std::string& text) {
    return text.empty() ? "none" : text;
}

// The digit at a 1-based position, or 0 when there is none.
int digitAt(const std::string& text, size_t position) {
    // Guards the index below: a bare "iPad" has four characters, so position 5 gives 0.
    if (text.size() < position) return 0;
    char c = text[position - 1];
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

}  // namespace

// The digit follows the family name: "iPad4,1" gives 4 from position 5, "iPhone6,2" gives 6 from
// position 7.
int deviceGeneration(const std::string& arch) {
    if (arch.find("iPad") != std::string::npos || arch.find("iPod") != std::string::npos)
        return digitAt(arch, 5);
    if (arch.find("iPhone") != std::string::npos) return digitAt(arch, 7);
    return 0;
}

Config configure(const DeviceFacts& facts) {
    Config config;
    Platform& p = config.platform;
    p.name = lowerCase(facts.platformName);
    p.version = facts.platformVersion;
    // These comparisons need the lower-case name. At most one flag is set, and an unknown name
    // leaves all four false.
    p.android = p.name == "android";
    p.ios = p.name == "iphone os";
    p.win = p.name == "win";
    p.mac = p.name == "mac os x";

    DeviceGlobals& d = config.device;
    d.model = facts.model;
    d.arch = facts.arch;
    d.iVersion = deviceGeneration(facts.arch);
    d.isGear = facts.model == "SM-V700";
    d.country = orNone(facts.country);
    d.language = orNone(facts.language);
    d.uuid = facts.uuid;
    d.ifa = facts.ifa;
    d.ifv = facts.ifv;
    d.ifate = facts.ifate ? (*facts.ifate ? "true" : "false") : "";

    config.widthInches = facts.widthInches;
    config.heightInches = facts.heightInches;
    return config;
}

}  // namespace game
