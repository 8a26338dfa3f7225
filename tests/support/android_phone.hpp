// The phone the online tests run on: an Android handset in the US speaking English, and the wall
// clock they start at.
#pragma once

#include "engine/device.hpp"

namespace testing_support {

constexpr double kStartWall = 1700000000;  // a Tuesday in November 2023

inline eng::DeviceProfile androidPhone() {
    eng::DeviceProfile p;
    p.platformName = "Android";
    p.platformVersion = "4.4.2";
    p.model = "SM-G900F";
    p.country = "US";
    p.language = "en";
    p.uuid = "0f8e3c2a-1b2d-4c5e-9f60-7a8b9c0d1e2f";
    p.widthInches = 2.5;
    p.heightInches = 4.4;
    return p;
}

}  // namespace testing_support
