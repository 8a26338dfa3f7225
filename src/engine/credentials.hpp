// Protected storage for secrets (the social service's access token): never in a plain document.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace eng {

class Credentials {
  public:
    virtual ~Credentials() = default;
    virtual std::optional<std::string> read(const std::string& key) = 0;
    virtual bool write(const std::string& key, const std::string& secret) = 0;
    virtual bool remove(const std::string& key) = 0;
    // Where the secrets are kept, in words (for the README and the console, never a secret).
    virtual std::string where() const = 0;
};

// A file readable only by the user (0600) per key, in a folder of its own (0700) under dir.
std::unique_ptr<Credentials> createFileCredentials(const std::string& dir);

}  // namespace eng
