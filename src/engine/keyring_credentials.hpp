// The desktop keyring (the Secret Service over D-Bus, through libsecret) as protected storage.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/credentials.hpp"

namespace eng {

// The keyring when a Secret Service answers on the session bus, else null (no bus, no service,
// or a build without libsecret). A secret an earlier run left in `earlier` (the file store) moves
// into the keyring when first read.
std::unique_ptr<Credentials> createKeyringCredentials(std::unique_ptr<Credentials> earlier);

// The keyring's own calls. Each may hold its caller for as long as the service takes (D-Bus gives
// up only after 25 s), so they run on a thread of their own.
struct KeyringCalls {
    std::function<bool()> answers;      // a Secret Service is there
    std::function<bool()> defaultOpen;  // the default keyring exists and is unlocked
    std::function<std::optional<std::string>(const std::string& key)> lookup;
    std::function<bool(const std::string& key, const std::string& secret)> store;
    std::function<bool(const std::string& key)> clear;
};

// How long the frame loop waits for one keyring call; a call that takes longer counts as a keyring
// that does not answer, and the file store serves in its place.
inline constexpr std::chrono::milliseconds kKeyringPatience{2000};

// The keyring behind `calls`, or null when it does not answer within `patience`. The calls run
// one at a time in the order asked, those given up on as well, so a read finds the latest write.
std::unique_ptr<Credentials> createKeyringCredentials(
    std::unique_ptr<Credentials> earlier, KeyringCalls calls,
    std::chrono::milliseconds patience = kKeyringPatience);

}  // namespace eng
