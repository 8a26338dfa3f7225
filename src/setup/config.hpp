// The configuration step: the logical screen and the platform and device globals, fixed before any
// game code.
#pragma once

#include <string>

#include "engine/device.hpp"

namespace game {

constexpr int CONTENT_WIDTH = 320;
constexpr int CONTENT_HEIGHT = 480;
constexpr int FPS = 60;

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
    std::string MODEL;
    std::string ARCH;
    int iVersion = 0;
    bool isGear = false;
    std::string COUNTRY;
    std::string LANGUAGE;
    std::string UUID;
    std::string IFA;
    std::string IFV;
    std::string IFATE;  // "true", "false", or "" when not reported
    bool KINDLE = false;
    bool NOOK = false;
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
