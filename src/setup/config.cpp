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
    if (text.size() < position) return 0;
    char c = text[position - 1];
    return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : 0;
}

}  // namespace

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
    p.android = p.name == "android";
    p.ios = p.name == "iphone os";
    p.win = p.name == "win";
    p.mac = p.name == "mac os x";

    DeviceGlobals& d = config.device;
    d.MODEL = facts.model;
    d.ARCH = facts.arch;
    d.iVersion = deviceGeneration(facts.arch);
    d.isGear = facts.model == "SM-V700";
    d.COUNTRY = orNone(facts.country);
    d.LANGUAGE = orNone(facts.language);
    d.UUID = facts.uuid;
    d.IFA = facts.ifa;
    d.IFV = facts.ifv;
    d.IFATE = facts.ifate ? (*facts.ifate ? "true" : "false") : "";

    config.widthInches = facts.widthInches;
    config.heightInches = facts.heightInches;
    return config;
}

}  // namespace game
