// Where the social service lives for this run: the build's settings, or the command line's.
#pragma once

#include <string>

#include "engine/facebook.hpp"

namespace game {

// Each field the command line gave (non-empty) wins over the build's; the sandbox under the site
// ("http://site/fb") stands in where neither names an address.
eng::FacebookAddresses facebookAddresses(const eng::FacebookAddresses& given,
                                         const std::string& siteHost);

}  // namespace game
