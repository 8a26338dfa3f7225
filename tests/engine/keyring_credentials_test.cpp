// The desktop keyring, and the file store in its place where no Secret Service answers.
#include "engine/keyring_credentials.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "support/memory_credentials.hpp"
#include "support/temp_dir.hpp"

namespace {

using testing_support::MemoryCredentials;

// Sets the variables for the test's life and puts the old values back after.
class Environment {
  public:
    void set(const std::string& name, const std::string& value) {
        const char* old = getenv(name.c_str());
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        set(name, "");
        unsetenv(name.c_str());
    }
    ~Environment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(KeyringCredentials, WithoutASessionBusTheFileStoreServes) {
    testing_support::TempDir runtime;
    Environment env;
    env.set("DBUS_SESSION_BUS_ADDRESS", "");
    env.set("XDG_RUNTIME_DIR", runtime.path());  // and no bus socket in it
    EXPECT_EQ(eng::createKeyringCredentials(std::make_unique<MemoryCredentials>()), nullptr);
}

// Runs where a keyring answers on the session bus (a desktop session, or a private bus with an
// unlocked gnome-keyring-daemon); it uses a key of its own and leaves nothing behind.
TEST(KeyringCredentials, KeepsReadsAndRemovesASecretAndTakesOverTheFilesOne) {
    const std::string key = "glimmerlo-keyring-test";
    auto earlier = std::make_unique<MemoryCredentials>();
    MemoryCredentials& file = *earlier;
    file.kept[key] = "token-from-the-file";
    auto credentials = eng::createKeyringCredentials(std::move(earlier));
    if (!credentials) GTEST_SKIP() << "no Secret Service answers on the session bus";
    EXPECT_EQ(credentials->where(), "the desktop keyring");

    EXPECT_EQ(credentials->read(key), "token-from-the-file");
    EXPECT_TRUE(file.kept.empty()) << "the file's secret moved into the keyring";
    EXPECT_EQ(credentials->read(key), "token-from-the-file");

    ASSERT_TRUE(credentials->write(key, "token-2"));
    EXPECT_EQ(credentials->read(key), "token-2");
    EXPECT_TRUE(credentials->remove(key));
    EXPECT_EQ(credentials->read(key), std::nullopt);
}

// A session bus of the test's own (dbus-daemon forked, stopped at the end) in empty folders and
// without a display, on which gnome-keyring comes up by activation; a default keyring made
// and then locked when asked. Either way, storing into the default keyring would bring up a
// prompt for the player (a new keyring's password, or the unlock password).
class PrivateKeyring {
  public:
    explicit PrivateKeyring(bool lockedDefault) {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
            env_.set(name, home_.path());
        env_.unset("DISPLAY");
        env_.unset("WAYLAND_DISPLAY");
        FILE* out =
            popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out) return;
        char address[512] = {0};
        if (fgets(address, sizeof address, out) && fscanf(out, "%d", &pid_) != 1) pid_ = 0;
        pclose(out);
        address[strcspn(address, "\n")] = 0;
        if (pid_ <= 0) return;
        env_.set("DBUS_SESSION_BUS_ADDRESS", address);
        ready_ = !lockedDefault || makeLockedDefault();
    }
    ~PrivateKeyring() {
        if (int keyring = keyringPid(); keyring > 0) kill(keyring, SIGTERM);
        if (pid_ > 0) kill(pid_, SIGTERM);
    }
    bool ready() const { return ready_; }

  private:
    testing_support::TempDir home_;
    Environment env_;
    int pid_ = 0;
    bool ready_ = false;

    // The process that holds the keyring's name on the bus, or 0.
    static int keyringPid() {
        FILE* out = popen(
            "gdbus call --session --dest org.freedesktop.DBus --object-path "
            "/org/freedesktop/DBus --method "
            "org.freedesktop.DBus.GetConnectionUnixProcessID "
            "org.freedesktop.secrets 2>/dev/null",
            "r");
        if (!out) return 0;
        int pid = 0;
        if (fscanf(out, "(uint32 %d", &pid) != 1) pid = 0;
        pclose(out);
        return pid;
    }
    static bool makeLockedDefault() {
        return system(
                   "printf pw | gnome-keyring-daemon --daemonize --unlock --components=secrets "
                   ">/dev/null 2>&1") == 0 &&
               system(
                   "gdbus call --session --dest org.freedesktop.secrets --object-path "
                   "/org/freedesktop/secrets --method org.freedesktop.Secret.Service.Lock "
                   "\"['/org/freedesktop/secrets/aliases/default']\" >/dev/null 2>&1") == 0;
    }
};

// The frame loop used to wait in the keyring's store for the player to answer such a prompt (for
// ever where none can show): the token now stays in the file store, and nothing asks.
TEST(KeyringCredentials, WithoutAnOpenDefaultKeyringTheFileStoreKeepsTheSecret) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "a locked default keyring" : "no default keyring");
        PrivateKeyring keyring(locked);
        if (!keyring.ready()) GTEST_SKIP() << "no dbus-daemon, gnome-keyring or gdbus here";
        auto earlier = std::make_unique<MemoryCredentials>();
        MemoryCredentials& file = *earlier;
        auto credentials = eng::createKeyringCredentials(std::move(earlier));
        if (!credentials) GTEST_SKIP() << "no Secret Service starts on the session bus";

        const std::string key = "fb_access_token";
        EXPECT_TRUE(credentials->write(key, "token-1"));
        EXPECT_EQ(file.read(key), "token-1") << "kept in the file store";
        EXPECT_EQ(credentials->read(key), "token-1");
        EXPECT_TRUE(credentials->remove(key));
        EXPECT_EQ(credentials->read(key), std::nullopt);
    }
}

// A keyring in memory whose calls wait while the test holds its gate shut, as a service that
// does not reply holds them. A call lets itself through after a while so that a build which waits
// for the keyring fails here instead of hanging.
class GatedKeyring {
  public:
    bool open = true;  // the default keyring is unlocked
    std::map<std::string, std::string> kept;

    void shut() { setGate(false); }
    void letThrough() { setGate(true); }
    // Waits until `count` calls have been answered (so none is still under way).
    bool answered(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGiveUp, [&] { return answered_ >= count; });
    }
    int answeredSoFar() {
        std::lock_guard lock(mutex_);
        return answered_;
    }

    static eng::KeyringCalls calls(std::shared_ptr<GatedKeyring> keyring) {
        return {[keyring] { return keyring->pass([] { return true; }); },
                [keyring] { return keyring->pass([&] { return keyring->open; }); },
                [keyring](const std::string& key) {
                    return keyring->pass([&]() -> std::optional<std::string> {
                        auto it = keyring->kept.find(key);
                        if (it == keyring->kept.end()) return std::nullopt;
                        return it->second;
                    });
                },
                [keyring](const std::string& key, const std::string& secret) {
                    return keyring->pass([&] {
                        keyring->kept[key] = secret;
                        return true;
                    });
                },
                [keyring](const std::string& key) {
                    return keyring->pass([&] { return keyring->kept.erase(key) > 0; });
                }};
    }

  private:
    static constexpr std::chrono::seconds kGiveUp{20};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool gateOpen_ = true;
    int answered_ = 0;

    void setGate(bool open) {
        {
            std::lock_guard lock(mutex_);
            gateOpen_ = open;
        }
        changed_.notify_all();
    }
    template <class Call>
    auto pass(Call call) -> decltype(call()) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kGiveUp, [&] { return gateOpen_; });
        auto answer = call();
        ++answered_;
        changed_.notify_all();
        return answer;
    }
};

// Long enough for an answering keyring on a loaded machine; a shut gate always outlasts it.
constexpr std::chrono::milliseconds kPatience{1000};

TEST(KeyringCredentials, AServiceThatDoesNotAnswerAtStartLeavesTheFileStore) {
    auto keyring = std::make_shared<GatedKeyring>();
    keyring->shut();
    EXPECT_EQ(eng::createKeyringCredentials(std::make_unique<MemoryCredentials>(),
                                            GatedKeyring::calls(keyring), kPatience),
              nullptr);
    keyring->letThrough();
}

// The frame loop used to wait for a stuck keyring up to D-Bus's 25 s: it now gives up after the
// patience, the file store keeps the secret, and the calls given up on still land in order.
TEST(KeyringCredentials, AKeyringThatStopsAnsweringLeavesTheSecretInTheFileStore) {
    auto keyring = std::make_shared<GatedKeyring>();
    auto earlier = std::make_unique<MemoryCredentials>();
    MemoryCredentials& file = *earlier;
    auto credentials =
        eng::createKeyringCredentials(std::move(earlier), GatedKeyring::calls(keyring), kPatience);
    ASSERT_NE(credentials, nullptr);
    const std::string key = "fb_access_token";

    keyring->shut();
    EXPECT_TRUE(credentials->write(key, "token-1"));
    EXPECT_EQ(file.read(key), "token-1") << "kept in the file store";
    EXPECT_EQ(credentials->read(key), "token-1");
    EXPECT_TRUE(credentials->remove(key));
    EXPECT_EQ(credentials->read(key), std::nullopt);
    EXPECT_TRUE(credentials->write(key, "token-2"));
    EXPECT_EQ(credentials->read(key), "token-2");
    EXPECT_EQ(keyring->answeredSoFar(), 1) << "only the start-up check got through";

    // The six calls given up on (four stores, a clear and a lookup), each after its check that
    // the keyring is open.
    keyring->letThrough();
    ASSERT_TRUE(keyring->answered(1 + 2 * 6));
    EXPECT_EQ(keyring->kept, (std::map<std::string, std::string>{{key, "token-2"}}))
        << "the clear landed after the first token's store and before the second's";
    EXPECT_EQ(credentials->read(key), "token-2");
}

// A token kept in the file while the keyring was locked, then a newer one the keyring took: a read
// used to prefer the file's older token.
TEST(KeyringCredentials, ATokenTheKeyringTakesReplacesTheFilesOlderOne) {
    auto keyring = std::make_shared<GatedKeyring>();
    auto earlier = std::make_unique<MemoryCredentials>();
    MemoryCredentials& file = *earlier;
    auto credentials =
        eng::createKeyringCredentials(std::move(earlier), GatedKeyring::calls(keyring));
    ASSERT_NE(credentials, nullptr);
    const std::string key = "fb_access_token";

    keyring->open = false;
    EXPECT_TRUE(credentials->write(key, "token-1"));
    EXPECT_EQ(file.read(key), "token-1");
    keyring->open = true;
    EXPECT_TRUE(credentials->write(key, "token-2"));
    EXPECT_EQ(credentials->read(key), "token-2");
}

}  // namespace
