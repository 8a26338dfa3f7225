/*
 * Checks how the loader chooses between a fresh download, the copy in the documents folder and a
 * refusal, and when it answers. Each test scripts the network, calls request(), moves time and
 * reads what the callback recorded in replies. Two clocks are in play: advance() runs the engine's
 * milliseconds, which downloads and the time limit follow, while setWallSeconds() moves the wall
 * clock that ages a copy against its ttl in seconds.
 */
#include "state/smart_file_loader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "phone_fixture.hpp"

namespace {

using Loader = game::SmartFileLoader;

class SmartFileLoaderTest : public PhoneStateFixture {
  protected:
    struct Reply {
        std::optional<std::string> content;
        game::SmartFileLoader::Source source;
        double atMs;
    };
    // In order of arrival, which need not be the order of the requests: a refusal overtakes the
    // download still running.
    std::vector<Reply> replies;

    void SetUp() override { startModules(); }
    Loader& loader() { return modules->smartFileLoader; }
    void request(const std::string& name, int64_t ttl = 7200,
                 std::optional<std::string> toast = std::nullopt) {
        loader().loadFromServer(
            name, ttl, std::move(toast),
            [this](std::optional<std::string> content, game::SmartFileLoader::Source source) {
                replies.push_back({std::move(content), source, now()});
            });
    }
    size_t downloads(const std::string& name) { return sentTo("/vek/" + name).size(); }
    std::optional<std::string> documentsCopy(const std::string& name) {
        return engine().storage().read(eng::Area::kDocuments, name);
    }
};

TEST_F(SmartFileLoaderTest, AGoodDownloadIsReusedWithinItsTimeToLive) {
    http->answer("/vek/offers.json", {300, 200, "v1"});
    request("offers.json");
    advance(500);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].content, "v1");
    EXPECT_EQ(replies[0].source, Loader::Source::kServer);
    EXPECT_EQ(downloads("offers.json"), 1u);
    EXPECT_EQ(sentTo("/vek/offers.json")[0].request.url,
              "http://www.glimmerlo.example/vek/offers.json");

    // 600 s is inside the 7200 s ttl. No advance() comes before the checks, so a reused copy has
    // to be answered within the call itself.
    engine().clock().setWallSeconds(kStartWall + 600);
    request("offers.json");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].content, "v1");
    EXPECT_EQ(replies[1].source, Loader::Source::kLocalOrDisk);
    EXPECT_EQ(downloads("offers.json"), 1u) << "nothing downloaded within the ttl";

    // 7300 s is past the 7200 s ttl, so the same name goes to the network again.
    engine().clock().setWallSeconds(kStartWall + 7300);
    http->answer("/vek/offers.json", {100, 200, "v2"});
    request("offers.json");
    advance(200);
    EXPECT_EQ(downloads("offers.json"), 2u);
    EXPECT_EQ(replies.back().content, "v2");
}

TEST_F(SmartFileLoaderTest, ANotFoundAnswersFromTheServerWithTheOldCopyAndStartsNoReuse) {
    request("offers.json");
    http->answer("/vek/offers.json", {100, 404, "<h1>Not found</h1>"});
    advance(200);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].source, Loader::Source::kServer);
    EXPECT_FALSE(replies[0].content) << "no copy yet, and the error page is not one";

    // With an older copy on disk the source is still kServer, since the server did answer, but the
    // content is the copy and not the error page.
    ASSERT_TRUE(engine().storage().write(eng::Area::kDocuments, "offers.json", "earlier"));
    request("offers.json");
    EXPECT_EQ(downloads("offers.json"), 2u) << "a 404 starts no reuse period";
    http->answer("/vek/offers.json", {100, 404, "<h1>Not found</h1>"});
    advance(200);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].source, Loader::Source::kServer);
    EXPECT_EQ(replies[1].content, "earlier");
}

TEST_F(SmartFileLoaderTest, ASlowDownloadIsAnsweredAtTheTimeLimitAndItsEndIgnored) {
    ASSERT_TRUE(engine().storage().write(eng::Area::kDocuments, "offers.json", "earlier"));
    // The download takes 9000 ms against a limit of 8000: no reply at 7900, one by 8100, and by
    // 10100 the download has ended too.
    http->answer("/vek/offers.json", {9000, 200, "late"});
    request("offers.json", 7200, "Loading offers...");
    const double start = now();
    advance(7900);
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(modules->kit.toast.current());
    advance(200);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_NEAR(replies[0].atMs - start, 8000, 2 * kFrameMs);
    EXPECT_EQ(replies[0].source, Loader::Source::kLocalOrDisk);
    EXPECT_EQ(replies[0].content, "earlier");
    advance(2000);
    EXPECT_EQ(replies.size(), 1u) << "the late end answers no one";
    EXPECT_EQ(documentsCopy("offers.json"), "late") << "but its file is kept";
}

TEST_F(SmartFileLoaderTest, ARequestAfterATimeLimitTakesTheEarlierDownloadsEnd) {
    http->answer("/vek/offers.json", {9000, 200, "first"});
    request("offers.json");
    advance(8100);
    ASSERT_EQ(replies.size(), 1u);
    request("offers.json");  // gets no answer of its own
    // The second request went out at about 8100 ms; the first download ends at 9000 and answers it
    // with "first".
    advance(1000);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1].source, Loader::Source::kServer);
    EXPECT_EQ(replies[1].content, "first");
    // Runs to about 18100 ms, past the 16100 where the second request's own 8000 ms limit would
    // fall, so a limit left running would show as a third reply.
    advance(9000);
    EXPECT_EQ(replies.size(), 2u) << "each request is answered once";
}

TEST_F(SmartFileLoaderTest, ASecondRequestWhileOneRunsIsRefused) {
    http->answer("/vek/offers.json", {500, 200, "v1"});
    request("offers.json");
    request("offers.json");
    // The refusal comes inside the second call, ahead of the first request's answer, so replies[0]
    // belongs to the second request.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].source, Loader::Source::kNone);
    EXPECT_FALSE(replies[0].content);
    bool sawRefusal = false;
    for (auto& info : engine().stage().describeVisible())
        sawRefusal |= info.text == "ERROR: offers.json loading already in progress.";
    EXPECT_TRUE(sawRefusal);
    advance(600);
    ASSERT_EQ(replies.size(), 2u) << "the running request still answers its own caller";
    EXPECT_EQ(replies[1].source, Loader::Source::kServer);
    EXPECT_EQ(downloads("offers.json"), 1u);
}

TEST_F(SmartFileLoaderTest, DiskOrLocalFallsBackToResourcesOnlyWhenAsked) {
    const std::string name = "fonts/" + std::string("Roboto-Regular.ttf");
    ASSERT_TRUE(loader().loadFileLocal(name));
    // The file is in the resources and has no documents copy, so without the fallback nothing is
    // found.
    EXPECT_FALSE(loader().loadFileFromDiskOrLocal(name, false));
    EXPECT_EQ(loader().loadFileFromDiskOrLocal(name, true), loader().loadFileLocal(name));
    EXPECT_FALSE(loader().loadFileLocal("no-such-file.json"));
}

}  // namespace
