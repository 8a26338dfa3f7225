// Facts about the device: the real desktop, or a phone preset so that the game's behaviour on
// Android and iOS can be exercised on a desktop.
#pragma once

#include <optional>
#include <string>

namespace eng {

struct DeviceProfile {
    std::string platformName;  // "Linux", "Android", "iPhone OS"
    std::string platformVersion;
    std::string model;
    std::string arch;
    std::string country;        // "US"; empty when the locale does not say
    std::string language;       // "en"
    std::string uuid;           // the device identifier
    std::string ifa;            // advertising identifier (iOS)
    std::string ifv;            // identifier for vendor (iOS)
    std::optional<bool> ifate;  // advertising tracking enabled; nullopt when not reported
    double widthInches = 0;     // 0: unknown
    double heightInches = 0;
};

// A fresh random identifier in the 8-4-4-4-12 hexadecimal form.
std::string newDeviceId();
bool validDeviceId(const std::string& id);

// Sets country and language from a POSIX locale name ("en_US.UTF-8"); "C" and "" give neither.
void applyLocale(DeviceProfile& profile, const std::string& locale);

// This machine: uname for the system, LC_ALL / LC_MESSAGES / LANG for the locale, and the
// identifier kept from an earlier run (the caller keeps it; see validDeviceId).
DeviceProfile desktopProfile(const std::string& deviceId);

// "android", "ios" or "desktop", then optional ",key=value" overrides: model, version, arch,
// locale, uuid, ifa, ifv, ifate (true, false or none), width and height (inches). For example
// "android,model=SM-G900F,version=4.4.2,locale=en_US". Null, with the reason, for an unknown
// preset, key or value.
std::optional<DeviceProfile> presetProfile(const std::string& description,
                                           const std::string& deviceId, std::string* error);

// What a browser tells of itself, in its own terms: CSS pixels for the screen.
struct BrowserFacts {
    std::string userAgent;
    std::string language;  // "en-US"
    int screenWidth = 0, screenHeight = 0;
};

// The device a browser stands for, as a description for presetProfile: "android" or "ios" when
// its user agent says so (with the system's version and model where it tells them), else
// "desktop"; the language as the locale and the screen's size in inches.
std::string browserDevice(const BrowserFacts& facts);

// The platform's own word on the device, as a description for presetProfile: empty on the
// desktop, where the machine's facts are read; the browser's, on the web.
std::string hostDevice();

}  // namespace eng
