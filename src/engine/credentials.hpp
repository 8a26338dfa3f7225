// Protected storage for secrets (the social service's access token), never in a plain document.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace eng {

class Storage;

class Credentials {
  public:
    virtual ~Credentials() = default;
    virtual std::optional<std::string> read(const std::string& key) = 0;
    virtual bool write(const std::string& key, const std::string& secret) = 0;
    virtual bool remove(const std::string& key) = 0;
    // Where the secrets are kept, in words (for the console; never a secret).
    virtual std::string where() const = 0;
};

// A file per key in a folder of the documents of its own; the storage makes files 0600 and
// folders 0700, so only the user can read them.
std::unique_ptr<Credentials> createFileCredentials(Storage& storage,
                                                   std::string folder = "credentials");

}  // namespace eng
