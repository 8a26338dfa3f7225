#include "state/saver.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/md5.hpp"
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

    std::string docText(const std::string& name) { return *storage.read(Area::Documents, name); }
    void put(const std::string& name, const std::string& text) {
        ASSERT_TRUE(storage.write(Area::Documents, name, text));
    }
};

}  // namespace

TEST_F(SaverTest, SavesThePairAndLoadsItBack) {
    ASSERT_TRUE(saver.Save(scores, "scores.txt"));
    EXPECT_EQ(saver.Load("scores.txt"), scores);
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
    ASSERT_TRUE(saver.Save(changed, "scores.txt"));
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
    ASSERT_TRUE(saver.Save(scores, "scores.txt"));
    EXPECT_EQ(inode("scores.txt"), spareInode);
    EXPECT_EQ(inode("____prev_scores.txt"), docInode);
    EXPECT_EQ(saver.Load("scores.txt"), scores);
    EXPECT_EQ(docText("____prev_scores.txt"), eng::dumpJson(changed));

    ASSERT_TRUE(saver.Save(Json::object(), "empty.txt"));
    EXPECT_EQ(saver.Load("empty.txt"), Json::object());
    EXPECT_FALSE(saver.Load("never.txt"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SaverTest, MissingFilesOrAnyChangedByteRefuseTheDocument) {
    ASSERT_TRUE(saver.Save(scores, "scores.txt"));
    std::string text = docText("scores.txt"), digest = docText("__scores.txt");
    for (size_t i = 0; i < text.size(); ++i) {
        std::string changed = text;
        changed[i] = changed[i] == ' ' ? '\t' : ' ';
        put("scores.txt", changed);
        ASSERT_FALSE(saver.Load("scores.txt")) << "byte " << i;
    }
    put("scores.txt", text + " ");
    EXPECT_FALSE(saver.Load("scores.txt"));
    put("scores.txt", text);
    EXPECT_EQ(saver.Load("scores.txt"), scores);

    ASSERT_TRUE(storage.remove(Area::Documents, "__scores.txt"));
    EXPECT_FALSE(saver.Load("scores.txt"));
    EXPECT_EQ(docText("scores.txt"), text);  // refused, not removed
    put("__scores.txt", digest);
    ASSERT_TRUE(storage.remove(Area::Documents, "scores.txt"));
    EXPECT_FALSE(saver.Load("scores.txt"));
}

TEST_F(SaverTest, DigestMatchingTextThatDoesNotDecodeIsRefused) {
    for (std::string text : {std::string("not json"), std::string("{\"a\":"),
                             std::string(200, '[') + std::string(200, ']')}) {
        put("bad.txt", text);
        put("__bad.txt", game::Saver::digestOf(text));
        EXPECT_FALSE(saver.Load("bad.txt"));
        EXPECT_FALSE(saver.Load("bad.txt", true));
    }
}

TEST_F(SaverTest, SkipDigestLeavesTheOldCompanion) {
    ASSERT_TRUE(saver.Save(scores, "scores.txt"));
    std::string digest = docText("__scores.txt");
    ASSERT_TRUE(saver.Save(scores, "scores.txt", true));  // same text: still matches
    EXPECT_EQ(saver.Load("scores.txt"), scores);
    Json changed = scores;
    changed["coins"] = 451;
    ASSERT_TRUE(saver.Save(changed, "scores.txt", true));
    EXPECT_EQ(docText("__scores.txt"), digest);
    EXPECT_FALSE(saver.Load("scores.txt"));
    EXPECT_EQ(saver.Load("scores.txt", true), changed);

    ASSERT_TRUE(saver.Save(changed, "plain.txt", true));
    EXPECT_FALSE(storage.exists(Area::Documents, "__plain.txt"));
    EXPECT_EQ(saver.Load("plain.txt", true), changed);
    EXPECT_EQ(listing(docs), (std::set<std::string>{"scores.txt", "__scores.txt", "plain.txt"}));
}

TEST_F(SaverTest, OtherAreasAndDirectories) {
    ASSERT_TRUE(saver.Save(scores, "cache.txt", false, Area::Temporary));
    EXPECT_FALSE(storage.exists(Area::Documents, "cache.txt"));
    EXPECT_EQ(saver.Load("cache.txt", false, Area::Temporary), scores);
    EXPECT_FALSE(saver.Load("cache.txt"));
    ASSERT_TRUE(saver.Save(scores, "sub/x.txt"));
    EXPECT_TRUE(storage.exists(Area::Documents, "sub/__x.txt"));
    EXPECT_EQ(saver.Load("sub/x.txt"), scores);
    EXPECT_FALSE(saver.Save(scores, "x.txt", false, Area::Resources));
}

TEST_F(SaverTest, StoreNamesAndBadNamesAreRefused) {
    ASSERT_TRUE(saver.Save(scores, "scores.txt"));
    for (std::string name : {"__scores.txt", "____new_scores.txt", "____prev_scores.txt",
                             "sub/__x.txt", "../scores.txt", "/tmp/scores.txt", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(saver.Load(name));
        EXPECT_FALSE(saver.Load(name, true));
        EXPECT_FALSE(saver.Save(scores, name));
    }
    EXPECT_EQ(listing(docs), (std::set<std::string>{"scores.txt", "__scores.txt"}));
    EXPECT_EQ(saver.Load("scores.txt"), scores);
    EXPECT_FALSE(logLines.empty());
}

TEST_F(SaverTest, FailedSaveKeepsTheOldPairAndSaysSo) {
    ASSERT_TRUE(saver.Save(scores, "scores.txt"));
    Json deeper = Json::array();
    for (int i = 0; i < 70; ++i) deeper = Json::array({deeper});
    EXPECT_FALSE(saver.Save({{"deep", deeper}}, "scores.txt"));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("could not save scores.txt"), std::string::npos);
    EXPECT_EQ(saver.Load("scores.txt"), scores);

    // A directory where the new document or companion should be written makes its write fail.
    for (const char* blocked : {"____prev_scores.txt", "____prev___scores.txt"}) {
        SCOPED_TRACE(blocked);
        std::filesystem::create_directory(docs + "/" + blocked);
        logLines.clear();
        EXPECT_FALSE(saver.Save({{"coins", 1}}, "scores.txt"));
        ASSERT_FALSE(logLines.empty());
        EXPECT_NE(logLines[0].find("could not save scores.txt"), std::string::npos);
        std::filesystem::remove(docs + "/" + blocked);
        EXPECT_EQ(listing(docs), (std::set<std::string>{"scores.txt", "__scores.txt"}));
        EXPECT_EQ(saver.Load("scores.txt"), scores);
    }
}

// What a crash can leave on disk, and what the next Load must make of it. "old" and "new" are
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
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(docs);
        std::filesystem::create_directory(docs);
        for (auto& [name, content] : c.files) put(name, texts[content]);
        EXPECT_EQ(saver.Load(D), c.want);
        if (!c.want) continue;
        // The loaded pair is now the current one, and nothing but the two pairs is left.
        EXPECT_EQ(docText(S), game::Saver::digestOf(docText(D)));
        EXPECT_FALSE(storage.exists(Area::Documents, ND));
        EXPECT_EQ(saver.Load(D), c.want);
    }
}
