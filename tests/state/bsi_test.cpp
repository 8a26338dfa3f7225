/*
 * The launch record is tested by building a Bsi several times over one storage on a pinned clock.
 * A restart is simply a second object: what it knows of the first comes through bsi.txt in the
 * saver. Tests of older or damaged records write that file first and then launch, and some read it
 * again afterwards to see what the launch stored.
 */
#include "state/bsi.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "state/saver.hpp"
#include "support/module_fixture.hpp"

using eng::Json;

namespace {

class BsiTest : public testing_support::ModuleFixture {
  protected:
    static constexpr double kStartWall = 1700000000;  // a Tuesday in November 2023

    // Initialised from engine(), so the base fixture must already have its engine when this member
    // is built.
    game::Saver saver{engine().storage()};

    // A launch of the game at that wall time: the record is read, counted and saved again.
    std::unique_ptr<game::Bsi> launch(double wallSeconds) {
        // The clock is set before the record is built, because the session start and the saved
        // last use must equal this time.
        engine().clock().setWallSeconds(wallSeconds);
        return std::make_unique<game::Bsi>(saver, engine().clock());
    }
};

TEST_F(BsiTest, FirstAndSecondLaunch) {
    auto firstRun = launch(kStartWall);
    game::Bsi& first = *firstRun;
    EXPECT_EQ(first.getSessionNumber(), 1);
    EXPECT_EQ(first.getVersionLastRun(), 0);
    // With no earlier use on record, the last use counts as 0, so the time since then is the whole
    // wall time.
    EXPECT_EQ(first.getTimeSinceLastUse(), int64_t(kStartWall));
    EXPECT_EQ(first.getFirstTimeUse(), int64_t(kStartWall));
    EXPECT_EQ(first.getVersionWhenInstalled(), 126);
    EXPECT_EQ(first.getTimeOfThisSessionStartup(), int64_t(kStartWall));

    auto secondRun = launch(kStartWall + 600);
    game::Bsi& second = *secondRun;
    EXPECT_EQ(second.getSessionNumber(), 2);
    EXPECT_EQ(second.getTimeSinceLastUse(), 600);
    EXPECT_EQ(second.getVersionLastRun(), 126);
    EXPECT_EQ(second.getFirstTimeUse(), int64_t(kStartWall));
    // The last use has moved on to the second launch, so a third would measure from here.
    EXPECT_EQ(second.savedData()["timeOfLastUse"], int64_t(kStartWall) + 600);
}

TEST_F(BsiTest, AnUpdateKeepsTheInstalledVersion) {
    saver.save({{"firstTimeUse", 1600000000},
                {"sessionNumber", 41},
                {"versionWhenInstalled", 125},
                {"timeOfLastUse", 1699990000},
                {"versionLastRun", 125}},
               "bsi.txt");
    auto bsi = launch(kStartWall);
    EXPECT_EQ(bsi->getVersionWhenInstalled(), 125);
    EXPECT_EQ(bsi->getVersionLastRun(), 125);
    EXPECT_EQ(bsi->getSessionNumber(), 42);
    // 1700000000 - 1699990000 = 10000 seconds.
    EXPECT_EQ(bsi->getTimeSinceLastUse(), 10000);
    // Read back through the saver, so the checks below see the stored record and not the object's
    // memory.
    std::optional<Json> saved = saver.load("bsi.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["versionLastRun"], 126);
    EXPECT_EQ((*saved)["versionWhenInstalled"], 125);
}

// Three fields are unusable: a text, a negative count and a number too large for 64 bits. The
// session count restarts at 0 and this launch makes it 1; the last use falls back to 0, which
// gives the full wall time again.
TEST_F(BsiTest, AnUntrustedRecordStartsAfreshFieldByField) {
    saver.save({{"firstTimeUse", "yesterday"},
                {"sessionNumber", -5},
                {"versionWhenInstalled", 120},
                {"timeOfLastUse", 1e300}},
               "bsi.txt");
    auto bsi = launch(kStartWall);
    EXPECT_EQ(bsi->getFirstTimeUse(), int64_t(kStartWall));
    EXPECT_EQ(bsi->getSessionNumber(), 1);
    EXPECT_EQ(bsi->getVersionWhenInstalled(), 120) << "the good field is kept";
    EXPECT_EQ(bsi->getTimeSinceLastUse(), int64_t(kStartWall));
}

}  // namespace
