#include "engine/keyring_credentials.hpp"

#ifdef GLIMMERLO_HAVE_LIBSECRET

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace eng {

namespace {

const SecretSchema* schema() {
    static const SecretSchema kSchema = {
        "com.glimmerlo.game.Credentials",
        SECRET_SCHEMA_NONE,
        {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &kSchema;
}

// Without a session bus GLib would try to start one; a run without one keeps the file store.
bool sessionBusExists() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", error);
}

// The Secret Service with a session open, or null; the caller unrefs it.
SecretService* openService() {
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error) g_error_free(error);
    return service;
}

bool serviceAnswers() {
    SecretService* service = openService();
    if (service) g_object_unref(service);
    return service != nullptr;
}

// The default keyring exists and is open. Storing into a missing one, or touching a locked one,
// brings up the keyring's password prompt, and libsecret waits for the player's answer (for ever
// where no prompt can show) with the frame loop held; the file store serves meanwhile.
bool defaultKeyringOpen() {
    SecretService* service = openService();
    if (!service) return false;
    GError* error = nullptr;
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    if (error) g_error_free(error);
    bool open = collection && !secret_collection_get_locked(collection);
    if (collection) g_object_unref(collection);
    g_object_unref(service);
    return open;
}

class KeyringCredentials : public Credentials {
  public:
    explicit KeyringCredentials(std::unique_ptr<Credentials> earlier)
        : earlier_(std::move(earlier)) {}

    // A secret the file store holds is the newest: it was kept there while the keyring was shut.
    std::optional<std::string> read(const std::string& key) override {
        if (std::optional<std::string> earlier = moveEarlier(key)) return earlier;
        if (!defaultKeyringOpen()) return std::nullopt;
        GError* error = nullptr;
        gchar* secret =
            secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error) g_error_free(error);
        if (secret) {
            std::string kept = secret;
            secret_password_free(secret);
            if (!kept.empty()) return kept;
        }
        return std::nullopt;
    }
    bool write(const std::string& key, const std::string& secret) override {
        return defaultKeyringOpen() ? store(key, secret) : earlier_->write(key, secret);
    }
    bool remove(const std::string& key) override {
        bool removed = earlier_->remove(key);
        if (!defaultKeyringOpen()) return removed;
        GError* error = nullptr;
        gboolean cleared =
            secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error) g_error_free(error);
        return removed || cleared;
    }
    std::string where() const override { return "the desktop keyring"; }

  private:
    std::unique_ptr<Credentials> earlier_;

    bool store(const std::string& key, const std::string& secret) {
        GError* error = nullptr;
        const std::string label = "Glimmerlo " + key;
        gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT,
                                                     label.c_str(), secret.c_str(), nullptr, &error,
                                                     "key", key.c_str(), nullptr);
        if (error) g_error_free(error);
        return stored;
    }
    std::optional<std::string> moveEarlier(const std::string& key) {
        std::optional<std::string> secret = earlier_->read(key);
        if (secret && defaultKeyringOpen() && store(key, *secret)) earlier_->remove(key);
        return secret;
    }
};

}  // namespace

std::unique_ptr<Credentials> createKeyringCredentials(std::unique_ptr<Credentials> earlier) {
    if (!sessionBusExists() || !serviceAnswers()) return nullptr;
    return std::make_unique<KeyringCredentials>(std::move(earlier));
}

}  // namespace eng

#else

namespace eng {

std::unique_ptr<Credentials> createKeyringCredentials(std::unique_ptr<Credentials>) {
    return nullptr;
}

}  // namespace eng

#endif
