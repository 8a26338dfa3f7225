#include "state/saver.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "engine/md5.hpp"
#include "support/faulty_storage.hpp"
#include "support/temp_dir.hpp"

using eng::Area;
using eng::Json;

namespace {

std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

struct SaverTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string docs = dir.sub("docs");
    eng::Storage storage{dir.sub("res"), docs, dir.sub("tmp")};
    std::vector<std::string> logLines;
    game::Saver saver{storage, [this](const std::string& line) { logLines.push_back(line); }};

    const Json scores = {{"coins", 450}, {"scores", {{"pack1", {{"CAT", 5}}}}}, {"flags", {1, 2}}};

    std::string docText(const std::string& name) { return *storage.read(Area::kDocuments, name); }
    void put(const std::string& name, const std::string& text) {
        ASSERT_TRUE(storage.write(Area::kDocuments, name, text));
    }
};

}  // namespace

TEST_F(SaverTest, SavesThePairAndLoadsItBack) {
    ASSERT_TRUE(saver.save(scores, "scores.txt"));
    EXPECT_EQ(saver.load("scores.txt"), scores);
    std::string text = docText("scores.txt");
    EXPECT_EQ(text, eng::dumpJson(scores));
    std::string digest = docText("__scores.txt");
    EXPECT_EQ(digest, game::Saver::digestOf(text));
    EXPECT_EQ(digest.size(), 32u);
    EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The digest is salted: a plain MD5 of the text, as a hand edit would write, is not it.
    EXPECT_NE(digest, eng::md5Hex(text));
    EXPECT_EQ(listing(docs), (std::set<std::string>{"scores.txt", "__scores.txt"}));

    // From the second save on, the pair before stays as the spare pair, and later saves write
    // over the spare files and exchange them with the pair: no file is created or removed.
    Json changed = scores;
    changed["coins"] = 451;
    ASSERT_TRUE(saver.save(changed, "scores.txt"));
    EXPECT_EQ(listing(docs),
              (std::set<std::string>{"scores.txt", "__scores.txt", "____prev_scores.txt",
                                     "____prev___scores.txt"}));
    EXPECT_EQ(docText("____prev_scores.txt"), text);
    EXPECT_EQ(docText("____prev___scores.txt"), digest);
    auto inode = [&](const std::string& name) {
        struct stat info {};
        return ::stat((docs + "/" + name).c_str(), &info) == 0 ? info.st_ino : 0;
    };
    auto docInode = inode("scores.txt"), spareInode = inode("____prev_scores.txt");
    ASSERT_TRUE(saver.save(scores, "scores.txt"));
    EXPECT_EQ(inode("scores.txt"), spareInode);
    EXPECT_EQ(inode("____prev_scores.txt"), docInode);
    EXPECT_EQ(saver.load("scores.txt"), scores);
    EXPECT_EQ(docText("____prev_scores.txt"), eng::dumpJson(changed));

    ASSERT_TRUE(saver.save(Json::object(), "empty.txt"));
    EXPECT_EQ(saver.load("empty.txt"), Json::object());
    EXPECT_FALSE(saver.load("never.txt"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SaverTest, MissingFilesOrAnyChangedByteRefuseTheDocument) {
    ASSERT_TRUE(saver.save(scores, "scores.txt"));
    std::string text = docText("scores.txt"), digest = docText("__scores.txt");
    for (size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] = changed[i] == ' ' ? '\t' : ' ';
        put("scores.txt", changed);
        ASSERT_FALSE(saver.load("scores.txt")) << "byte " << i;
        // Refused, and kept aside rather than lost.
        ASSERT_EQ(docText("scores.txt.untrusted"), changed);
        ASSERT_TRUE(storage.remove(Area::kDocuments, "scores.txt.untrusted"));
    }
    put("scores.txt", text + " ");
    EXPECT_EQ(saver.loadChecked("scores.txt").outcome, game::LoadOutcome::kDamaged);
    put("scores.txt", text);
    EXPECT_EQ(saver.load("scores.txt"), scores);

    ASSERT_TRUE(storage.remove(Area::kDocuments, "__scores.txt"));
    EXPECT_FALSE(saver.load("scores.txt"));
    EXPECT_EQ(docText("scores.txt.untrusted.1"), text);  // refused, not removed
    put("scores.txt", text);
    put("__scores.txt", digest);
    ASSERT_TRUE(storage.remove(Area::kDocuments, "scores.txt"));
    EXPECT_FALSE(saver.load("scores.txt"));
}

TEST_F(SaverTest, DigestMatchingTextThatDoesNotDecodeIsRefused) {
    for (std::string text : {std::string("not json"), std::string("{\"a\":"),
                             std::string(200, '[') + std::string(200, ']')}) {
        put("bad.txt", text);
        put("__bad.txt", game::Saver::digestOf(text));
        EXPECT_FALSE(saver.load("bad.txt"));
        EXPECT_FALSE(saver.load("bad.txt", true));
    }
}

TEST_F(SaverTest, SkipDigestLeavesTheOldCompanion) {
    ASSERT_TRUE(saver.save(scores, "scores.txt"));
    std::string digest = docText("__scores.txt");
    ASSERT_TRUE(saver.save(scores, "scores.txt", true));  // same text: still matches
    EXPECT_EQ(saver.load("scores.txt"), scores);
    Json changed = scores;
    changed["coins"] = 451;
    ASSERT_TRUE(saver.save(changed, "scores.txt", true));
    EXPECT_EQ(docText("__scores.txt"), digest);
    EXPECT_EQ(saver.load("scores.txt", true), changed);
    // Against the old digest the document is untrusted, and kept aside.
    EXPECT_FALSE(saver.load("scores.txt"));
    EXPECT_EQ(docText("scores.txt.untrusted"), eng::dumpJson(changed));

    ASSERT_TRUE(saver.save(changed, "plain.txt", true));
    EXPECT_FALSE(storage.exists(Area::kDocuments, "__plain.txt"));
    EXPECT_EQ(saver.load("plain.txt", true), changed);
    EXPECT_EQ(listing(docs),
              (std::set<std::string>{"scores.txt.untrusted", "__scores.txt", "plain.txt"}));
}

TEST_F(SaverTest, OtherAreasAndDirectories) {
    ASSERT_TRUE(saver.save(scores, "cache.txt", false, Area::kTemporary));
    EXPECT_FALSE(storage.exists(Area::kDocuments, "cache.txt"));
    EXPECT_EQ(saver.load("cache.txt", false, Area::kTemporary), scores);
    EXPECT_FALSE(saver.load("cache.txt"));
    ASSERT_TRUE(saver.save(scores, "sub/x.txt"));
    EXPECT_TRUE(storage.exists(Area::kDocuments, "sub/__x.txt"));
    EXPECT_EQ(saver.load("sub/x.txt"), scores);
    EXPECT_FALSE(saver.save(scores, "x.txt", false, Area::kResources));
}

TEST_F(SaverTest, StoreNamesAndBadNamesAreRefused) {
    ASSERT_TRUE(saver.save(scores, "scores.txt"));
    for (std::string name : {"__scores.txt", "____new_scores.txt", "____prev_scores.txt",
                             "sub/__x.txt", "../scores.txt", "/tmp/scores.txt", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(saver.load(name));
        EXPECT_FALSE(saver.load(name, true));
        EXPECT_FALSE(saver.save(scores, name));
    }
    EXPECT_EQ(listing(docs), (std::set<std::string>{"scores.txt", "__scores.txt"}));
    EXPECT_EQ(saver.load("scores.txt"), scores);
    EXPECT_FALSE(logLines.empty());
}

TEST_F(SaverTest, FailedSaveKeepsTheOldPairAndSaysSo) {
    ASSERT_TRUE(saver.save(scores, "scores.txt"));
    Json deeper = Json::array();
    for (int i = 0; i < 70; ++i) deeper = Json::array({deeper});
    EXPECT_FALSE(saver.save({{"deep", deeper}}, "scores.txt"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("could not save scores.txt"), std::string::npos);
    EXPECT_EQ(saver.load("scores.txt"), scores);

    // A folder planted where the new document or companion is written goes aside; the save
    // then writes.
    // (Each save changes the record: one the disk holds already is not written again.)
    Json changed = scores;
    for (const char* blocked : {"____prev_scores.txt", "____prev___scores.txt"}) {
        SCOPED_TRACE(blocked);
        std::filesystem::remove(docs + "/" + std::string(blocked));
        std::filesystem::create_directory(docs + "/" + blocked);
        changed["coins"] = changed["coins"].get<int>() + 1;
        EXPECT_TRUE(saver.save(changed, "scores.txt"));
        EXPECT_TRUE(std::filesystem::is_directory(docs + "/" + blocked + ".untrusted"));
        EXPECT_EQ(saver.load("scores.txt"), changed);
    }
}

// What a crash can leave on disk, and what the next load must make of it. "old" and "new" are
// complete documents and their digests; "cut" is a document cut short.
TEST_F(SaverTest, LoadFinishesOrUndoesAnInterruptedSave) {
    Json oldRecord = {{"coins", 1}}, newRecord = {{"coins", 2}};
    std::string oldText = eng::dumpJson(oldRecord), newText = eng::dumpJson(newRecord);
    std::map<std::string, std::string> texts = {
        {"old", oldText},
        {"new", newText},
        {"cut", newText.substr(0, 5)},
        {"old#", game::Saver::digestOf(oldText)},
        {"new#", game::Saver::digestOf(newText)},
        {"cut#", game::Saver::digestOf(newText).substr(0, 7)}};
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<Json> want;
    };
    const std::string D = "scores.txt", S = "__scores.txt", PD = "____prev_scores.txt",
                      PS = "____prev___scores.txt", ND = "____new_scores.txt";
    std::vector<Case> cases = {
        {"cut writing the spare pair",
         {{D, "old"}, {S, "old#"}, {PD, "new"}, {PS, "cut#"}},
         oldRecord},
        {"spare pair written, not exchanged",
         {{D, "old"}, {S, "old#"}, {PD, "new"}, {PS, "new#"}},
         oldRecord},
        {"between the exchanges", {{D, "new"}, {S, "old#"}, {PD, "old"}, {PS, "new#"}}, newRecord},
        {"between renames, no exchange", {{D, "new"}, {S, "old#"}, {PS, "new#"}}, newRecord},
        {"only the second exchange on disk",
         {{D, "old"}, {S, "new#"}, {PD, "new"}, {PS, "old#"}},
         oldRecord},
        {"save without digest cut short", {{D, "new"}, {S, "new#"}, {ND, "cut"}}, newRecord},
        {"damaged document, older spare",
         {{D, "cut"}, {S, "new#"}, {PD, "old"}, {PS, "old#"}},
         oldRecord},
        {"damaged document, damaged spare",
         {{D, "cut"}, {S, "new#"}, {PD, "cut"}, {PS, "old#"}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(docs);
        std::filesystem::create_directory(docs);
        for (auto& [name, content] : c.files) put(name, texts[content]);
        EXPECT_EQ(saver.load(D), c.want);
        if (!c.want) continue;
        // The loaded pair is now the current one, and nothing but the two pairs is left.
        EXPECT_EQ(docText(S), game::Saver::digestOf(docText(D)));
        EXPECT_FALSE(storage.exists(Area::kDocuments, ND));
        EXPECT_EQ(saver.load(D), c.want);
    }
}

namespace {

struct SaverFaultTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string docs = dir.sub("docs");
    testing_support::FaultyStorage storage{dir.sub("res"), docs, dir.sub("tmp")};
    std::vector<std::string> logLines, unreadable;
    int toldFailing = 0;
    std::unique_ptr<game::Saver> saver = fresh();

    std::unique_ptr<game::Saver> fresh() {
        auto s = std::make_unique<game::Saver>(
            storage, [this](const std::string& line) { logLines.push_back(line); });
        s->setOnUnreadable([this](const std::string& name) { unreadable.push_back(name); });
        s->setOnSaveFailing([this] { ++toldFailing; });
        return s;
    }
    // Two saves, so the spare pair holds the first.
    void saveTwice() {
        ASSERT_TRUE(saver->save({{"coins", 1}}, "scores.txt"));
        ASSERT_TRUE(saver->save({{"coins", 2}}, "scores.txt"));
    }
};

}  // namespace

// An I/O error on each file of the pair, for a while or for good: what load gives and whether the
// document stays writable in this run. The good copy on the disk is kept either way.
TEST_F(SaverFaultTest, ReadErrorsAreRetriedOrMakeTheDocumentReadOnly) {
    using game::LoadOutcome;
    struct Case {
        const char* file;
        int failures;
        LoadOutcome outcome;
        std::optional<int> coins;  // of the record loaded
    };
    const Case cases[] = {
        {"scores.txt", 1, LoadOutcome::kLoaded, 2},  // a transient error: read again
        {"scores.txt", game::Saver::kReadAttempts - 1, LoadOutcome::kLoaded, 2},
        {"scores.txt", testing_support::FaultyStorage::kAlways, LoadOutcome::kUnreadable, 1},
        {"__scores.txt", testing_support::FaultyStorage::kAlways, LoadOutcome::kUnreadable, 1},
        {"____prev_scores.txt", testing_support::FaultyStorage::kAlways, LoadOutcome::kLoaded, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " x" + std::to_string(c.failures));
        std::filesystem::remove_all(docs);
        saver = fresh();
        saveTwice();
        unreadable.clear();
        saver = fresh();
        storage.failReads = {{c.file, c.failures}};
        game::LoadResult got = saver->loadChecked("scores.txt");
        EXPECT_EQ(got.outcome, c.outcome);
        EXPECT_EQ(got.record,
                  c.coins ? std::optional<Json>(Json{{"coins", *c.coins}}) : std::nullopt);
        bool readOnly = c.outcome == LoadOutcome::kUnreadable;
        EXPECT_EQ(unreadable,
                  readOnly ? std::vector<std::string>{"scores.txt"} : std::vector<std::string>{});
        // The defaults an owner starts from never reach the disk while it cannot be read.
        int writes = storage.writes;
        EXPECT_EQ(saver->save({{"coins", 0}}, "scores.txt"), !readOnly);
        EXPECT_EQ(saver->save({{"coins", 3}}, "scores.txt"), !readOnly);
        EXPECT_EQ(storage.writes, writes + (readOnly ? 0 : 2));
        EXPECT_FALSE(saver->hasPending());
        storage.failReads.clear();
        if (readOnly) {
            EXPECT_EQ(game::Saver(storage).load("scores.txt"), (Json{{"coins", 2}}));
        }
    }
    EXPECT_EQ(unreadable.size(), 0u);
}

// Once one document cannot be read, no other is saved either, nor a save waiting for its retry:
// the coins of a hint would otherwise be kept apart from its letter.
TEST_F(SaverFaultTest, AfterAnUnreadableDocumentNothingIsSaved) {
    saveTwice();
    ASSERT_TRUE(saver->save({{"Basic", 1}}, "questions_in_play.txt"));
    storage.failWrites = testing_support::FaultyStorage::kAlways;
    EXPECT_FALSE(saver->save({{"gamesPlayed", 1}}, "ltv.txt"));
    ASSERT_TRUE(saver->hasPending());
    storage.failWrites = 0;
    storage.failReads = {{"scores.txt", testing_support::FaultyStorage::kAlways}};
    EXPECT_EQ(saver->loadChecked("scores.txt").outcome, game::LoadOutcome::kUnreadable);
    EXPECT_FALSE(saver->hasPending());
    const int writes = storage.writes;
    EXPECT_FALSE(saver->save({{"Basic", 2}}, "questions_in_play.txt"));
    saver->retryPending(1e9, true);
    EXPECT_EQ(storage.writes, writes);
    storage.failReads.clear();
    game::Saver next(storage);
    EXPECT_EQ(next.load("questions_in_play.txt"), (Json{{"Basic", 1}}));
    EXPECT_EQ(next.load("ltv.txt"), std::nullopt);
    EXPECT_EQ(unreadable, std::vector<std::string>{"scores.txt"});
}

TEST_F(SaverFaultTest, ADamagedDocumentGivesBackTheSpareAndIsKeptAsideNeverOverAnother) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        saveTwice();
        std::ofstream(docs + "/scores.txt") << "{\"coins\": 99" << round;
        game::LoadResult got = saver->loadChecked("scores.txt");
        EXPECT_EQ(got.outcome, game::LoadOutcome::kLoaded);
        EXPECT_EQ(got.record, (Json{{"coins", 1}}));
        EXPECT_EQ(saver->load("scores.txt"), (Json{{"coins", 1}}));  // now in place
    }
    std::ifstream first(docs + "/scores.txt.untrusted"), third(docs + "/scores.txt.untrusted.2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{\"coins\": 990");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(third), {}), "{\"coins\": 992");
}

TEST_F(SaverFaultTest, PlantedLinksAndFifosUnderStoreNamesAreMovedAside) {
    const std::string outside = dir.write("outside.txt", "keep me");
    for (const char* name : {"scores.txt", "__scores.txt", "____prev_scores.txt"}) {
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fifo ? " FIFO" : " link"));
            std::filesystem::remove_all(docs);
            saver = fresh();
            saveTwice();
            std::string planted = docs + "/" + name;
            std::filesystem::remove(planted);
            if (fifo)
                ASSERT_EQ(::mkfifo(planted.c_str(), 0600), 0);
            else
                std::filesystem::create_symlink(outside, planted);
            auto got = saver->loadChecked("scores.txt");
            EXPECT_TRUE(got.record);  // one of the other pairs
            // Aside by the load that reads it, or at the latest by the save that writes there.
            EXPECT_TRUE(saver->save({{"coins", 3}}, "scores.txt"));
            EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::symlink_status(planted + ".untrusted")));
            EXPECT_EQ(saver->load("scores.txt"), (Json{{"coins", 3}}));
            std::ifstream in(outside);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
        }
    }
}

TEST_F(SaverFaultTest, FailedSavesAreRetriedWithABackOffAndThePlayerToldOnce) {
    saveTwice();
    storage.failWrites = testing_support::FaultyStorage::kAlways;
    EXPECT_FALSE(saver->save({{"coins", 3}}, "scores.txt"));
    EXPECT_FALSE(saver->save({{"coins", 4}}, "scores.txt"));  // replaces the pending one
    EXPECT_EQ(toldFailing, 1);
    EXPECT_TRUE(saver->hasPending());
    // Tried at the next frame, then 1 s, 2 s, 4 s, ... later, never more than 30 s apart.
    std::vector<double> tries;
    int writes = storage.writes;
    for (double now = 0; now <= 200000; now += 1000.0 / 60) {
        saver->retryPending(now);
        if (storage.writes != writes) tries.push_back(now);
        writes = storage.writes;
    }
    ASSERT_GE(tries.size(), 10u);
    std::vector<double> gaps;
    for (size_t i = 1; i < tries.size(); ++i)
        gaps.push_back(std::round((tries[i] - tries[i - 1]) / 1000));
    EXPECT_EQ(tries[0], 0);
    EXPECT_EQ(std::vector<double>(gaps.begin(), gaps.begin() + 6),
              (std::vector<double>{1, 2, 4, 8, 16, 30}));
    EXPECT_EQ(gaps.back(), 30);
    EXPECT_EQ(toldFailing, 1);
    EXPECT_EQ(saver->load("scores.txt"), (Json{{"coins", 2}}));  // the last good save stays

    // The disk works again: the latest record lands, and a new failure is told again.
    storage.failWrites = 0;
    saver->retryPending(0, true);
    EXPECT_FALSE(saver->hasPending());
    EXPECT_EQ(saver->load("scores.txt"), (Json{{"coins", 4}}));
    storage.failWrites = 1;
    EXPECT_FALSE(saver->save({{"coins", 5}}, "scores.txt"));
    EXPECT_EQ(toldFailing, 2);
    // A later successful save of the name clears it.
    EXPECT_TRUE(saver->save({{"coins", 6}}, "scores.txt"));
    EXPECT_FALSE(saver->hasPending());
    // Refused records and names are not retried.
    EXPECT_FALSE(saver->save({{"x", 1}}, "__scores.txt"));
    EXPECT_FALSE(saver->hasPending());
}

// A save of the record the disk holds already (a start saving what it loaded) syncs nothing; a
// changed one, or one after a failed save, is written.
TEST_F(SaverFaultTest, ARecordTheDiskHoldsIsNotWrittenAgain) {
    saveTwice();
    saver = fresh();
    ASSERT_EQ(saver->load("scores.txt"), (Json{{"coins", 2}}));
    const int writes = storage.writes;
    EXPECT_TRUE(saver->save({{"coins", 2}}, "scores.txt"));
    EXPECT_EQ(storage.writes, writes);
    EXPECT_TRUE(saver->save({{"coins", 3}}, "scores.txt"));
    EXPECT_TRUE(saver->save({{"coins", 3}}, "scores.txt"));
    EXPECT_EQ(storage.writes, writes + 1);
    storage.failWrites = 1;
    EXPECT_FALSE(saver->save({{"coins", 4}}, "scores.txt"));
    // Back to what the disk holds: written, so the failed save's record is not retried over it.
    EXPECT_TRUE(saver->save({{"coins", 3}}, "scores.txt"));
    EXPECT_FALSE(saver->hasPending());
    EXPECT_EQ(storage.writes, writes + 3);
    EXPECT_EQ(game::Saver(storage).load("scores.txt"), (Json{{"coins", 3}}));
}
