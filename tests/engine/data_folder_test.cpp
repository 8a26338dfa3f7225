/*
 * Checks that prepareDataFolder creates a nested folder for its owner alone, accepts one that
 * exists, and returns an error text, empty on success.
 */
#include "engine/data_folder.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/temp_dir.hpp"

namespace {

TEST(DataFolder, AMissingFolderIsMadeWithItsParentsAndOnlyItsOwnerMayEnter) {
    testing_support::TempDir dir;
    const std::string data = dir.sub("a/b/data/");
    EXPECT_EQ(eng::prepareDataFolder(data), "");
    struct stat st {};
    ASSERT_EQ(stat(data.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(eng::prepareDataFolder(data), "") << "an existing folder is ready as it is";
    EXPECT_EQ(eng::prepareDataFolder(""), "no data folder was given");
}

}  // namespace
