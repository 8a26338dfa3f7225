/*
 * Puts files into three areas, each rooted in its own folder of one temporary directory, and
 * checks what comes back through the storage calls or straight from the disk. A path is built from
 * an area and a relative name, and a refused name fails in each call tried on it. Failures show up
 * as false, an empty result, an empty string or a status, with the detail in lastError or in the
 * result's reason. Content checks dereference the result of read, so the writes before them are
 * asserted. The MD5 tests stand apart and need no files.
 */
#include "engine/storage.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "engine/md5.hpp"
#include "support/temp_dir.hpp"

using eng::Area;

namespace {

// dir comes first because storage takes its paths from it; members are built in this order and
// destroyed in reverse.
struct StorageTest : ::testing::Test {
    testing_support::TempDir dir;
    eng::Storage storage{dir.sub("res"), dir.sub("docs"), dir.sub("tmp")};
};

}  // namespace

TEST_F(StorageTest, WritesReadsAndReplacesWholeFiles) {
    EXPECT_FALSE(storage.read(Area::kDocuments, "a.txt"));
    EXPECT_FALSE(storage.exists(Area::kDocuments, "a.txt"));
    // The explicit length of 7 keeps the bytes after the zero; built from the literal alone the
    // string would end at "one".
    ASSERT_TRUE(storage.write(Area::kDocuments, "a.txt", std::string("one\0two", 7)));
    EXPECT_EQ(*storage.read(Area::kDocuments, "a.txt"), std::string("one\0two", 7));
    ASSERT_TRUE(storage.write(Area::kDocuments, "a.txt", "x"));
    EXPECT_EQ(*storage.read(Area::kDocuments, "a.txt"), "x");
    EXPECT_TRUE(storage.exists(Area::kDocuments, "a.txt"));
    EXPECT_FALSE(storage.exists(Area::kTemporary, "a.txt"));
    // Missing folders are made on the way, and a file with no bytes still reads as present, unlike
    // an absent one.
    ASSERT_TRUE(storage.write(Area::kTemporary, "nested/dir/b.txt", ""));
    EXPECT_EQ(*storage.read(Area::kTemporary, "nested/dir/b.txt"), "");
    EXPECT_EQ(storage.path(Area::kDocuments, "a.txt"), dir.sub("docs/a.txt"));
}

TEST_F(StorageTest, RefusesNamesOutsideTheArea) {
    // This gives "../tmp/secret.txt" a real target, so a name that climbed out would find
    // something to read or overwrite.
    ASSERT_TRUE(storage.write(Area::kTemporary, "secret.txt", "s"));
    // Names are refused as they stand, not tidied up first: "a/.." would resolve inside the area
    // and "a//b" to an ordinary path, yet both fail. The zero byte matters because a system call
    // would stop there and open "a" instead.
    for (const std::string& name :
         std::vector<std::string>{"", "/etc/passwd", "..", "../tmp/secret.txt", "a/../../x", "a/..",
                                  "a//b", "dir/", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(storage.path(Area::kDocuments, name), "");
        EXPECT_FALSE(storage.read(Area::kDocuments, name));
        EXPECT_FALSE(storage.exists(Area::kDocuments, name));
        EXPECT_FALSE(storage.write(Area::kDocuments, name, "x"));
        EXPECT_FALSE(storage.writeSynced(Area::kDocuments, name, "x"));
        EXPECT_FALSE(storage.rename(Area::kDocuments, "a", name));
        EXPECT_FALSE(storage.remove(Area::kDocuments, name));
    }
    EXPECT_EQ(*storage.read(Area::kTemporary, "secret.txt"), "s");
    // Dots are refused as a whole ".." part, not as characters within a longer one.
    EXPECT_TRUE(storage.validName("..a/b..c/.d"));
}

TEST_F(StorageTest, ResourcesAreReadOnly) {
    EXPECT_FALSE(storage.write(Area::kResources, "a.txt", "x"));
    EXPECT_FALSE(storage.writeSynced(Area::kResources, "a.txt", "x"));
    EXPECT_NE(storage.lastError().find("read-only"), std::string::npos);
}

TEST_F(StorageTest, DurablePrimitives) {
    ASSERT_TRUE(storage.writeSynced(Area::kDocuments, "new.txt", "fresh"));
    ASSERT_TRUE(storage.writeSynced(Area::kDocuments, "cur.txt", "a longer text"));
    ASSERT_TRUE(storage.writeSynced(Area::kDocuments, "cur.txt", "old"));  // rewritten, cut short
    EXPECT_EQ(*storage.read(Area::kDocuments, "cur.txt"), "old");
    // The two names swap contents, so cur.txt becomes "fresh" and new.txt "old", which the rename
    // then keeps as prev.txt. Syncing a file saves its bytes, not its name, so the directory is
    // synced after the last change to its entries.
    ASSERT_TRUE(storage.exchange(Area::kDocuments, "new.txt", "cur.txt"));
    ASSERT_TRUE(storage.rename(Area::kDocuments, "new.txt", "prev.txt"));
    ASSERT_TRUE(storage.syncDirectoryOf(Area::kDocuments, "cur.txt"));
    EXPECT_EQ(*storage.read(Area::kDocuments, "cur.txt"), "fresh");
    EXPECT_EQ(*storage.read(Area::kDocuments, "prev.txt"), "old");
    EXPECT_FALSE(storage.exists(Area::kDocuments, "new.txt"));
    EXPECT_FALSE(storage.exchange(Area::kDocuments, "new.txt", "cur.txt"));
    EXPECT_NE(storage.lastError().find("new.txt"), std::string::npos);
    EXPECT_TRUE(storage.remove(Area::kDocuments, "prev.txt"));
    EXPECT_TRUE(storage.remove(Area::kDocuments, "prev.txt"));  // already gone is fine
    EXPECT_FALSE(storage.exists(Area::kDocuments, "prev.txt"));

    EXPECT_FALSE(storage.rename(Area::kDocuments, "missing.txt", "cur.txt"));
    EXPECT_NE(storage.lastError().find("missing.txt"), std::string::npos);
    EXPECT_EQ(*storage.read(Area::kDocuments, "cur.txt"), "fresh");
    ASSERT_TRUE(storage.writeSynced(Area::kDocuments, "new/sub/dir.txt", "x"));
    EXPECT_EQ(*storage.read(Area::kDocuments, "new/sub/dir.txt"), "x");
}

TEST(Md5, KnownDigests) {
    EXPECT_EQ(eng::md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(eng::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(eng::md5Hex(std::string("a\0b", 3)), eng::md5Hex(std::string("a\0b", 3)));
    EXPECT_NE(eng::md5Hex(std::string("a\0b", 3)), eng::md5Hex("a"));
}

// RFC 1321's own cases, and lengths either side of the 56- and 64-byte block edges (digests from
// md5sum).
TEST(Md5, StandardCasesAndBlockEdges) {
    // Padding adds at least 9 bytes, one marker and an 8-byte length: 55 + 9 = 64 still fits one
    // block, while 56 needs a second. A full 64 bytes likewise puts the padding in a block of its
    // own.
    const std::pair<std::string, const char*> cases[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},
        {std::string(63, 'x'), "7dc2ca208106a2f703567bdff99d8981"},
        {std::string(64, 'x'), "c1bb4f81d892b2d57947682aeb252456"},
        {std::string(65, 'x'), "1bc932052302d074bdec39795fe00cf6"},
        {std::string(1000, 'x'), "398533d48111e9f664b1f64cb10c4b63"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(eng::md5Hex(text), digest) << text.size() << " bytes";
}

TEST_F(StorageTest, ADirectoryIsNotAFile) {
    // Writing the inner file makes "dir" as a side effect; read and exists then answer for regular
    // files and not for whatever bears the name.
    ASSERT_TRUE(storage.write(Area::kDocuments, "dir/inner.txt", "x"));
    EXPECT_FALSE(storage.read(Area::kDocuments, "dir"));
    EXPECT_FALSE(storage.exists(Area::kDocuments, "dir"));
}

// What a planted file under a name does to each way of opening it: nothing outside the area is
// read or written, a FIFO never blocks, and reads tell the planted thing from a missing file.
TEST_F(StorageTest, PlantedLinksAndSpecialFilesAreNeverFollowedNorOpened) {
    namespace fs = std::filesystem;
    // The target lies beside docs under the same temporary directory: outside the area, yet
    // normally on the same file system, as a hard link needs.
    const std::string outside = dir.write("outside.txt", "keep me");
    const std::string docs = dir.sub("docs");
    auto outsideText = [&] {
        std::ifstream in(outside);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    using Status = eng::ReadResult::Status;
    struct Plant {
        const char* what;
        std::string name;
        std::function<void(const std::string&)> make;
        Status read;   // what reading it says
        bool movable;  // whether moveAside takes it (a linked folder is not walked through)
    };
    // Each entry turns on what an ordinary open would do: the dangling link would let a write
    // create "nowhere", and a FIFO would wait for its other end. The linked folder points at the
    // whole temporary directory, so "sub/outside.txt" would reach the outside file without being a
    // link itself.
    const std::vector<Plant> plants = {
        {"link to a file", "a.txt", [&](auto& p) { fs::create_symlink(outside, p); },
         Status::kUnsafe, true},
        {"dangling link", "a.txt", [&](auto& p) { fs::create_symlink(dir.sub("nowhere"), p); },
         Status::kUnsafe, true},
        {"FIFO", "a.txt", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Status::kUnsafe,
         true},
        {"folder", "a.txt", [](auto& p) { fs::create_directory(p); }, Status::kUnsafe, true},
        // Reading through a second name does no harm; writing could change the file outside.
        {"hard link", "a.txt", [&](auto& p) { fs::create_hard_link(outside, p); }, Status::kLoaded,
         true},
        {"linked folder", "sub/outside.txt",
         [&](auto&) { fs::create_directory_symlink(dir.path(), docs + "/sub"); }, Status::kUnsafe,
         false},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        plant.make(docs + "/" + plant.name);
        eng::ReadResult got = storage.readFile(Area::kDocuments, plant.name);
        EXPECT_EQ(got.status, plant.read) << got.reason;
        if (plant.read != Status::kLoaded) {
            EXPECT_FALSE(got.reason.empty());
        }
        EXPECT_FALSE(storage.write(Area::kDocuments, plant.name, "planted"));
        EXPECT_FALSE(storage.append(Area::kDocuments, plant.name, "planted"));
        EXPECT_FALSE(storage.writeSynced(Area::kDocuments, plant.name, "planted"));
        EXPECT_FALSE(storage.lastError().empty());
        EXPECT_EQ(outsideText(), "keep me");
        EXPECT_FALSE(fs::exists(dir.sub("nowhere")));
        // Moving aside takes the planted thing itself, never what it points to.
        std::string aside = storage.moveAside(Area::kDocuments, plant.name, ".untrusted");
        EXPECT_EQ(aside, plant.movable ? plant.name + ".untrusted" : "");
        if (plant.movable) {
            // symlink_status looks at the link itself; plain exists would follow a dangling link
            // and call it gone even if it were still there.
            EXPECT_FALSE(fs::exists(fs::symlink_status(docs + "/" + plant.name)));
        }
        EXPECT_EQ(outsideText(), "keep me");
        // remove_all deletes links without following them, so the outside file survives for the
        // next case, which plants into an empty docs again.
        fs::remove_all(docs);
        fs::create_directory(docs);
    }
}

TEST_F(StorageTest, ReadsTellMissingFromFailedAndMakePrivateFiles) {
    using Status = eng::ReadResult::Status;
    EXPECT_EQ(storage.readFile(Area::kDocuments, "none.txt").status, Status::kAbsent);
    EXPECT_EQ(storage.readFile(Area::kDocuments, "no/such/folder.txt").status, Status::kAbsent);
    ASSERT_TRUE(storage.write(Area::kDocuments, "deep/er/a.txt", "x"));
    ASSERT_TRUE(storage.append(Area::kDocuments, "deep/er/a.txt", "y"));
    EXPECT_EQ(*storage.read(Area::kDocuments, "deep/er/a.txt"), "xy");
    auto mode = [&](const std::string& name) {
        // Zeroed first, so if stat fails the mode reads 0 and the comparisons below fail.
        struct stat info {};
        ::stat(dir.sub("docs/" + name).c_str(), &info);
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode("deep"), 0700u);
    EXPECT_EQ(mode("deep/er"), 0700u);
    EXPECT_EQ(mode("deep/er/a.txt"), 0600u);
}

TEST_F(StorageTest, MoveAsideNeverReplacesAnEarlierCopy) {
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(storage.write(Area::kDocuments, "d/x.txt", text));
        // Each pass leaves d/x.txt free, so the next write makes a new file; the copies take the
        // bare suffix first, then .1 and .2.
        EXPECT_NE(storage.moveAside(Area::kDocuments, "d/x.txt", ".untrusted"), "");
    }
    EXPECT_EQ(*storage.read(Area::kDocuments, "d/x.txt.untrusted"), "first");
    EXPECT_EQ(*storage.read(Area::kDocuments, "d/x.txt.untrusted.1"), "second");
    EXPECT_EQ(*storage.read(Area::kDocuments, "d/x.txt.untrusted.2"), "third");
    EXPECT_EQ(storage.moveAside(Area::kDocuments, "d/x.txt", ".untrusted"), "");
}
