/*
 * Exercises the platform services: analytics events, opening addresses, local notifications with
 * their badge, and the exit request. Each test builds Services over a storage in its own temporary
 * directory, a virtual clock and a recording analytics client. Tests that pass true as the last
 * constructor argument start a real opener process, so they first put a small xdg-open script on
 * PATH. Results of that process and due notifications arrive through update(), while saved
 * notifications are read back by building a second Services over the same storage.
 */
#include "engine/services.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/clock.hpp"
#include "engine/recording_services.hpp"
#include "engine/storage.hpp"

namespace fs = std::filesystem;

namespace {

// Reads the file byte for byte. A file that cannot be opened gives an empty string, so a missing
// result fails the comparison and not the read.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct ServicesFixture : ::testing::Test {
    // The process id and the test's name make the directory unique, so tests running side by side
    // do not delete each other's files.
    fs::path dir = fs::temp_directory_path() /
                   ("glimmerlo_services_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    eng::Clock clock{eng::Clock::Mode::kVirtual};
    std::unique_ptr<eng::Storage> storage;
    eng::RecordingAnalytics analytics;

    void SetUp() override {
        // Clears what an earlier aborted run may have left, since an old notifications file would
        // change the results.
        fs::remove_all(dir);
        storage = std::make_unique<eng::Storage>(GLIMMERLO_RESOURCE_DIR, (dir / "docs").string(),
                                                 (dir / "tmp").string());
        // Fixes the present, in seconds, as the base for every due time below. Ticking the clock
        // moves this wall time along with it.
        clock.setWallSeconds(1'700'000'000);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ServicesFixture, EventsGoToTheAnalyticsClient) {
    eng::Services services(*storage, clock, analytics, false);
    services.logEvent("scene_title");
    services.logEvent("two\nlines");
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"scene_title", "two\nlines"}));
}

TEST_F(ServicesFixture, AddressesAreRecordedAndMailIsEncoded) {
    eng::Services services(*storage, clock, analytics, false);
    EXPECT_TRUE(services.openURL("http://example.com/vek_rate_this.jsp?av=126"));
    EXPECT_TRUE(services.mail("support@glimmerlo.example", "Hi & bye", "Line 1\nLine 2"));
    // Refused are other schemes, an empty address, one that starts like a command option, and one
    // with a line break in it. None of them reaches the list of opened addresses, which stays at
    // two.
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "", "-h", "http://a/\nsecond"})
        EXPECT_FALSE(services.openURL(bad)) << bad;
    ASSERT_EQ(services.openedUrls().size(), 2u);
    // Everything with a meaning in a mailto address is percent-encoded: "&" in the subject becomes
    // %26, so it does not start a new field, and the line break in the body becomes %0A.
    EXPECT_EQ(services.openedUrls()[1],
              "mailto:support%40glimmerlo.example?subject=Hi%20%26%20bye&body=Line%201%0ALine%202");
}

TEST_F(ServicesFixture, DesktopLaunchPassesTheAddressAsOneArgument) {
    // A stand-in opener on PATH that writes down the arguments it got.
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    fs::path out = dir / "args.txt";
    {
        std::ofstream script(bin / "xdg-open");
        // Streaming a path puts it in double quotes, which the shell needs if it holds spaces. The
        // script writes to a ".part" file and renames it, so the file appears complete and the
        // waiting loop never sees half of it.
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << out << ".part && mv " << out
               << ".part " << out << "\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // The old PATH stays behind the new directory because the script itself has to find mv.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    eng::Services services(*storage, clock, analytics, true);
    // Holds characters that a shell would act on: "&", ";" and a command in "$()". Arriving
    // unchanged as the single argument shows that no shell has read it.
    std::string url = "http://example.com/?a=1&b=$(touch pwned);x";
    bool opened = services.openURL(url);
    // Put back before any assertion can leave the test, so later tests find the usual PATH.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    // The opener runs in a process of its own, so its output is polled for, 1 ms at a time and for
    // some ten seconds at most.
    for (int i = 0; i < 10000 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(readFile(out), "1|" + url + "|");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(ServicesFixture, AnAddressThatCannotBeOpenedIsToldOnce) {
    // An opener that finds no browser, as xdg-open on a bare desktop does.
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before it is run.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", bin.string().c_str(), 1);
    eng::Services services(*storage, clock, analytics, true);
    std::vector<std::string> failed;
    services.setOnOpenFailed([&](const std::string& url) { failed.push_back(url); });
    const bool started = services.openURL("http://example.com/a");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(started) << "the opener started; its failure comes later";
    for (int i = 0; i < 10000 && failed.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The callback fires from update() once the opener has been seen to end with a non-zero
        // status.
        services.update();
    }
    EXPECT_EQ(failed, std::vector<std::string>{"http://example.com/a"});
    // Another frame must not report the same failure again.
    services.update();
    EXPECT_EQ(failed.size(), 1u);
    // A refused address is told at once.
    EXPECT_FALSE(services.openURL("file:///etc/passwd"));
    EXPECT_EQ(failed.back(), "file:///etc/passwd");
}

TEST_F(ServicesFixture, AnOpenerThatSucceedsIsNotAFailure) {
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    fs::path done = dir / "done";
    // Creates a marker file and ends with status 0. The marker can appear slightly before the
    // process has ended.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\ntouch " << done << "\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    eng::Services services(*storage, clock, analytics, true);
    int failures = 0;
    services.setOnOpenFailed([&](const std::string&) { ++failures; });
    EXPECT_TRUE(services.openURL("https://example.com/"));
    setenv("PATH", oldPath.c_str(), 1);
    for (int i = 0; i < 10000 && !fs::exists(done); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Collected in one of these frames once it has ended, and not as a failure.
    for (int i = 0; i < 200; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        services.update();
    }
    EXPECT_EQ(failures, 0);
}

TEST_F(ServicesFixture, NotificationsPersistAndListOnlyWhatIsStillDue) {
    {
        eng::Services services(*storage, clock, analytics, false);
        // Due in 86,400 seconds, a day ahead. The next one is 60 seconds ahead and the last is
        // already 1000 seconds late.
        int later = services.scheduleNotification("Come back for 100 free coins!", 1, 1'700'086'400,
                                                  {{"type", "daily"}});
        int sooner = services.scheduleNotification("Soon", 2, 1'700'000'060);
        services.scheduleNotification("Past", 0, 1'699'999'000);
        EXPECT_NE(later, sooner);
        services.setBadge(3);
    }
    // Built after the first Services has gone, so all it knows comes from storage.
    eng::Services reloaded(*storage, clock, analytics, false);
    auto pending = reloaded.pendingNotifications();
    ASSERT_EQ(pending.size(), 2u);
    // The list is in order of due time: "Soon" was scheduled second but comes first.
    EXPECT_EQ(pending[0].alert, "Soon");
    EXPECT_EQ(pending[1].custom.value("type", ""), "daily");
    EXPECT_EQ(reloaded.badge(), 3);
    int fresh = reloaded.scheduleNotification("New", 0, 1'700'000'100);
    EXPECT_GT(fresh, pending[1].id) << "ids are not reused after a reload";
    EXPECT_TRUE(reloaded.cancelNotification(pending[0].id));
    // A second cancel of the same id finds nothing and says so.
    EXPECT_FALSE(reloaded.cancelNotification(pending[0].id));
    // 120 seconds pass. "New" was due after 100 and drops out, "Soon" was cancelled, and so just
    // the daily one is left.
    clock.tick(120'000);  // two minutes on
    EXPECT_EQ(reloaded.pendingNotifications().size(), 1u);
    reloaded.cancelAllNotifications();
    // A third Services finds nothing, so cancelling all of them was saved too.
    EXPECT_TRUE(eng::Services(*storage, clock, analytics, false).pendingNotifications().empty());
}

TEST_F(ServicesFixture, DueRemindersAreDeliveredAndLeaveTheirBadge) {
    eng::Services services(*storage, clock, analytics, false);
    const int64_t now = clock.wallSeconds();
    for (int days : {3, 14, 31}) services.scheduleNotification("Play now", 1, now + days * 86400);
    // On day 15 the reminders for days 3 and 14 are due and the one for day 31 is not.
    clock.tick(15 * 86400 * 1000.0);
    services.update();
    ASSERT_EQ(services.deliveredNotifications().size(), 2u);
    EXPECT_EQ(services.deliveredNotifications()[1].fireAt, now + 14 * 86400);
    // Both delivered reminders carry badge 1. The value is set and not added up, which would give
    // 2.
    EXPECT_EQ(services.badge(), 1) << "a badge, not a count";
    EXPECT_EQ(services.pendingNotifications().size(), 1u);

    // Due while the game was closed: delivered when it starts again.
    clock.tick(20 * 86400 * 1000.0);
    eng::Services next(*storage, clock, analytics, false);
    EXPECT_EQ(next.deliveredNotifications().size(), 1u);
    EXPECT_TRUE(next.pendingNotifications().empty());
    // Delivery alone does not make a reminder the one that launched the game; that has to be set
    // explicitly.
    EXPECT_FALSE(next.launchNotification());
    next.setLaunchNotification(next.deliveredNotifications()[0]);
    EXPECT_EQ(next.launchNotification()->alert, "Play now");
}

TEST_F(ServicesFixture, DamagedNotificationFileStartsEmptyAndIsNotACrash) {
    // In turn: text that is not JSON, a list at the top level, fields and entries of the wrong
    // type, and a negative badge with an object where the pending list belongs.
    for (const char* damaged :
         {"{not json", "[]", R"({"badge":"x","pending":[{"id":"a"},{"id":2},7]})",
          R"({"badge":-4,"nextId":5,"pending":{"id":1}})"}) {
        ASSERT_TRUE(storage->write(eng::Area::kDocuments, "notifications.json", damaged));
        ::testing::internal::CaptureStderr();
        eng::Services services(*storage, clock, analytics, false);
        ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(services.pendingNotifications().empty()) << damaged;
        EXPECT_EQ(services.badge(), 0) << damaged;
        // Scheduling still works after the damage and gives a positive id. The next round
        // overwrites the file, so the cases do not affect each other.
        EXPECT_GE(services.scheduleNotification("ok", 0, 1'800'000'000), 1);
    }
}

TEST_F(ServicesFixture, ExitIsARequest) {
    eng::Services services(*storage, clock, analytics, false);
    EXPECT_FALSE(services.exitRequested());
    // Only raises a flag for the caller to read; the process runs on, or the next line could not
    // be reached.
    services.requestExit();
    EXPECT_TRUE(services.exitRequested());
}

}  // namespace
