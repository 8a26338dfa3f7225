/*
 * Scripted HTTP answers are tested against a virtual clock, so a delay of half a second costs no
 * real waiting. A test queues answers under a piece of the URL, sends requests whose callbacks
 * append to one shared list, then steps the clock and polls. Each list entry carries the clock
 * time of its callback, which is how both order and delay are checked. The download test also
 * looks at the file on disk.
 */
#include "engine/fake_http.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/clock.hpp"

namespace fs = std::filesystem;

namespace {

struct FakeHttpFixture : ::testing::Test {
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    eng::FakeHttp http{clock};
    std::vector<std::pair<double, eng::HttpResponse>> answers;  // (time, answer)

    eng::Http::Callback record() {
        return [this](const eng::HttpResponse& r) { answers.emplace_back(clock.nowMs(), r); };
    }
    // Each step is one 60 Hz frame followed by a poll, so an answer can arrive up to a frame after
    // it is due, hence the tolerance of 1000/60 ms in the tests. The 1e-6 absorbs rounding in the
    // summed steps, so 1000 ms stays at 60 frames. Spans that are not whole frames overshoot: 20
    // ms runs two frames, about 33.3 ms.
    void advance(double ms) {
        for (double end = clock.nowMs() + ms; clock.nowMs() + 1e-6 < end;) {
            clock.tick(1000.0 / 60);
            http.poll();
        }
    }
};

TEST_F(FakeHttpFixture, ScriptedAnswersArriveAfterTheirDelayInOrder) {
    // The slower answer is queued and requested first, so the list can only come out right if
    // delivery goes by delay and not by the order of sending.
    http.answer("Ctrl", {500, 200, R"({"status":0})", false});
    http.answer("CP", {100, 503, "busy", false});
    http.request({"GET", "http://h/es/s/Ctrl?Command=Games_GetSettings2", {}, ""}, record());
    http.request({"POST", "http://h/es/s/CP", {{"Accept-Language", "en-US"}}, "Command=X"},
                 record());
    http.request({"GET", "http://h/unanswered", {}, ""}, record());
    advance(1000);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].second.status, 503);
    EXPECT_NEAR(answers[0].first, 100, 1000.0 / 60);
    EXPECT_EQ(answers[1].second.body, R"({"status":0})");
    EXPECT_GE(answers[1].first, 500);
    EXPECT_EQ(http.inFlight(), 1u) << "no answer queued: it waits, like a silent server";

    auto posts = http.sentTo("/CP");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].request.body, "Command=X");
    EXPECT_EQ(posts[0].request.headers.at(0).second, "en-US");

    // A late answer for the waiting request is timed from when it is queued.
    http.answer("unanswered", {200, 200, "late", false});
    // The clock already stands near 1000 ms, so a 200 ms delay counted from the request would have
    // been long over.
    advance(300);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].second.body, "late");
}

TEST_F(FakeHttpFixture, RefusedOfflineAndCancelled) {
    // The last field marks a refusal and outweighs the scripted 200: the callback sees isError and
    // a status of -1.
    http.answer("a", {0, 200, "", true});
    http.request({"GET", "http://a/", {}, ""}, record());
    http.answer("b", {50, 200, "never seen", false});
    auto b = http.request({"GET", "http://b/", {}, ""}, record());
    EXPECT_TRUE(http.cancel(b));
    http.setOffline(true);
    http.answer("c", {0, 200, "ignored while offline", false});
    http.request({"GET", "http://c/", {}, ""}, record());
    advance(200);
    // The two entries are the refused "a" and the offline "c"; the cancelled "b" adds none.
    ASSERT_EQ(answers.size(), 2u);
    for (auto& [at, r] : answers) {
        EXPECT_TRUE(r.isError);
        EXPECT_EQ(r.status, -1);
    }
    EXPECT_TRUE(http.sentTo("http://b/").at(0).cancelled);
}

TEST_F(FakeHttpFixture, DownloadWritesOnlyOnSuccess) {
    fs::path dir = fs::temp_directory_path() / ("glimmerlo_fake_dl_" + std::to_string(::getpid()));
    // The test makes no folder itself and ofstream creates none, so the storage has to be built
    // before the old file is written.
    eng::Storage storage(dir.string(), dir.string(), dir.string());
    fs::path file = dir / "got.txt";
    std::ofstream(file) << "old";
    const eng::DownloadTarget target{&storage, eng::Area::kDocuments, "got.txt"};
    http.answer("missing", {0, 404, "nope", false});
    http.answer("good", {0, 200, "new", false});
    http.download({"GET", "http://x/missing", {}, ""}, target, record());
    advance(20);
    std::ifstream in1(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in1), {}), "old");
    http.download({"GET", "http://x/good", {}, ""}, target, record());
    advance(20);
    std::ifstream in2(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in2), {}), "new");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].second.path, "got.txt");
    fs::remove_all(dir);
}

}  // namespace
