#include "engine/keyring_credentials.hpp"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#ifdef GLIMMERLO_HAVE_LIBSECRET
#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#endif

namespace eng {

namespace {

// Runs calls one at a time, in the order asked, on a thread of its own; the asker waits at most
// the patience for each. A call given up on still runs, so the ones after it see what it did.
class KeyringThread {
  public:
    explicit KeyringThread(std::chrono::milliseconds patience)
        : patience_(patience), thread_(work, queue_) {}
    // A thread held by a keyring that does not answer is left to finish on its own.
    ~KeyringThread() {
        bool idle = false;
        {
            std::lock_guard lock(queue_->mutex);
            queue_->stopping = true;
            idle = queue_->jobs.empty() && !queue_->busy;
        }
        queue_->wake.notify_one();
        if (idle)
            thread_.join();
        else
            thread_.detach();
    }
    KeyringThread(const KeyringThread&) = delete;
    KeyringThread& operator=(const KeyringThread&) = delete;

    // The call's answer, or nothing when it did not come in time.
    template <class T>
    std::optional<T> run(std::function<T()> call) {
        auto answer = std::make_shared<std::promise<T>>();
        std::future<T> future = answer->get_future();
        {
            std::lock_guard lock(queue_->mutex);
            queue_->jobs.push_back([call = std::move(call), answer] { answer->set_value(call()); });
        }
        queue_->wake.notify_one();
        if (future.wait_for(patience_) != std::future_status::ready) return std::nullopt;
        return future.get();
    }

  private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool busy = false;
        bool stopping = false;
    };
    std::chrono::milliseconds patience_;
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    std::thread thread_;

    static void work(std::shared_ptr<Queue> queue) {
        std::unique_lock lock(queue->mutex);
        while (true) {
            queue->wake.wait(lock, [&] { return queue->stopping || !queue->jobs.empty(); });
            if (queue->jobs.empty()) return;
            std::function<void()> job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
            queue->busy = true;
            lock.unlock();
            job();
            lock.lock();
            queue->busy = false;
        }
    }
};

class KeyringCredentials : public Credentials {
  public:
    KeyringCredentials(std::unique_ptr<Credentials> earlier,
                       std::shared_ptr<const KeyringCalls> calls,
                       std::unique_ptr<KeyringThread> thread)
        : earlier_(std::move(earlier)), calls_(std::move(calls)), thread_(std::move(thread)) {}

    // A secret the file store holds is the newest: it was kept there while the keyring was shut.
    std::optional<std::string> read(const std::string& key) override {
        if (std::optional<std::string> earlier = moveEarlier(key)) return earlier;
        auto lookup = [key](const KeyringCalls& calls) { return calls.lookup(key); };
        return whenOpen<std::optional<std::string>>(lookup).value_or(std::nullopt);
    }
    // A secret the keyring took replaces the file's older one, which a read would prefer.
    bool write(const std::string& key, const std::string& secret) override {
        std::optional<bool> stored = store(key, secret);
        if (!stored) return earlier_->write(key, secret);
        if (*stored) earlier_->remove(key);
        return *stored;
    }
    bool remove(const std::string& key) override {
        bool removed = earlier_->remove(key);
        auto clear = [key](const KeyringCalls& calls) { return calls.clear(key); };
        return whenOpen<bool>(clear).value_or(false) || removed;
    }
    std::string where() const override { return "the desktop keyring"; }

  private:
    std::unique_ptr<Credentials> earlier_;
    std::shared_ptr<const KeyringCalls> calls_;
    std::unique_ptr<KeyringThread> thread_;

    // The call's answer where the default keyring is open and answers in time, else nothing.
    // Storing into a missing or locked keyring would bring up its password prompt, and libsecret
    // waits for the player's answer (for ever where no prompt can show).
    template <class T>
    std::optional<T> whenOpen(std::function<T(const KeyringCalls&)> call) {
        std::optional<std::optional<T>> answer = thread_->run<std::optional<T>>(
            [calls = calls_, call = std::move(call)]() -> std::optional<T> {
                if (!calls->defaultOpen()) return std::nullopt;
                return call(*calls);
            });
        return answer.value_or(std::nullopt);
    }
    std::optional<bool> store(const std::string& key, const std::string& secret) {
        auto store = [key, secret](const KeyringCalls& calls) { return calls.store(key, secret); };
        return whenOpen<bool>(store);
    }
    std::optional<std::string> moveEarlier(const std::string& key) {
        std::optional<std::string> secret = earlier_->read(key);
        if (secret && store(key, *secret).value_or(false)) earlier_->remove(key);
        return secret;
    }
};

#ifdef GLIMMERLO_HAVE_LIBSECRET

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

std::optional<std::string> lookupSecret(const std::string& key) {
    GError* error = nullptr;
    gchar* secret =
        secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) g_error_free(error);
    if (!secret) return std::nullopt;
    std::string kept = secret;
    secret_password_free(secret);
    if (kept.empty()) return std::nullopt;
    return kept;
}

bool storeSecret(const std::string& key, const std::string& secret) {
    GError* error = nullptr;
    const std::string label = "Glimmerlo " + key;
    gboolean stored =
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                   secret.c_str(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) g_error_free(error);
    return stored;
}

bool clearSecret(const std::string& key) {
    GError* error = nullptr;
    gboolean cleared =
        secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
    if (error) g_error_free(error);
    return cleared;
}

#endif

}  // namespace

std::unique_ptr<Credentials> createKeyringCredentials(std::unique_ptr<Credentials> earlier,
                                                      KeyringCalls calls,
                                                      std::chrono::milliseconds patience) {
    auto shared = std::make_shared<const KeyringCalls>(std::move(calls));
    auto thread = std::make_unique<KeyringThread>(patience);
    if (!thread->run<bool>([shared] { return shared->answers(); }).value_or(false)) return nullptr;
    return std::make_unique<KeyringCredentials>(std::move(earlier), std::move(shared),
                                                std::move(thread));
}

std::unique_ptr<Credentials> createKeyringCredentials(std::unique_ptr<Credentials> earlier) {
#ifdef GLIMMERLO_HAVE_LIBSECRET
    if (!sessionBusExists()) return nullptr;
    return createKeyringCredentials(std::move(earlier), {serviceAnswers, defaultKeyringOpen,
                                                         lookupSecret, storeSecret, clearSecret});
#else
    (void)earlier;
    return nullptr;
#endif
}

}  // namespace eng
