// The desktop keyring (the Secret Service over D-Bus, through libsecret) as protected storage.
#pragma once

#include <memory>

#include "engine/credentials.hpp"

namespace eng {

// The keyring when a Secret Service answers on the session bus, else null (no bus, no service,
// or a build without libsecret). A secret an earlier run left in `earlier` (the file store) moves
// into the keyring when first read.
std::unique_ptr<Credentials> createKeyringCredentials(std::unique_ptr<Credentials> earlier);

}  // namespace eng
