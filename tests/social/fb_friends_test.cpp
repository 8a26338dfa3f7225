/*
 * Checks the stored Facebook friends list: when it is fetched again, what the request says, which
 * answers replace it, and who is called back. Each test sets up a saved record, asks for a
 * refresh, and answers through the recording server. Loading builds a new FbFriends over the same
 * storage, which stands for the next start of the game. The age of the list is measured against a
 * wall clock fixed in SetUp, so a test chooses it by the time it writes into the record.
 */
#include "social/fb_friends.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "state/saver.hpp"
#include "support/engine_doubles.hpp"
#include "support/social_doubles.hpp"

namespace {

using game::FbFriends;

constexpr double kNow = 1.7e9;
// In seconds, like the wall clock and the saved time: 13 hours are 46800.
constexpr int64_t kHour = 3600;

// The third friend does not have the game and is still counted.
const char* const kThreeFriends = R"({"status":0,"friends":[
    {"id":"1","name":"Mara","installed":true},{"id":"2","name":"Tomasz","installed":true},
    {"id":"3","name":"Ines","installed":false}]})";

// The friends object is declared last among the parts it depends on, so it is destroyed before the
// server, the saver and the engine.
class FbFriendsTest : public ::testing::Test, public testing_support::EngineDoubles {
  protected:
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<game::Saver> saver;
    testing_support::RecordingServer server;
    std::unique_ptr<FbFriends> friends;
    int callbacks = 0;

    void SetUp() override {
        std::string error;
        engine = eng::Engine::create(engineOptions(), &error);
        ASSERT_TRUE(engine) << error;
        engine->clock().setWallSeconds(kNow);
        saver = std::make_unique<game::Saver>(engine->storage());
        load();
    }
    void load() {
        // Only this object is replaced. The saver and the storage stay, so whatever was saved
        // before is read back.
        friends = std::make_unique<FbFriends>(*saver, engine->clock(), server.commands(),
                                              [] { return std::string("&faid=1&fid=2"); });
    }
    // A list of n friends stored hoursAgo.
    void stored(int n, int64_t hoursAgo) {
        eng::Json list = eng::Json::array();
        for (int i = 0; i < n; ++i) list.push_back({{"id", std::to_string(i)}, {"name", "F"}});
        // Written through the saver, which makes it a record that loading accepts. For 13 hours
        // the saved time is 1700000000 - 46800 = 1699953200.
        saver->save({{"allFriends", list}, {"lastTimeSaved", int64_t(kNow) - hoursAgo * kHour}},
                    FbFriends::kDocument);
        load();
    }
    void refresh() {
        friends->possiblyFetchAndSaveFriends([this] { ++callbacks; });
    }
};

TEST_F(FbFriendsTest, RefreshesWhenOlderThanTwelveHoursOrEmpty) {
    struct Case {
        int stored;
        int64_t hoursAgo;
        bool asks;
    };
    // An empty list is fetched whatever its age, even when saved this very second. Eleven and
    // thirteen hours lie on either side of the limit.
    for (Case c : {Case{2, 11, false}, Case{2, 13, true}, Case{0, 0, true}, Case{0, 11, true}}) {
        server.sent.clear();
        callbacks = 0;
        stored(c.stored, c.hoursAgo);
        refresh();
        EXPECT_EQ(server.sent.size(), c.asks ? 1u : 0u) << c.stored << " " << c.hoursAgo;
        // When a request goes out the count stays 0, because no answer is given here and the
        // callback waits for it.
        EXPECT_EQ(callbacks, c.asks ? 0 : 1) << "a fresh list answers at once";
    }
}

TEST_F(FbFriendsTest, AsksWithTheFacebookFieldsInOrder) {
    refresh();
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].body,
              "Command=Games_GetFriends&game=vek&faid=1&fid=2&getTopFriends=false&forceFBV2=true&" +
                  std::string(testing_support::RecordingServer::kCommon));
}

TEST_F(FbFriendsTest, StoresBothListsInTheServersOrder) {
    refresh();
    server.answer(R"({"status":0,"friends":[{"id":"1","name":"A","installed":true}],
                      "invitable_friends":[{"id":"7","name":"B","installed":false},
                                           {"id":"8","name":"C","installed":false}]})");
    ASSERT_EQ(friends->getNumFriends(), 3u);
    // Friends come first and invitable friends are added after them, so ids 1, 7 and 8 stand at
    // places 0, 1 and 2.
    EXPECT_EQ(friends->allFriends()[0]["id"], "1");
    EXPECT_EQ(friends->allFriends()[2]["id"], "8");
    EXPECT_EQ(friends->lastTimeSaved(), int64_t(kNow));
    EXPECT_EQ(callbacks, 1);
    load();  // the next start reads them back
    EXPECT_EQ(friends->getNumFriends(), 3u);
    EXPECT_EQ(friends->lastTimeSaved(), int64_t(kNow));
}

TEST_F(FbFriendsTest, AnswersThatStoreNothing) {
    // Only a numeric status of 0 with at least one friend replaces the list; a missing status or
    // the text "0" does not. In the other cases the old list and its time stay, and the callback
    // still runs so that the caller is not left waiting.
    const char* answers[] = {
        R"({"status":0,"friends":[],"invitable_friends":[]})",
        R"({"status":0})",
        R"({"status":1,"friends":[{"id":"1","name":"A"}]})",
        R"({"friends":[{"id":"1","name":"A"}]})",
        R"({"status":"0","friends":[{"id":"1","name":"A"}]})",
        R"({"status":0,"friends":"everyone"})",
        "<html>busy</html>",
        "",
    };
    for (const char* answer : answers) {
        stored(2, 13);
        callbacks = 0;
        refresh();
        server.answer(answer);
        EXPECT_EQ(friends->getNumFriends(), 2u) << answer;
        EXPECT_EQ(friends->lastTimeSaved(), int64_t(kNow) - 13 * kHour) << answer;
        EXPECT_EQ(callbacks, 1) << answer;
    }
    // The failed answers did not renew the saved time, so the list is still 13 hours old and asks
    // again. The count goes from the last round's 1 to 2.
    refresh();
    server.fail();
    EXPECT_EQ(friends->getNumFriends(), 2u);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(FbFriendsTest, ThreeFriendsAndNoInvitableOnes) {
    refresh();
    server.answer(kThreeFriends);
    EXPECT_EQ(friends->getNumFriends(), 3u);
}

// Both calls send a request, but the second callback replaces the first in the slot. The first
// answer to arrive runs it and empties the slot, so the second answer calls nobody.
TEST_F(FbFriendsTest, OneSlotTheSecondCallbackTakesTheFirstAnswer) {
    int first = 0, second = 0;
    friends->possiblyFetchAndSaveFriends([&] { ++first; });
    friends->possiblyFetchAndSaveFriends([&] { ++second; });
    ASSERT_EQ(server.sent.size(), 2u);
    server.sent[0].onAnswer({false, 200, kThreeFriends, "", ""});
    server.sent[1].onAnswer({false, 200, kThreeFriends, "", ""});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(FbFriendsTest, AnUntrustedRecordStartsEmpty) {
    // Written straight to storage, past the saver. The same fields saved through the saver are
    // accepted, as stored() relies on; here they are ignored, and the empty list leads to a fetch.
    engine->storage().write(eng::Area::kDocuments, FbFriends::kDocument,
                            R"({"allFriends":[{"id":"1"}],"lastTimeSaved":1})");
    load();
    EXPECT_EQ(friends->getNumFriends(), 0u);
    refresh();
    EXPECT_EQ(server.sent.size(), 1u);
}

}  // namespace
