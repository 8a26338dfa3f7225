// Protected storage kept in memory, for tests of what uses it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/credentials.hpp"

namespace testing_support {

class MemoryCredentials : public eng::Credentials {
  public:
    // Public, so a test can put a secret in beforehand or look at what was left.
    std::map<std::string, std::string> kept;
    std::optional<std::string> read(const std::string& key) override {
        auto it = kept.find(key);
        if (it == kept.end()) return std::nullopt;
        return it->second;
    }
    // Replaces a secret already held under the key, and never reports a failure.
    bool write(const std::string& key, const std::string& secret) override {
        kept[key] = secret;
        return true;
    }
    // False when the key held nothing, since erase then counts 0.
    bool remove(const std::string& key) override { return kept.erase(key) > 0; }
    std::string where() const override { return "memory"; }
};

}  // namespace testing_support
