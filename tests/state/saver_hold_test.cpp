// A start's new documents held until its first screen is drawn: only ever a delay, the disk
// seeing the saves in the order they were made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "state/saver.hpp"
#include "support/faulty_storage.hpp"
#include "support/temp_dir.hpp"

using eng::Area;
using eng::Json;

namespace {

// Which documents reach the disk, in order.
class RecordingStorage : public testing_support::FaultyStorage {
  public:
    using FaultyStorage::FaultyStorage;
    std::vector<std::string> written;

    bool writeSynced(Area area, std::initializer_list<FileText> files) override {
        const bool ok = FaultyStorage::writeSynced(area, files);
        for (const FileText& f : files) {
            // A save writes over the spare pair, "____prev_" + the names.
            std::string name = f.first.substr(f.first.rfind("____prev_", 0) == 0 ? 9 : 0);
            if (ok && name.rfind("__", 0) != 0) written.push_back(name);
        }
        return ok;
    }
};

struct SaverHoldTest : ::testing::Test {
    testing_support::TempDir dir;
    RecordingStorage storage{dir.sub("res"), dir.sub("docs"), dir.sub("tmp")};
    game::Saver saver{storage, [](const std::string&) {}};

    // A document the player already has, saved before holding starts.
    void SetUp() override {
        ASSERT_TRUE(saver.save({{"coins", 40}}, "scores.txt"));
        storage.written.clear();
    }
    // A module's start: its document looked for, not found, its defaults saved.
    void startNew(const std::string& name, const Json& defaults) {
        ASSERT_FALSE(saver.load(name));
        ASSERT_TRUE(saver.save(defaults, name));
    }
    bool onDisk(const std::string& name) {
        game::Saver other(storage);
        return other.load(name).has_value();
    }
};

TEST_F(SaverHoldTest, NewDocumentsWaitUntilWrittenInTheOrderMade) {
    saver.holdNewDocuments();
    startNew("bsi.txt", {{"first", 1}});
    startNew("ltv.txt", {{"ltv", 0}});
    saver.stopHolding();
    EXPECT_TRUE(storage.written.empty());
    EXPECT_FALSE(onDisk("bsi.txt"));
    saver.writeHeld();
    EXPECT_EQ(storage.written, (std::vector<std::string>{"bsi.txt", "ltv.txt"}));
    EXPECT_EQ(saver.load("ltv.txt"), (Json{{"ltv", 0}}));
    // Holding is over: a new document is written at once.
    startNew("gn.txt", {{"gn", 1}});
    EXPECT_TRUE(onDisk("gn.txt"));
}

// Whatever could tell a held save from a written one writes the held ones first.
TEST_F(SaverHoldTest, AnythingThatCouldTellWritesTheHeldOnesFirst) {
    struct Case {
        const char* what;
        void (*act)(game::Saver&);
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"a save of a document the player has",
         [](game::Saver& s) {
             s.save({{"coins", 45}}, "scores.txt");
         },
         {"bsi.txt", "ltv.txt", "scores.txt"}},
        {"a load of a held document",
         [](game::Saver& s) { s.load("ltv.txt"); },
         {"bsi.txt", "ltv.txt"}},
        {"a second save of a held one after holding stopped",
         [](game::Saver& s) {
             s.stopHolding();
             s.save({{"first", 2}}, "bsi.txt");
         },
         {"bsi.txt", "ltv.txt", "bsi.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir fresh;
        RecordingStorage store{fresh.sub("res"), fresh.sub("docs"), fresh.sub("tmp")};
        game::Saver s{store, [](const std::string&) {}};
        s.holdNewDocuments();
        ASSERT_FALSE(s.load("bsi.txt"));
        ASSERT_TRUE(s.save({{"first", 1}}, "bsi.txt"));
        ASSERT_FALSE(s.load("ltv.txt"));
        ASSERT_TRUE(s.save({{"ltv", 0}}, "ltv.txt"));
        ASSERT_TRUE(store.written.empty());
        c.act(s);
        EXPECT_EQ(store.written, c.written);
    }
}

TEST_F(SaverHoldTest, OnlyDocumentsFoundAbsentAreHeld) {
    saver.holdNewDocuments();
    // Never looked for: its save may carry anything, so it is written.
    ASSERT_TRUE(saver.save({{"x", 1}}, "unlooked.txt"));
    // The player's document, loaded and saved changed.
    ASSERT_TRUE(saver.load("scores.txt"));
    ASSERT_TRUE(saver.save({{"coins", 50}}, "scores.txt"));
    EXPECT_EQ(storage.written, (std::vector<std::string>{"unlooked.txt", "scores.txt"}));
}

TEST_F(SaverHoldTest, AHeldSaveThatFailsOnTheDiskIsRetriedLikeAnyOther) {
    saver.holdNewDocuments();
    startNew("bsi.txt", {{"first", 1}});
    storage.failWrites = 1;
    saver.writeHeld();
    EXPECT_FALSE(onDisk("bsi.txt"));
    EXPECT_TRUE(saver.hasPending());
    saver.retryPending(0, true);
    EXPECT_FALSE(saver.hasPending());
    EXPECT_TRUE(onDisk("bsi.txt"));
}

}  // namespace
