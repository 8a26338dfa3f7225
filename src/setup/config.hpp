// The configuration step: the logical screen and the platform and device globals, fixed before any
// game code.
#pragma once

#include <string>

#include "engine/device.hpp"

namespace game {

constexpr int kContentWidth = 320;
constexpr int kContentHeight = 480;
constexpr int kFps = 60;

// What the platform reports about the device; empty texts and zero sizes mean "not reported".
using DeviceFacts = eng::DeviceProfile;

struct Platform {
    bool android = false;
    bool ios = false;
    bool win = false;
    bool mac = false;
    std::string name;  // lower case
    std::string version;
};

struct DeviceGlobals {
    std::string model;
    std::string arch;
    int iVersion = 0;
    bool isGear = false;
    std::string country;
    std::string language;
    std::string uuid;
    std::string ifa;
    std::string ifv;
    std::string ifate;  // "true", "false", or "" when not reported
    bool kindle = false;
    bool nook = false;
};

struct Config {
    Platform platform;
    DeviceGlobals device;
    double widthInches = 0;
    double heightInches = 0;
};

Config configure(const DeviceFacts& facts);

// The device generation read from an iOS hardware identifier: one digit, at a fixed place.
int deviceGeneration(const std::string& arch);

}  // namespace game
