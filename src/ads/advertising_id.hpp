// The advertising identifier, as a phone's advertising-id service gives it. The desktop has no
// such service: the identifier is made once per install and kept in the data folder, and tracking
// is off unless the device says otherwise (--device overrides ifa= and ifate=true).
#pragma once

#include "setup/config.hpp"
#include "state/server_requests.hpp"

namespace game {

class Saver;

constexpr const char* kAdIdDocument = "ad_id.txt";

AdvertisingId loadAdvertisingId(Saver& saver, const DeviceGlobals& device);

}  // namespace game
