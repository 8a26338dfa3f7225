/*
 * Lock files are tried out on real paths inside a fresh temporary folder. A lock is taken by
 * constructing the object and given up by destroying it, so the scopes in the first test decide
 * who holds it. A failed attempt does not throw; it is read from the state, which tells a busy
 * lock from a refused path, and from the error text.
 */
#include "engine/file_lock.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using State = eng::FileLock::State;

TEST(FileLock, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    testing_support::TempDir dir;
    const std::string path = dir.sub("glimmerlo.lock");
    {
        eng::FileLock first(path);
        ASSERT_EQ(first.state(), State::kHeld) << first.error();
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // The mask drops the file type bits; what remains must be read and write for the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // flock belongs to the open file, so a second opening in this process is refused too.
        eng::FileLock second(path);
        EXPECT_EQ(second.state(), State::kBusy);
    }
    eng::FileLock again(path);
    EXPECT_EQ(again.state(), State::kHeld) << again.error();
}

TEST(FileLock, AnythingButARegularFileIsRefused) {
    testing_support::TempDir dir;
    fs::create_symlink(dir.sub("elsewhere"), dir.sub("link"));
    // Opening a fifo can block until its other end is opened, so this case also shows that the
    // lock comes back with a refusal instead of hanging.
    ASSERT_EQ(mkfifo(dir.sub("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.sub("folder"));
    const struct {
        const char* name;
        const char* says;
    } cases[] = {{"link", "is a symbolic link"},
                 {"fifo", "is not a regular file"},
                 {"folder", "cannot be opened"},
                 {"missing/glimmerlo.lock", "cannot be opened"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::FileLock lock(dir.sub(c.name));
        EXPECT_EQ(lock.state(), State::kRefused);
        EXPECT_NE(lock.error().find(dir.sub(c.name) + " " + c.says), std::string::npos)
            << lock.error();
    }
    // The link dangles, so an open that followed it and created the file would have left
    // "elsewhere" behind.
    EXPECT_FALSE(fs::exists(dir.sub("elsewhere")));
}

}  // namespace
