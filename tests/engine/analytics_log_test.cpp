/*
 * Checks an event log that writes each event to disk as one line of JSON and, once it has an
 * upload address, also posts events in batches. A fixture supplies a virtual clock, a storage in a
 * temporary folder and a fake HTTP client, so time moves only when a test ticks it and posts are
 * merely recorded. The tests write events, let frames pass, then read the files back or look at
 * what was sent. Uploading depends on update() being called each frame, and on flush() at the end
 * for a batch that is not yet full.
 */
#include "engine/analytics_log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/fake_http.hpp"
#include "engine/storage.hpp"
#include "support/temp_dir.hpp"

namespace {

using eng::AnalyticsLog;
using eng::Json;

// Reads a log file back in order. A line that does not parse is reported as a failure and left
// out, so a broken file cannot pass unnoticed.
std::vector<Json> linesOf(const std::string& path) {
    std::vector<Json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::optional<Json> j = eng::parseJson(line);
        EXPECT_TRUE(j) << "not one JSON object a line: " << line;
        if (j) lines.push_back(*j);
    }
    return lines;
}

// Members are built in order: the storage needs the folder's paths, and the fake client needs the
// clock.
struct AnalyticsLogTest : ::testing::Test {
    testing_support::TempDir dir;
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    eng::Storage storage{GLIMMERLO_RESOURCE_DIR, dir.sub("docs"), dir.sub("tmp")};
    eng::FakeHttp http{clock};

    // A fixed wall time makes the "time" field of the written lines predictable.
    void SetUp() override { clock.setWallSeconds(1'700'000'000); }
    std::string file(const char* name) { return dir.sub("docs") + "/" + name; }
    // Frames until ms have passed, the log updated after each as the engine does.
    void run(AnalyticsLog& log, double ms) {
        // The end is a point on the virtual clock, so the last frame may pass it by up to one
        // frame, about 16.7 ms. Answers are polled before the log is updated, so each update sees
        // what arrived in that frame.
        for (double end = clock.nowMs() + ms; clock.nowMs() < end;) {
            clock.tick(1000.0 / 60);
            http.poll();
            log.update();
        }
    }
};

TEST_F(AnalyticsLogTest, EachEventIsOneLineKeptAcrossRuns) {
    {
        // The block ends this log before another opens on the same storage, as a restart would.
        // The second must append, or the first two lines would be lost.
        AnalyticsLog log(storage, clock, http);
        log.write("flurry", "scene_title", Json::object(), false);
        // Moves the clock by one frame so that the two events get different runMs values.
        clock.tick(1000.0 / 60);
        // A raw line break in the name would split the record in two. It has to be escaped in the
        // file and come back intact.
        log.write("appsflyer", "two\nlines", {{"value", "0.021"}}, true);
    }
    AnalyticsLog again(storage, clock, http);
    again.write("gamethrive", "sendTags", {{"tags", {{"ns", 2}}}}, true);

    std::vector<Json> lines = linesOf(file(AnalyticsLog::kFile));
    ASSERT_EQ(lines.size(), 3u);
    // The whole record is compared, so an added or renamed field fails here. runMs is 0 because
    // the clock has not ticked yet.
    EXPECT_EQ(lines[0], (Json{{"time", 1'700'000'000},
                              {"runMs", 0},
                              {"service", "flurry"},
                              {"event", "scene_title"},
                              {"fields", Json::object()},
                              {"started", false}}));
    EXPECT_EQ(lines[1]["event"], "two\nlines");
    EXPECT_GT(lines[1]["runMs"], lines[0]["runMs"]);
    EXPECT_EQ(lines[2]["fields"]["tags"]["ns"], 2);
    EXPECT_EQ(again.events("gamethrive"), std::vector<std::string>{"sendTags"});
}

TEST_F(AnalyticsLogTest, ALongRunStaysUnderTheLimitInTwoFiles) {
    AnalyticsLog log(storage, clock, http);
    // Makes each line roughly 250 bytes, so 20000 of them overrun the limit many times.
    const std::string padding(150, 'x');
    for (int i = 0; i < 20000; ++i)  // about 5 MB of lines
        log.write("flurry", "event " + std::to_string(i), {{"padding", padding}}, true);
    std::vector<Json> newer = linesOf(file(AnalyticsLog::kFile));
    std::vector<Json> older = linesOf(file(AnalyticsLog::kOlderFile));
    EXPECT_LE(*storage.size(eng::Area::kDocuments, AnalyticsLog::kFile), AnalyticsLog::kMaxBytes);
    EXPECT_LE(*storage.size(eng::Area::kDocuments, AnalyticsLog::kOlderFile),
              AnalyticsLog::kMaxBytes);
    // A file may fall short by the line that no longer fitted. At about 250 bytes a line, that
    // stays inside the 400 allowed.
    EXPECT_GT(*storage.size(eng::Area::kDocuments, AnalyticsLog::kOlderFile),
              AnalyticsLog::kMaxBytes - 400)
        << "moved aside only when full";
    // The two files hold the latest events without a gap, the newest last.
    ASSERT_FALSE(newer.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(newer.back()["event"], "event 19999");
    const std::string lastOld = older.back()["event"];
    // substr(6) skips "event " and leaves the number, so "event 19999" gives 19999. The last old
    // number plus one must be the first new one.
    EXPECT_EQ(std::stoi(lastOld.substr(6)) + 1,
              std::stoi(newer.front()["event"].get<std::string>().substr(6)));
    EXPECT_EQ(log.entries().size(), AnalyticsLog::kKept) << "memory is bounded too";
    EXPECT_TRUE(http.sent().empty()) << "no address, no posts";
}

TEST_F(AnalyticsLogTest, StartedEventsArePostedInBatchesOnce) {
    AnalyticsLog log(storage, clock, http);
    log.setUploadAddress("http://127.0.0.1:9/analytics");
    // The post is answered with status 500, so the test can show that a failed batch is not tried
    // again.
    http.answer("/analytics", {0, 500, ""});
    // Written with started false, so it goes to the file but must stay out of the upload.
    log.write("appsflyer", "AdView", {{"value", ""}}, false);
    log.write("flurry", "start", {{"key", "<1 characters>"}}, true);
    log.write("flurry", "Startup", Json::object(), true);
    // Stops 50 ms before the batch is due. The overshoot of at most one frame still keeps it
    // short, and the next 100 ms carry it past.
    run(log, AnalyticsLog::kBatchMs - 50);
    EXPECT_TRUE(http.sent().empty()) << "the batch waits for its time";
    run(log, 100);
    ASSERT_EQ(http.sent().size(), 1u);
    const eng::HttpRequest& post = http.sent()[0].request;
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, "http://127.0.0.1:9/analytics");
    std::vector<std::string> events;
    // Counts only lines closed by a line break, so the last event in a post must end with one too.
    for (size_t from = 0, to; (to = post.body.find('\n', from)) != std::string::npos; from = to + 1)
        events.push_back(eng::parseJson(post.body.substr(from, to - from)).value()["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "Startup"}))
        << "a dropped event stays home";

    // The refused batch is not sent again; a full batch goes at once.
    run(log, 3000);
    EXPECT_EQ(http.sent().size(), 1u);
    // The clock does not tick between these writes and the update, so the count alone makes the
    // batch go.
    for (size_t i = 0; i < AnalyticsLog::kBatchEvents; ++i)
        log.write("flurry", "e", Json::object(), true);
    log.update();
    EXPECT_EQ(http.sent().size(), 2u);
    log.write("flurry", "last", Json::object(), true);
    // Sends a batch of one without waiting for its time or its size.
    log.flush();
    ASSERT_EQ(http.sent().size(), 3u) << "the rest goes as the game ends";
    EXPECT_NE(http.sent()[2].request.body.find("\"last\""), std::string::npos);
}

TEST(Redacted, SaysOnlyWhetherAndHowLong) {
    // An empty value stays empty, which keeps "not set" apart from "set but hidden".
    EXPECT_EQ(eng::redacted(""), "");
    EXPECT_EQ(eng::redacted("s3cr3t"), "<6 characters>");
}

}  // namespace
