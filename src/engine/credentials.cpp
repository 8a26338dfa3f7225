/*
 * Keeps each secret as a file of its own in one folder of the documents, through the storage it is
 * given. The factory hands it out as the Credentials interface; it holds only a reference to the
 * storage, which must outlive it.
 */
#include "engine/credentials.hpp"

#include "engine/storage.hpp"

namespace eng {

namespace {

class FileCredentials : public Credentials {
  public:
    FileCredentials(Storage& storage, std::string folder)
        : storage_(storage), folder_(std::move(folder)) {}

    std::optional<std::string> read(const std::string& key) override {
        std::optional<std::string> secret = storage_.read(Area::kDocuments, name(key));
        // An empty file counts as no secret, so callers need not check for an empty string.
        if (secret && secret->empty()) return std::nullopt;
        return secret;
    }
    bool write(const std::string& key, const std::string& secret) override {
        return storage_.writeSynced(Area::kDocuments, name(key), secret);
    }
    bool remove(const std::string& key) override {
        return storage_.remove(Area::kDocuments, name(key));
    }
    std::string where() const override {
        return "the data folder's " + folder_ + " folder (readable by this user only)";
    }

  private:
    Storage& storage_;
    std::string folder_;

    // The key is the file name: "token" in the default folder gives "credentials/token".
    std::string name(const std::string& key) const { return folder_ + "/" + key; }
};

}  // namespace

std::unique_ptr<Credentials> createFileCredentials(Storage& storage, std::string folder) {
    return std::make_unique<FileCredentials>(storage, std::move(folder));
}

}  // namespace eng
