#include "engine/storage.hpp"

#include <gtest/gtest.h>

#include "engine/md5.hpp"
#include "support/temp_dir.hpp"

using eng::Area;

namespace {

struct StorageTest : ::testing::Test {
    testing_support::TempDir dir;
    eng::Storage storage{dir.sub("res"), dir.sub("docs"), dir.sub("tmp")};
};

}  // namespace

TEST_F(StorageTest, WritesReadsAndReplacesWholeFiles) {
    EXPECT_FALSE(storage.read(Area::Documents, "a.txt"));
    EXPECT_FALSE(storage.exists(Area::Documents, "a.txt"));
    ASSERT_TRUE(storage.write(Area::Documents, "a.txt", std::string("one\0two", 7)));
    EXPECT_EQ(*storage.read(Area::Documents, "a.txt"), std::string("one\0two", 7));
    ASSERT_TRUE(storage.write(Area::Documents, "a.txt", "x"));
    EXPECT_EQ(*storage.read(Area::Documents, "a.txt"), "x");
    EXPECT_TRUE(storage.exists(Area::Documents, "a.txt"));
    EXPECT_FALSE(storage.exists(Area::Temporary, "a.txt"));
    ASSERT_TRUE(storage.write(Area::Temporary, "nested/dir/b.txt", ""));
    EXPECT_EQ(*storage.read(Area::Temporary, "nested/dir/b.txt"), "");
    EXPECT_EQ(storage.path(Area::Documents, "a.txt"), dir.sub("docs/a.txt"));
}

TEST_F(StorageTest, RefusesNamesOutsideTheArea) {
    ASSERT_TRUE(storage.write(Area::Temporary, "secret.txt", "s"));
    for (const std::string& name :
         std::vector<std::string>{"", "/etc/passwd", "..", "../tmp/secret.txt", "a/../../x", "a/..",
                                  "a//b", "dir/", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(storage.path(Area::Documents, name), "");
        EXPECT_FALSE(storage.read(Area::Documents, name));
        EXPECT_FALSE(storage.exists(Area::Documents, name));
        EXPECT_FALSE(storage.write(Area::Documents, name, "x"));
        EXPECT_FALSE(storage.writeSynced(Area::Documents, name, "x"));
        EXPECT_FALSE(storage.rename(Area::Documents, "a", name));
        EXPECT_FALSE(storage.remove(Area::Documents, name));
    }
    EXPECT_EQ(*storage.read(Area::Temporary, "secret.txt"), "s");
    EXPECT_TRUE(storage.validName("..a/b..c/.d"));
}

TEST_F(StorageTest, ResourcesAreReadOnly) {
    EXPECT_FALSE(storage.write(Area::Resources, "a.txt", "x"));
    EXPECT_FALSE(storage.writeSynced(Area::Resources, "a.txt", "x"));
    EXPECT_NE(storage.lastError().find("read-only"), std::string::npos);
}

TEST_F(StorageTest, DurablePrimitives) {
    ASSERT_TRUE(storage.writeSynced(Area::Documents, "new.txt", "fresh"));
    ASSERT_TRUE(storage.writeSynced(Area::Documents, "cur.txt", "a longer text"));
    ASSERT_TRUE(storage.writeSynced(Area::Documents, "cur.txt", "old"));  // rewritten, cut short
    EXPECT_EQ(*storage.read(Area::Documents, "cur.txt"), "old");
    ASSERT_TRUE(storage.exchange(Area::Documents, "new.txt", "cur.txt"));
    ASSERT_TRUE(storage.rename(Area::Documents, "new.txt", "prev.txt"));
    ASSERT_TRUE(storage.syncDirectoryOf(Area::Documents, "cur.txt"));
    EXPECT_EQ(*storage.read(Area::Documents, "cur.txt"), "fresh");
    EXPECT_EQ(*storage.read(Area::Documents, "prev.txt"), "old");
    EXPECT_FALSE(storage.exists(Area::Documents, "new.txt"));
    EXPECT_FALSE(storage.exchange(Area::Documents, "new.txt", "cur.txt"));
    EXPECT_NE(storage.lastError().find("new.txt"), std::string::npos);
    EXPECT_TRUE(storage.remove(Area::Documents, "prev.txt"));
    EXPECT_TRUE(storage.remove(Area::Documents, "prev.txt"));  // already gone is fine
    EXPECT_FALSE(storage.exists(Area::Documents, "prev.txt"));

    EXPECT_FALSE(storage.rename(Area::Documents, "missing.txt", "cur.txt"));
    EXPECT_NE(storage.lastError().find("missing.txt"), std::string::npos);
    EXPECT_EQ(*storage.read(Area::Documents, "cur.txt"), "fresh");
    ASSERT_TRUE(storage.writeSynced(Area::Documents, "new/sub/dir.txt", "x"));
    EXPECT_EQ(*storage.read(Area::Documents, "new/sub/dir.txt"), "x");
}

TEST(Md5, KnownDigests) {
    EXPECT_EQ(eng::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(eng::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(eng::md5Hex(std::string("a\0b", 3)), eng::md5Hex(std::string("a\0b", 3)));
    EXPECT_NE(eng::md5Hex(std::string("a\0b", 3)), eng::md5Hex("a"));
}

TEST_F(StorageTest, ADirectoryIsNotAFile) {
    ASSERT_TRUE(storage.write(Area::Documents, "dir/inner.txt", "x"));
    EXPECT_FALSE(storage.read(Area::Documents, "dir"));
    EXPECT_FALSE(storage.exists(Area::Documents, "dir"));
}
