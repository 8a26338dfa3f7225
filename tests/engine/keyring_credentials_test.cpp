// The desktop keyring, and the file store in its place where no Secret Service answers.
#include "engine/keyring_credentials.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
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

}  // namespace
