// Where the social service lives for this run: the build's settings, or the command line's.
#pragma once

#include <string>

#include "engine/facebook.hpp"

namespace game {

struct LaunchOptions;

// The sandbox under the site ("http://site/fb") where the build names no address of its own.
eng::FacebookAddresses facebookAddresses(const LaunchOptions& launch, const std::string& siteHost);

}  // namespace game
